/*
 * Keeps one stored flag per reminder kind and calls the registered nodes back when flags are
 * refreshed. Timers and notifications both lead to the same path: a value is computed from its
 * owning manager, store compares it with the last one, and notifyListeners runs the callbacks. The
 * callbacks carry no kind, so each listener reads the flag it needs with getTipState. init has to
 * run before the checks mean anything, and the timers it starts must be stopped before the object
 * goes.
 */
#include "Classes/pages/GameTips.h"

#include <utility>

#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/VipLevelTable.h"
#include "Classes/quests/EveryDay.h"
#include "Classes/quests/GameEventsManager.h"
#include "Classes/quests/QuestManager.h"
#include "Classes/quests/TaskManager.h"
#include "Classes/shell/TimeManager.h"
#include "Classes/social/CMailboxs.h"
#include "engine/services/GxNotificationCenter.h"

namespace {

GameTips* s_instance = nullptr;

// Leaves a time field of a timer unrestricted.
constexpr int kAny = -1;

gx::GxNotificationCenter* notifications() {
    return gx::GxNotificationCenter::sharedNotificationCenter();
}

}  // namespace

GameTips* GameTips::getInstance() {
    if (!s_instance) {
        s_instance = new GameTips();
    }
    return s_instance;
}

// Cleared before the release, so a forgetListener call during the teardown finds no instance and
// returns.
void GameTips::destroyInstance() {
    if (s_instance) {
        GameTips* instance = s_instance;
        s_instance = nullptr;
        instance->release();
    }
}

void GameTips::forgetListener(gx::GxNode* owner) {
    if (s_instance) {
        s_instance->removeListener(owner);
    }
}

// A VIP level change recomputes only the sign-in flag here; the flag of the VIP draw follows at
// the next pass of checkQuests.
GameTips::GameTips() {
    notifications()->addObserver(this, gxSelector(&GameTips::onEveryDayChanged), "EveryDayReward", nullptr);
    notifications()->addObserver(this, gxSelector(&GameTips::onEveryDayChanged), "VipLevelChange", nullptr);
    notifications()->addObserver(this, gxSelector(&GameTips::onGeneralPartRemind), "GeneralPartRemindNotice",
                                 nullptr);
    notifications()->addObserver(this, gxSelector(&GameTips::onMailboxRemind), "MailboxRemindNotice",
                                 nullptr);
}

// Both the notification centre and the timers call into this object, so both are cut off here.
GameTips::~GameTips() {
    notifications()->removeAllObservers(this);
    stopChecks();
}

void GameTips::init() {
    // A later login starts the checks again: the earlier ones would call twice.
    stopChecks();
    store(kEventTask, GameEventsManager::getInstance()->hasCompletableTask());
    store(kTask, computeTasks());
    store(kSignIn, computeSignIn());
    store(kGeneralStep, GeneralInfoManager::getInstance()->hasPartRemind());
    store(kMail, CMailboxs::getInstance()->hasNewMail());
    store(kExploreType1, QuestManager::getInstance()->canQuestFree(kQuestItemGems));
    store(kMainPageRedDot, QuestManager::getInstance()->canQuestFree(kQuestItemCopper));
    // Below the VIP level this stores false whatever the draw's state, and checkQuests then leaves
    // it so until the level is reached.
    store(kExploreVip, vipOpensExplore() && QuestManager::getInstance()->canQuestFree(kQuestGeneral));
    GameEventTipsCheckLoop();
    TaskTipsCheckLoop();
    QuestTipsCheckLoop();
}

bool GameTips::getTipState(int kind) const {
    const auto found = m_tipStates.find(kind);
    return found != m_tipStates.end() && found->second;
}

void GameTips::addListener(gx::GxNode* owner, Listener listener) {
    m_tipListeners.emplace(owner, std::move(listener));
}

void GameTips::removeListener(gx::GxNode* owner) {
    m_tipListeners.erase(owner);
}

// The map's keys are non-const pointers; the cast serves the lookup only and the node is not
// changed.
bool GameTips::hasListener(const gx::GxNode* owner) const {
    return m_tipListeners.count(const_cast<gx::GxNode*>(owner)) > 0;
}

// Overwrites the stored timer id, as the two starts below do with theirs. Called twice without
// stopChecks in between, it would leave the earlier timer running with its id lost.
void GameTips::GameEventTipsCheckLoop() {
    m_eventLoopTimerId = startCheck(&GameTips::checkEvents);
}

void GameTips::TaskTipsCheckLoop() {
    m_taskLoopTimerId = startCheck(&GameTips::checkTasks);
}

void GameTips::QuestTipsCheckLoop() {
    m_questLoopTimerId = startCheck(&GameTips::checkQuests);
}

void GameTips::onEveryDayChanged(gx::GxObject*) {
    if (store(kSignIn, computeSignIn())) {
        notifyListeners();
    }
}

void GameTips::onGeneralPartRemind(gx::GxObject*) {
    store(kGeneralStep, GeneralInfoManager::getInstance()->hasPartRemind());
    notifyListeners();
}

void GameTips::onMailboxRemind(gx::GxObject*) {
    store(kMail, CMailboxs::getInstance()->hasNewMail());
    notifyListeners();
}

// The main list first, then the daily one.
bool GameTips::computeTasks() {
    // The daily list is asked only when the main list has nothing to hand in.
    TaskManager* tasks = TaskManager::getInstance();
    return tasks->hasCompletableTask(TaskManager::kMainList) ||
           tasks->hasCompletableTask(TaskManager::kDailyList);
}

bool GameTips::computeSignIn() {
    return DB_User::getInstance()->getEveryDay()->getAvailableRewardCount() > 0;
}

// The first level that opens the draw counts as open: if that is 3, level 2 gives false and level
// 3 true.
bool GameTips::vipOpensExplore() {
    return DB_User::getInstance()->getVipLevel() >= VipLevelTable::getInstance()->getFirstLevelWithExplore();
}

// A kind's first store counts as a change even when the value is false: store(kMail, false) on an
// empty map returns true, and the same call again returns false.
bool GameTips::store(int kind, bool value) {
    const auto found = m_tipStates.find(kind);
    const bool changed = found == m_tipStates.end() || found->second != value;
    m_tipStates[kind] = value;
    return changed;
}

// From a copy: a callback may add or remove listeners. One removed meanwhile is not called.
void GameTips::notifyListeners() {
    // The map is ordered by node address, so the order of the calls says nothing about the order
    // of registration. A listener added during the round waits for the next one.
    const std::map<gx::GxNode*, Listener> listeners = m_tipListeners;
    for (const auto& [owner, listener] : listeners) {
        if (m_tipListeners.count(owner) > 0) {
            listener();
        }
    }
}

// Runs every second but calls back only on a change, so the dots are not redrawn for nothing.
void GameTips::checkEvents() {
    if (store(kEventTask, GameEventsManager::getInstance()->hasCompletableTask())) {
        notifyListeners();
    }
}

void GameTips::checkTasks() {
    if (store(kTask, computeTasks())) {
        notifyListeners();
    }
}

// One pass tells the listeners at most once.
void GameTips::checkQuests() {
    QuestManager* quests = QuestManager::getInstance();
    bool changed = store(kExploreType1, quests->canQuestFree(kQuestItemGems));
    // store stands on the left of || so that it runs even when the first kind has already changed;
    // swapped, the new value would be skipped for that pass.
    changed = store(kMainPageRedDot, quests->canQuestFree(kQuestItemCopper)) || changed;
    // Below the VIP level that opens the third draw its kind keeps its value.
    if (vipOpensExplore() && store(kExploreVip, quests->canQuestFree(kQuestGeneral))) {
        notifyListeners();
        return;
    }
    // Reached when the VIP draw is closed or unchanged; a change in either of the first two kinds
    // still has to be told.
    if (changed) {
        notifyListeners();
    }
}

// Fires one second after the last firing, for ever.
int GameTips::startCheck(void (GameTips::*check)()) {
    // The timer's callback holds a bare pointer to this object, so the returned id must be kept
    // for stopChecks to remove it in time.
    return TimeManager::getInstance()->addTimer([this, check](TimeFormat) { (this->*check)(); }, kAny, kAny,
                                                kAny, kAny, kAny, 1, TimeManager::kInterval, true);
}

void GameTips::stopChecks() {
    // The clock may have gone first at the close.
    if (TimeManager* clock = TimeManager::getExistingInstance()) {
        for (int id : {m_eventLoopTimerId, m_taskLoopTimerId, m_questLoopTimerId}) {
            // Skips -1 for a check never started and 0 for one the clock did not take.
            if (id > 0) {
                clock->removeTimer(id);
            }
        }
    }
    // Reset even when the clock is gone, so a second stopChecks does not remove by a stale id.
    m_eventLoopTimerId = -1;
    m_taskLoopTimerId = -1;
    m_questLoopTimerId = -1;
}
