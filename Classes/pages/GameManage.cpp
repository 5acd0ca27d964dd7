/*
 * Carries the game from start-up to its first page and then keeps the stamina tick going.
 * connectAreas hooks the managers to the login data; the login notification then runs
 * userDataAnalysis, whose quest request leads to requestBattleState and on to onGetBattle, where
 * the battle or the main page is chosen. Event answers take a separate path through onEvent into
 * the account record and hold up no page. The tick shares m_elapsed and m_recoveryPeriod with the
 * return from the background, so both feed the same count.
 */
#include "Classes/pages/GameManage.h"

#include <algorithm>

#include "Classes/base/GlobalConfig.h"
#include "Classes/base/TextUtils.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/PVEManager.h"
#include "Classes/battle/StrategyManager.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/LoginAnnouncer.h"
#include "Classes/data/NewBadgeFlags.h"
#include "Classes/data/PendingRecharges.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/NewWeb.h"
#include "Classes/net/PushManager.h"
#include "Classes/net/WebEvent.h"
#include "Classes/pages/GameTips.h"
#include "Classes/pages/WebReporterView.h"
#include "Classes/quests/EveryDay.h"
#include "Classes/quests/GameEventsManager.h"
#include "Classes/quests/QuestManager.h"
#include "Classes/quests/TaskManager.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/StaminaClock.h"
#include "Classes/shell/TimeManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/FriendsManage.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxString.h"
#include "engine/files/GxUserDefault.h"
#include "engine/services/GxClock.h"
#include "engine/services/GxNotificationCenter.h"

namespace {

// Null until the first getInstance and again from the start of destroyInstance; the quest callback
// tests it to learn whether a manager is still there.
GameManage* s_instance = nullptr;

constexpr const char* kRecoveryPeriodKey = "secondsPerRegularPowerRecovery";
constexpr const char* kLoginRefusedText = "登录数据无法读取，请重试#网络错误";

gx::GxNotificationCenter* notifications() {
    return gx::GxNotificationCenter::sharedNotificationCenter();
}

// Whole seconds of the device's clock, which the player can change; only differences between two
// readings are used.
int64_t deviceSeconds() {
    return static_cast<int64_t>(gx::GxDirector::sharedDirector()->getClock()->now().tv_sec);
}

// Null, or an object that is not a GxString, gives the static empty string, so the returned
// reference is valid in either case. Otherwise it refers into the object and must not outlive it.
const std::string& textOf(gx::GxObject* object) {
    static const std::string empty;
    auto* text = dynamic_cast<gx::GxString*>(object);
    return text ? text->getString() : empty;
}

}  // namespace

// Makes the manager if there is none yet.
float StaminaClock::secondsToNextRecovery() {
    return GameManage::getInstance()->getSecondsToNextRecovery();
}

// Each operation looks DB_User up when it is called, so building the record, which the constructor
// does, does not touch DB_User.
GameManage::AccountRecord GameManage::gameAccountRecord() {
    return {
        [](const std::string& loginData) { return DB_User::getInstance()->parseUserInfo(loginData); },
        [](const std::string& body) { DB_User::getInstance()->setCurEventInfo(body); },
        [](int rank) { DB_User::getInstance()->setCurEventMyRank(rank); },
        [](const std::string& list) { DB_User::getInstance()->setCurEventRankList(list); },
    };
}

GameManage* GameManage::getInstance() {
    if (!s_instance) {
        s_instance = new GameManage();
    }
    return s_instance;
}

// The pointer is cleared before the teardown, so a quest answer arriving later finds no manager
// and does nothing. The tick has to be unscheduled before the release, or the scheduler's hold
// would keep the manager alive.
void GameManage::destroyInstance() {
    if (!s_instance) {
        return;
    }
    GameManage* instance = s_instance;
    s_instance = nullptr;
    notifications()->removeAllObservers(instance);
    // The scheduler holds the manager while the tick runs.
    if (instance->m_scheduler) {
        instance->m_scheduler->unscheduleSelector(gxSelector(&GameManage::tickPower), instance);
    }
    instance->release();
}

// The login observer is registered here, so the manager must exist before the login data arrives.
// The tutorial is on unless the stored "GuideOpen" says otherwise.
GameManage::GameManage() : m_record(gameAccountRecord()) {
    for (int event : {kWebEventCurrentEvent, kWebEventEventRank, kWebEventEventRankList}) {
        GameListener::addListener(event, this);
    }
    notifications()->addObserver(this, gxSelector(&GameManage::userDataAnalysis), kLoginNotification,
                                 nullptr);
    GameGuideManager::setEnabled(gx::GxUserDefault::sharedUserDefault()->getBoolForKey("GuideOpen", true));
}

// Gives back the reference userDataAnalysis took; without an accepted login there is none.
GameManage::~GameManage() {
    if (m_scheduler) {
        m_scheduler->release();
    }
}

void GameManage::connectAreas() {
    NewWeb::setReporter(WebReporterView::shared());
    PushManager::setServerClock([] { return DB_User::getInstance()->getServerTime(); });
    GeneralInfoManager::connectAccount();

    using Part = LoginAnnouncer::Part;
    using Data = LoginAnnouncer::Data;
    // Dropping the earlier subscriptions first keeps a second call from handing each part of the
    // login data over twice.
    LoginAnnouncer::clearSubscribers();
    LoginAnnouncer::subscribe(Part::Formations, [](const Data& data) {
        // The list goes in before the selection, so the selection is applied to this login's
        // formations and not to the previous ones.
        CFormationConfig* formations = CFormationConfig::getInstance();
        formations->setFormations(data.formations);
        formations->selectFormation(data.selectedFormation);
    });
    LoginAnnouncer::subscribe(Part::Stages,
                              [](const Data& data) { PVEManager::getInstance()->init(data.stages); });
    LoginAnnouncer::subscribe(Part::Clock, [](const Data&) { TimeManager::getInstance()->start(); });
    LoginAnnouncer::subscribe(
        Part::Friends, [](const Data& data) { FriendsManage::getInstance()->setFriendList(data.friends); });
    LoginAnnouncer::subscribe(Part::Generals, [](const Data& data) {
        GeneralInfoManager::getInstance()->loadFromUserInfo(data.generals);
    });
    LoginAnnouncer::subscribe(Part::Tasks,
                              [](const Data& data) { TaskManager::getInstance()->init(data.tasks); });
    LoginAnnouncer::subscribe(Part::Events,
                              [](const Data& data) { GameEventsManager::getInstance()->init(data.events); });
    LoginAnnouncer::subscribe(Part::Read, [](const Data&) {
        // Each step of the daily sign-in chain waits for the previous request's success (a failure's retry
        // popup carries it on).
        DB_User::getInstance()->getEveryDay()->updateItemList([] {
            DB_User::getInstance()->getEveryDay()->updateReceiveInfo([] { GameTips::getInstance()->init(); });
        });
        StrategyManager::getInstance();
    });
}

// The areas are connected before the page is shown, so the subscribers are in place by the time a
// login can start from it. The answer is true in every case.
bool GameManage::enterLoadingPage() {
    connectAreas();
    WindowManager::getInstance()->switchTo(GAME_SCENE_LOADING, nullptr);
    return true;
}

// Nothing below the parse runs for refused data, so a first login that fails leaves no tick
// scheduled and no request sent. The steps after it rely on the account record being filled.
void GameManage::userDataAnalysis(gx::GxObject* object) {
    if (!m_record.parseUserInfo(textOf(object))) {
        gx::GxLog("login: the account record refused the login data");
        gx::GxArray* args = gx::GxArray::create();
        args->addObject(gx::GxString::create(kLoginRefusedText));
        // The popup's retry button runs this action, which leads back here through a new login
        // notification.
        args->addObject(gx::GxCallFunc::create(this, gxSelector(&GameManage::retryLogin)));
        WindowManager::getInstance()->showPopup(GameWindow::Retry, args, NewWeb::kPopupTouchPriority,
                                                nullptr);
        return;
    }
    // Taken and retained at the first accepted login only; later logins reuse it, so the
    // destructor's single release balances the count.
    if (!m_scheduler) {
        m_scheduler = gx::GxDirector::sharedDirector()->getScheduler();
        m_scheduler->retain();
    }
    m_scheduler->scheduleSelector(gxSelector(&GameManage::tickPower), this, 1.0f, gx::kGxRepeatForever, 0.0f,
                                  false);
    // m_elapsed is left alone, so a repeated login goes on from the seconds already counted,
    // unlike setRecoveryPeriod.
    m_recoveryPeriod = static_cast<float>(GlobalConfig::getInstance()->getIntValue(kRecoveryPeriodKey));
    NewBadgeFlags::getInstance()->load();
    CWeb* web = CWeb::getInstance();
    web->getCurEventInfo();
    web->getCurEventMyRank();
    web->getCurEventRankList();
    // The answer may come after destroyInstance, so the callback captures nothing and goes through
    // s_instance.
    QuestManager::getInstance()->requestQuestData([] {
        if (s_instance) {
            s_instance->requestBattleState();
        }
    });
}

void GameManage::retryLogin() {
    CWeb::getInstance()->GetInfo("");
}

// The observer is added for this one request and taken off by its answer, so a "GetBattle" posted
// at another time does not switch the page.
void GameManage::requestBattleState() {
    notifications()->addObserver(this, gxSelector(&GameManage::onGetBattle), kBattleStateNotification,
                                 nullptr);
    CWeb::getInstance()->GetBattle("");
}

void GameManage::onGetBattle(gx::GxObject* object) {
    // Taken off before anything else, so every way out below leaves the observer removed.
    notifications()->removeObserver(this, kBattleStateNotification);
    const std::string& state = textOf(object);
    if (state == kNoBattle) {
        enterMainPage();
        return;
    }
    // The battle data is filled before the switch, so the battle page finds it ready.
    if (!NewBattleData::getInstance()->parseBattleInfo(state)) {
        gx::GxLog("login: the running battle's state cannot be read; showing the main page");
        enterMainPage();
        return;
    }
    WindowManager::getInstance()->switchTo(GAME_SCENE_BATTLE, nullptr);
}

void GameManage::enterMainPage() {
    resendPendingRecharges();
    WindowManager::getInstance()->switchTo(GAME_SCENE_MAIN, nullptr);
}

void GameManage::onEvent(int eventId, std::string payload) {
    switch (eventId) {
        case kWebEventCurrentEvent:
            m_record.setCurEventInfo(payload);
            break;
        case kWebEventEventRank:
            // The rank is stored before the event is posted, so a listener that reads the record
            // on hearing it gets the new rank.
            m_record.setCurEventMyRank(stringToInt(payload));
            GameListener::postEmptyEvent(kEventRankStored);
            break;
        case kWebEventEventRankList:
            m_record.setCurEventRankList(payload);
            break;
        default:
            break;
    }
}

// With a period of 300 and 299 seconds counted, the next one-second tick reaches 300, posts and
// starts again from 0. Seconds beyond the period are dropped, not carried over.
void GameManage::tickPower(float seconds) {
    m_elapsed += seconds;
    if (m_elapsed >= m_recoveryPeriod) {
        m_elapsed = 0.0f;
        notifications()->postNotification(DB_User::kUserInfoChanged);
    }
}

void GameManage::onEnterBackground() {
    m_backgroundSince = deviceSeconds();
}

// Needs an onEnterBackground before it: m_backgroundSince starts at 0, and the difference would
// then be the clock's whole reading. With 100 seconds counted, a period of 300 and 1000 seconds
// away, the count reaches 1100, posts once and returns to 0.
void GameManage::onEnterForeground() {
    // A clock set back while away counts as no time away.
    const int64_t away = std::max<int64_t>(0, deviceSeconds() - m_backgroundSince);
    tickPower(static_cast<float>(away));
}
