#include "Classes/battle/NewBattleLayer.h"

#include <string>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/battle/BattleTranscript.h"
#include "Classes/battle/BattleUnitInfo.h"
#include "Classes/battle/CLayerPokerTable.h"
#include "Classes/battle/CPoker.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleUnitStateBar.h"
#include "Classes/battle/StrategyButton.h"
#include "Classes/data/AnalyticsAgent.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/EnemyTable.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/BattleDialogue.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxString.h"
#include "engine/services/GxNotificationCenter.h"

namespace {

NewBattleLayer* s_instance = nullptr;
int s_busyCount = 0;

// State bars stand over everything else of the container above the units.
constexpr int kStateBarZ = 2147483644;
// Where a unit stands before it walks in (unitPosition's kind).
constexpr int kUnitOffStage = 0;
// Delays below this run at once.
constexpr float kImmediate = 0.01f;
// A friend's attack is played this long after its reply has been read.
constexpr float kFriendAttackDelay = 0.02f;
constexpr const char* kRetreatText = "退出战斗将无法获得任何奖励和掉落,是否退出?#退出战斗";
// The enemies' places, in the order a target is looked for when the chosen one fell.
constexpr int kTargetOrder[] = {1, 0, 2};

// Element index of the payload as an int; false when it is missing or not a GxInteger.
bool payloadInt(const std::vector<gx::GxObject*>& payload, size_t index, int& value) {
    auto* number = index < payload.size() ? dynamic_cast<gx::GxInteger*>(payload[index]) : nullptr;
    if (number) {
        value = number->getValue();
    }
    return number != nullptr;
}

bool isStandingEnemy(const BattleUnitInfo& unit) {
    return unit.position >= 0 && unit.position <= 2 && unit.kind != BattleUnitInfo::kArmy && unit.hp > 0;
}

bool isTaunting(const BattleUnitInfo& unit) {
    const EnemyRecord* enemy = EnemyTable::getInstance()->find(unit.unitId);
    return enemy && enemy->isTaunt();
}

}  // namespace

NewBattleLayer* NewBattleLayer::getInstance() {
    if (!s_instance) {
        s_instance = new NewBattleLayer();
        s_instance->init();
        NewBattleData::setListener(s_instance);
        BattleScreenAccess::install(s_instance);
    }
    return s_instance;
}

void NewBattleLayer::destroyInstance() {
    if (s_instance) {
        if (NewBattleData::getListener() == s_instance) {
            NewBattleData::setListener(nullptr);
        }
        if (BattleScreenAccess::get() == s_instance) {
            BattleScreenAccess::install(nullptr);
        }
        s_instance->release();
        s_instance = nullptr;
    }
    s_busyCount = 0;
}

int NewBattleLayer::getBusyCount() {
    return s_busyCount;
}

void NewBattleLayer::raiseBusy() {
    ++s_busyCount;
}

void NewBattleLayer::releaseBusy() {
    if (s_busyCount == 0) {
        gx::GxLog("battle: a touch lock was given back that nobody held");
        return;
    }
    --s_busyCount;
}

NewBattleLayer::~NewBattleLayer() {
    if (m_pokerManager) {
        m_pokerManager->release();
    }
    if (m_layers) {
        m_layers->release();
    }
}

NewBattleData* NewBattleLayer::battle() {
    return NewBattleData::getInstance();
}

bool NewBattleLayer::init() {
    if (m_initialized) {
        return true;
    }
    if (!GxLayer::init()) {
        return false;
    }
    m_layers = gx::GxArray::create();
    m_layers->retain();
    for (int tag = 0; tag < kContainerCount; ++tag) {
        gx::GxNode* container = gx::GxNode::create();
        addChild(container, 0, tag);
        m_layers->addObject(container);
    }
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    emptyMaps();
    m_state = kStateIdle;
    m_initialized = true;
    return true;
}

gx::GxNode* NewBattleLayer::getLayer(int tag) const {
    if (tag < 0 || tag >= kContainerCount) {
        return nullptr;
    }
    return static_cast<gx::GxNode*>(m_layers->objectAtIndex(static_cast<unsigned int>(tag)));
}

BattleUnit NewBattleLayer::getUnit(int position) const {
    const auto listed = m_units.find(position);
    return listed == m_units.end() ? BattleUnit(BattleUnit::kNoUnit) : listed->second;
}

BattleUnit NewBattleLayer::placeUnit(int position) {
    const BattleUnit unit = buildUnit(position);
    m_units.insert_or_assign(position, unit);
    return unit;
}

BattleUnit NewBattleLayer::buildUnit(int position) {
    if (position == BattleUnit::kNoUnit) {
        return BattleUnit(position);
    }
    const BattleUnitInfo record = battle()->getUnit(position);
    BattleSKPlayerSprite* sprite = BattleSKPlayerSprite::create(record.unitId, record.position, true);
    if (!sprite) {
        gx::GxLog("BattleUnit: unit %d at %d has no figure; the place stays empty", record.unitId, position);
        return BattleUnit(position);
    }
    sprite->setPosition(unitPosition(record.position, kUnitOffStage, gx::GxPoint()));
    getLayer(kUnitContainer)->addChild(sprite, BattleUnit::drawOrder(record.position, record.kind));
    int troopType = 0;
    if (record.kind != BattleUnitInfo::kArmy) {
        if (const EnemyRecord* enemy = EnemyTable::getInstance()->find(record.unitId)) {
            troopType = enemy->getTroopType();
        }
    }
    NewBattleUnitStateBar* stateBar = NewBattleUnitStateBar::create(&record, sprite, troopType);
    if (stateBar) {
        getLayer(kReactionContainer)->addChild(stateBar, kStateBarZ);
    }
    return BattleUnit(position, sprite, stateBar);
}

gx::GxPoint NewBattleLayer::unitPosition(int position, int kind, const gx::GxPoint& offset) {
    static const std::map<int, gx::GxPoint> kOffStage = {
        {0, gx::GxPoint(1060.0f, 365.0f)},  {1, gx::GxPoint(1060.0f, 280.0f)},
        {2, gx::GxPoint(1060.0f, 180.0f)},  {-3, gx::GxPoint(-100.0f, 180.0f)},
        {-2, gx::GxPoint(-100.0f, 365.0f)}, {-1, gx::GxPoint(-100.0f, 280.0f)},
    };
    static const std::map<int, gx::GxPoint> kStanding = {
        {0, gx::GxPoint(685.0f, 365.0f)},  {1, gx::GxPoint(865.0f, 280.0f)},
        {2, gx::GxPoint(685.0f, 180.0f)},  {-3, gx::GxPoint(167.0f, 180.0f)},
        {-2, gx::GxPoint(167.0f, 365.0f)}, {-1, gx::GxPoint(348.0f, 280.0f)},
    };
    // The enemy place a general of the player's side faces.
    static const std::map<int, int> kFacing = {{-3, 2}, {-2, 0}, {-1, 1}};
    const auto standing = kStanding.find(position);
    if (standing == kStanding.end()) {
        return offset;
    }
    const bool enemy = position >= 0;
    const gx::GxPoint army(kArmyX, kArmyY);
    gx::GxPoint point;
    switch (kind) {
        case 0:
            point = kOffStage.at(position);
            break;
        case 1:
        case 5:
            point = standing->second;
            break;
        case 2:
            point = enemy ? gx::GxPoint(army.x + 100.0f, army.y)
                          : gx::GxPoint(kStanding.at(kFacing.at(position)).x - 100.0f,
                                        kStanding.at(kFacing.at(position)).y);
            break;
        case 3:
            point = enemy ? gx::GxPoint(army.x + 200.0f, army.y)
                          : gx::GxPoint(kStanding.at(1).x - 200.0f, kStanding.at(1).y);
            break;
        case 4:
            point = enemy ? gx::GxPoint(960.0f - kStanding.at(-1).x, kStanding.at(-1).y) : kStanding.at(-1);
            break;
        default:
            return offset;
    }
    return gx::GxPoint(point.x + offset.x, point.y + offset.y);
}

void NewBattleLayer::emptyMaps() {
    m_units.clear();
    m_counters.clear();
    m_actions.clear();
    m_timers.clear();
    m_stepWaits.clear();
    m_armyDown = false;
    // Ids are never handed out twice in a run: a call dropped while the timer walks its copy must not be
    // mistaken for a new call under its id.
    m_clock = 0.0f;
}

void NewBattleLayer::onEnter() {
    GxLayer::onEnter();
    emptyMaps();
    scheduleUpdate();
    // A battle left while something played leaves its locks behind: they must not hold this one.
    if (s_busyCount > 0) {
        gx::GxLog("battle: %d touch locks of the last battle dropped", s_busyCount);
    }
    s_busyCount = 1;
    m_firstRound = true;
    m_buttonsLocked = false;
    m_skillNameShowing = false;
    m_skillNameHiding = false;
    m_skillNameOwner = 0;
    m_newRoundAlertPlaying = false;
    m_verdictOnArrival = false;
    m_battleOver = false;
    m_handType = -1;
    m_pokerTypeAnimation = nullptr;
    m_newRoundAlert = nullptr;
    // The first battle's cards are the tutorial's to point at: a long press must not open their details.
    m_cardDetailsHeld = battle()->getStageId() == NewBattleData::kScriptedStage;
    if (m_cardDetailsHeld) {
        DB_User::getInstance()->setPokerLongTouchEnabled(false);
    }
    gx::GxNotificationCenter* centre = gx::GxNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, gx::gxSelector(&NewBattleLayer::onPokerLongTouchIn), NOTICE_POKER_LONG_TOUCH_IN,
                        nullptr);
    centre->addObserver(this, gx::gxSelector(&NewBattleLayer::onPokerLongTouchOut),
                        NOTICE_POKER_LONG_TOUCH_OUT, nullptr);
    initBattleUI();
    BattleDialogue::getInstance()->prepare(battle()->getStageId());
    if (battle()->isBattleLoaded()) {
        battleUIFadeIn();
    } else {
        // Nothing to play: the screen must not stay locked.
        releaseBusy();
    }
}

void NewBattleLayer::onExit() {
    gx::GxNotificationCenter::sharedNotificationCenter()->removeObserver(this, NOTICE_POKER_LONG_TOUCH_IN);
    gx::GxNotificationCenter::sharedNotificationCenter()->removeObserver(this, NOTICE_POKER_LONG_TOUCH_OUT);
    forgetDecorations();
    m_skillNameBanner = nullptr;
    m_skillNameLabel = nullptr;
    m_pokerTypeAnimation = nullptr;
    m_newRoundAlert = nullptr;
    m_newRoundAlertPlaying = false;
    for (int tag = 0; tag < kContainerCount; ++tag) {
        getLayer(tag)->removeAllChildrenWithCleanup(true);
    }
    // The effects went with the containers: their hits are awaited no more.
    BattleSKPlayerSprite::dropPendingHitEffects();
    if (m_pokerManager) {
        // The calls waiting on the table hold its manager: stopped, they let it go.
        m_pokerManager->resetTable();
        m_pokerManager->release();
        m_pokerManager = nullptr;
    }
    if (s_busyCount > 0) {
        --s_busyCount;
    }
    unscheduleUpdate();
    emptyMaps();
    if (m_cardDetailsHeld) {
        DB_User::getInstance()->setPokerLongTouchEnabled(true);
        m_cardDetailsHeld = false;
    }
    GxLayer::onExit();
}

bool NewBattleLayer::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return s_busyCount > 0;
}

int NewBattleLayer::getTargetPosition() {
    const NewBattleData* model = battle();
    if (isStandingEnemy(model->getUnit(m_targetPosition))) {
        return m_targetPosition;
    }
    for (const auto& [position, unit] : model->getUnits()) {
        if (isStandingEnemy(unit) && isTaunting(unit)) {
            return m_targetPosition = position;
        }
    }
    for (const int position : kTargetOrder) {
        if (isStandingEnemy(model->getUnit(position))) {
            return m_targetPosition = position;
        }
    }
    return m_targetPosition;
}

CPokerManager* NewBattleLayer::getPokerManager() {
    if (!m_pokerManager) {
        m_pokerManager = new CPokerManager();
    }
    return m_pokerManager;
}

int NewBattleLayer::performAfterDelay(float delay, std::function<void()> fn, bool repeat) {
    if (delay < kImmediate) {
        fn();
        return 0;
    }
    ++m_lastTimerId;
    m_timers[m_lastTimerId] = DelayedCall{m_lastTimerId, m_clock, delay, std::move(fn), repeat};
    return m_lastTimerId;
}

void NewBattleLayer::update(float dt) {
    if (m_timers.empty()) {
        return;
    }
    m_clock += dt;
    // A call may add calls, which wait for the next frame, or take others away (leaving the battle or the
    // stage drops them all): each is looked up in the live map before it runs.
    const std::map<int, DelayedCall> due = m_timers;
    const gx::GxRetainRef self(this);
    for (const auto& [id, call] : due) {
        if (m_clock <= call.start + call.delay || m_timers.count(id) == 0) {
            continue;
        }
        call.fn();
        const auto live = m_timers.find(id);
        if (live == m_timers.end()) {
            continue;
        }
        if (call.repeat) {
            live->second.start = m_clock;
        } else {
            m_timers.erase(live);
        }
    }
}

void NewBattleLayer::setState(int state) {
    m_state = state;
    m_counters.clear();
    m_armyDown = false;
}

void NewBattleLayer::cancelDelayed(int id) {
    m_timers.erase(id);
}

int NewBattleLayer::getCounter(int key) {
    return m_counters[key];
}

void NewBattleLayer::setCounter(int key, int value) {
    m_counters[key] = value;
}

const AttackAction& NewBattleLayer::getAction(int attackKey) const {
    static const AttackAction none;
    const auto action = m_actions.find(attackKey);
    return action == m_actions.end() ? none : action->second;
}

void NewBattleLayer::handleSignal(BattleSignal signal, std::vector<gx::GxObject*> payload) {
    if (!battle()->isBattleLoaded()) {
        return;
    }
    // A step may leave the battle, and the stage, before it returns: the screen and the payload's objects
    // are held until it does.
    const gx::GxRetainRef self(this);
    const std::vector<gx::GxRetainRef> held(payload.begin(), payload.end());
    if (m_recorder) {
        record(signal, payload);
    }
    if (m_signalWatcher) {
        m_signalWatcher(signal, payload);
    }
    switch (m_state) {
        case kStateIdle:
            handleIdle(signal, payload);
            break;
        case kStateUnitsEntering:
            handleUnitsEntering(signal, payload);
            break;
        case kStatePlayerTurn:
            handlePlayerTurn(signal, payload);
            break;
        case kStateWaiting:
            handleWaiting(signal, payload);
            break;
        case kStatePlayback:
            handlePlayback(signal, payload);
            break;
        default:
            // Ended: only the retreat dialog's buttons act.
            break;
    }
}

void NewBattleLayer::record(BattleSignal signal, const std::vector<gx::GxObject*>& payload) {
    int key = 0;
    payloadInt(payload, 0, key);
    const auto* figure = payload.size() >= 2 ? dynamic_cast<BattleSKPlayerSprite*>(payload[1]) : nullptr;
    m_recorder->record(m_state, signal, key,
                       figure ? figure->getBattlePosition() : BattleTranscript::kNoSender, m_counters);
}

void NewBattleLayer::handleIdle(BattleSignal signal, const std::vector<gx::GxObject*>& payload) {
    int type = 0;
    // A created and a resumed battle both come this way; entering the page starts the wave.
    if (signal == SIGNAL_REPLY && payloadInt(payload, 0, type) &&
        type == NewBattleData::kReplyBattleCreated) {
        WindowManager::getInstance()->switchTo(GAME_SCENE_BATTLE, nullptr);
    }
}

void NewBattleLayer::handleUnitsEntering(BattleSignal signal, const std::vector<gx::GxObject*>& payload) {
    if (signal != SIGNAL_MOVE_DONE) {
        return;
    }
    // An arrival without its figure still counts, or the wave would wait for ever.
    if (auto* figure = payload.size() >= 2 ? dynamic_cast<BattleSKPlayerSprite*>(payload[1]) : nullptr) {
        unitArrived(figure->getBattlePosition());
    }
    const int walking = getCounter(SIGNAL_MOVE_DONE);
    if (walking <= 0) {
        return;
    }
    setCounter(SIGNAL_MOVE_DONE, walking - 1);
    if (walking == 1) {
        onUnitsArrived();
    }
}

void NewBattleLayer::handlePlayerTurn(BattleSignal signal, const std::vector<gx::GxObject*>& payload) {
    switch (signal) {
        case SIGNAL_TARGET_SELECTED:
            payloadInt(payload, 0, m_targetPosition);
            break;
        case SIGNAL_EXIT_PRESSED:
            openRetreatDialog();
            break;
        case SIGNAL_ATTACK_PRESSED:
            sendTurn();
            break;
        default:
            break;
    }
}

void NewBattleLayer::handleWaiting(BattleSignal signal, const std::vector<gx::GxObject*>& payload) {
    int type = 0;
    if (signal != SIGNAL_REPLY || !payloadInt(payload, 0, type)) {
        return;
    }
    switch (type) {
        case NewBattleData::kReplyTurn:
            setState(kStatePlayback);
            startPlayback(false);
            break;
        case NewBattleData::kReplyBattleLeft:
        case NewBattleData::kReplyBattleEnded:
            setState(kStateEnded);
            break;
        case NewBattleData::kReplyScores:
            setState(kStateWaiting);
            battle()->requestBattleEnd();
            break;
        default:
            break;
    }
}

void NewBattleLayer::handlePlayback(BattleSignal signal, const std::vector<gx::GxObject*>& payload) {
    switch (signal) {
        case SIGNAL_PLAYBACK_START:
        case SIGNAL_PLAYER_PHASE:
        case SIGNAL_ENEMY_PHASE:
        case SIGNAL_AFTER_PHASE:
        case SIGNAL_ENEMY_PHASE_BEGIN:
        case SIGNAL_ALL_ATTACKS_DONE:
            handlePhaseSignal(signal);
            break;
        default:
            if (isAttackStep(signal)) {
                int key = 0;
                payloadInt(payload, 0, key);
                handleAttackSignal(signal, key, payload);
            }
            break;
    }
}

void NewBattleLayer::sendTurn() {
    const std::map<std::string, std::string> params = {
        {"stage", intToString(battle()->getWaveIndex())},
        {"poke", getPokerManager()->getSelectedIndexText()},
        {"enemy", intToString(getTargetPosition())},
    };
    setState(kStateWaiting);
    battle()->requestAttack(params);
}

void NewBattleLayer::openRetreatDialog() {
    gx::GxArray* args =
        gx::makeArray(gx::GxString::create(kRetreatText),
                      gx::GxCallFunc::create(this, gx::gxSelector(&NewBattleLayer::onExitConfirmed)),
                      gx::GxCallFunc::create(this, gx::gxSelector(&NewBattleLayer::onExitCancelled)));
    auto* dialog = dynamic_cast<CLayerConfirmationDialog*>(
        CLayerConfirmationDialog::create(args, kRetreatDialogPriority));
    if (!dialog) {
        // Without its dialog the retreat would end the turn with nothing to answer: the turn goes on.
        gx::GxLog("battle: the retreat dialog could not be made");
        return;
    }
    // A plain child of the screen, which takes it down itself.
    dialog->setPopWindowOnClose(false);
    getLayer(kDialogContainer)->addChild(dialog, 0, kRetreatDialogTag);
    setState(kStateEnded);
}

void NewBattleLayer::onExitCancelled() {
    if (m_state != kStateEnded) {
        return;
    }
    getLayer(kDialogContainer)->removeChildByTag(kRetreatDialogTag);
    setState(kStatePlayerTurn);
}

void NewBattleLayer::onExitConfirmed() {
    if (m_state != kStateEnded) {
        return;
    }
    if (const BattleStageRecord* stage = battle()->getStageRecord()) {
        AnalyticsAgent::getInstance()->onMissionFailed(stage->getName());
    }
    // Waiting before the request goes: a second answer finds the battle no longer ended.
    setState(kStateWaiting);
    battle()->requestExit();
}

void NewBattleLayer::replyRead(int replyType) {
    handleSignal(SIGNAL_REPLY, {gx::GxInteger::create(replyType)});
}

std::vector<std::pair<int, int>> NewBattleLayer::chosenCards() {
    std::vector<std::pair<int, int>> cards;
    for (const CPoker* card : getPokerManager()->getSelectedList()) {
        cards.emplace_back(card->getCardId(), card->getNumber());
    }
    return cards;
}

void NewBattleLayer::turnGivenBack(bool dropChoice) {
    setState(kStatePlayerTurn);
    if (dropChoice) {
        getPokerManager()->unselectAll();
    }
}

void NewBattleLayer::leaveGivenUp() {
    if (m_state == kStateWaiting) {
        setState(kStatePlayerTurn);
    }
}

void NewBattleLayer::runLater(float delay, std::function<void()> fn) {
    performAfterDelay(delay, std::move(fn), false);
}

void NewBattleLayer::battleLeft() {
    exitBattle();
}

void NewBattleLayer::battleWon(const std::string& reward) {
    gx::GxArray* args = gx::makeArray(gx::GxString::create(reward),
                                      gx::GxCallFunc::create(this, gxSelector(&NewBattleLayer::releaseBusy)),
                                      gx::GxString::create(""), gx::GxInteger::create(1));
    // The window keeps its own touch priority, above the battle's controls.
    if (gx::GxLayer* window = WindowManager::factoryOf(GameWindow::BattleEndRewardShow)(args, 0)) {
        getLayer(kOverlayContainer)->addChild(window);
    }
}

void NewBattleLayer::friendAttackRead() {
    setState(kStatePlayback);
    performAfterDelay(
        kFriendAttackDelay, [] { NewBattleLayer::getInstance()->startPlayback(true); }, false);
}

void NewBattleLayer::exitBattle() {
    battle()->clear();
    setState(kStateIdle);
    // Nothing of the battle left runs: its delayed steps and its attacks go with it.
    emptyMaps();
    WindowManager::getInstance()->switchTo(GAME_SCENE_MAIN, nullptr);
}
