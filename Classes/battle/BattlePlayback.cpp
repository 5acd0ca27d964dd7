#include "Classes/battle/BattlePlayback.h"

#include <string>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleControlsView.h"
#include "Classes/battle/BattleFieldView.h"
#include "Classes/battle/BattleTranscript.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/data/AnalyticsAgent.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/EnemyTable.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxRetainRef.h"

namespace {

// Delays below this run at once.
constexpr float kImmediate = 0.01f;
// A friend's attack is played this long after its reply has been read.
constexpr float kFriendAttackDelay = 0.02f;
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

// The requests of the game: the battle model's exchange.
class ModelRequests : public BattleRequests {
public:
    void requestAttack(const std::map<std::string, std::string>& params) override {
        NewBattleData::getInstance()->requestAttack(params);
    }
    void requestExit() override { NewBattleData::getInstance()->requestExit(); }
    void requestBattleScore() override { NewBattleData::getInstance()->requestBattleScore(); }
    void requestBattleEnd() override { NewBattleData::getInstance()->requestBattleEnd(); }
};

}  // namespace

BattlePlayback::BattlePlayback(BattleFieldView* field, BattleControlsView* controls, BattleRequests* requests)
    : m_field(field),
      m_controls(controls),
      m_requests(requests),
      m_alive(std::make_shared<BattlePlayback*>(this)) {
    if (!m_requests) {
        m_modelRequests = std::make_unique<ModelRequests>();
        m_requests = m_modelRequests.get();
    }
}

BattlePlayback::~BattlePlayback() {
    *m_alive = nullptr;
}

NewBattleData* BattlePlayback::battle() {
    return NewBattleData::getInstance();
}

std::function<void()> BattlePlayback::guarded(std::function<void()> fn) {
    std::weak_ptr<BattlePlayback*> alive = m_alive;
    return [alive, fn = std::move(fn)] {
        const std::shared_ptr<BattlePlayback*> playback = alive.lock();
        if (playback && *playback) {
            fn();
        }
    };
}

void BattlePlayback::signalLater(BattleSignal signal, int attackKey) {
    performAfterDelay(
        0.02f, [this, signal, attackKey] { handleSignal(signal, {gx::GxInteger::create(attackKey)}); },
        false);
}

void BattlePlayback::setSignalWatcher(
    std::function<void(BattleSignal, const std::vector<gx::GxObject*>&)> watcher) {
    m_signalWatcher = std::move(watcher);
}

// The clock.

int BattlePlayback::performAfterDelay(float delay, std::function<void()> fn, bool repeat) {
    if (delay < kImmediate) {
        fn();
        return 0;
    }
    ++m_lastTimerId;
    m_timers[m_lastTimerId] = DelayedCall{m_lastTimerId, m_clock, delay, std::move(fn), repeat};
    return m_lastTimerId;
}

void BattlePlayback::cancelDelayed(int id) {
    m_timers.erase(id);
}

void BattlePlayback::update(float dt) {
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

void BattlePlayback::emptyMaps() {
    m_counters.clear();
    m_actions.clear();
    m_timers.clear();
    m_stepWaits.clear();
    m_armyDown = false;
    // Ids are never handed out twice in a run: a call dropped while the timer walks its copy must not be
    // mistaken for a new call under its id.
    m_clock = 0.0f;
}

void BattlePlayback::enterBattle() {
    m_firstRound = true;
    m_newRoundAlertPlaying = false;
    m_verdictOnArrival = false;
    m_battleOver = false;
    m_handType = -1;
    if (battle()->isBattleLoaded()) {
        battleUIFadeIn();
    } else {
        // Nothing to play: the screen must not stay locked.
        m_controls->releaseTouches();
    }
}

// The machine.

void BattlePlayback::setState(int state) {
    m_state = state;
    m_counters.clear();
    m_armyDown = false;
}

int BattlePlayback::getCounter(int key) {
    return m_counters[key];
}

void BattlePlayback::setCounter(int key, int value) {
    m_counters[key] = value;
}

const AttackAction& BattlePlayback::getAction(int attackKey) const {
    static const AttackAction none;
    const auto action = m_actions.find(attackKey);
    return action == m_actions.end() ? none : action->second;
}

void BattlePlayback::handleSignal(BattleSignal signal, std::vector<gx::GxObject*> payload) {
    if (!battle()->isBattleLoaded()) {
        return;
    }
    // A step may leave the battle before it returns: the machine and the payload's objects are held until
    // it does.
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

void BattlePlayback::record(BattleSignal signal, const std::vector<gx::GxObject*>& payload) {
    int key = 0;
    payloadInt(payload, 0, key);
    const int sender =
        payload.size() >= 2 && payload[1] ? m_field->figurePosition(payload[1]) : BattleTranscript::kNoSender;
    m_recorder->record(m_state, signal, key, sender, m_counters);
}

void BattlePlayback::handleIdle(BattleSignal signal, const std::vector<gx::GxObject*>& payload) {
    int type = 0;
    // A created and a resumed battle both come this way; entering the page starts the wave.
    if (signal == SIGNAL_REPLY && payloadInt(payload, 0, type) &&
        type == NewBattleData::kReplyBattleCreated) {
        m_controls->showBattlePage();
    }
}

void BattlePlayback::handleUnitsEntering(BattleSignal signal, const std::vector<gx::GxObject*>& payload) {
    if (signal != SIGNAL_MOVE_DONE) {
        return;
    }
    // An arrival without its figure still counts, or the wave would wait for ever.
    if (payload.size() >= 2 && payload[1]) {
        const int position = m_field->figurePosition(payload[1]);
        if (position != NewBattleData::kNoUnit) {
            m_field->unitArrived(position);
        }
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

void BattlePlayback::handlePlayerTurn(BattleSignal signal, const std::vector<gx::GxObject*>& payload) {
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

void BattlePlayback::handleWaiting(BattleSignal signal, const std::vector<gx::GxObject*>& payload) {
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
            m_requests->requestBattleEnd();
            break;
        default:
            break;
    }
}

void BattlePlayback::handlePlayback(BattleSignal signal, const std::vector<gx::GxObject*>& payload) {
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

int BattlePlayback::getTargetPosition() {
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

void BattlePlayback::sendTurn() {
    const std::map<std::string, std::string> params = {
        {"stage", intToString(battle()->getWaveIndex())},
        {"poke", m_controls->chosenCardText()},
        {"enemy", intToString(getTargetPosition())},
    };
    setState(kStateWaiting);
    m_requests->requestAttack(params);
}

void BattlePlayback::onAttackPressed() {
    m_controls->holdTouches();
    handleSignal(SIGNAL_ATTACK_PRESSED, {});
    m_controls->releaseTouches();
}

void BattlePlayback::onExitPressed() {
    m_controls->holdTouches();
    handleSignal(SIGNAL_EXIT_PRESSED, {});
    m_controls->releaseTouches();
}

void BattlePlayback::attackWithHand(const std::string& indices) {
    // The strategy's hand replaces whatever the player had chosen.
    m_controls->chooseCards(indices);
    onAttackPressed();
}

void BattlePlayback::openRetreatDialog() {
    // Without its dialog the retreat would end the turn with nothing to answer: the turn goes on.
    if (m_controls->openRetreatDialog()) {
        setState(kStateEnded);
    }
}

void BattlePlayback::onExitCancelled() {
    if (m_state != kStateEnded) {
        return;
    }
    m_controls->closeRetreatDialog();
    setState(kStatePlayerTurn);
}

void BattlePlayback::onExitConfirmed() {
    if (m_state != kStateEnded) {
        return;
    }
    if (const BattleStageRecord* stage = battle()->getStageRecord()) {
        AnalyticsAgent::getInstance()->onMissionFailed(stage->getName());
    }
    // Waiting before the request goes: a second answer finds the battle no longer ended.
    setState(kStateWaiting);
    m_requests->requestExit();
}

void BattlePlayback::turnGivenBack() {
    setState(kStatePlayerTurn);
}

void BattlePlayback::leaveGivenUp() {
    if (m_state == kStateWaiting) {
        setState(kStatePlayerTurn);
    }
}

void BattlePlayback::friendAttackRead() {
    setState(kStatePlayback);
    performAfterDelay(
        kFriendAttackDelay, [this] { startPlayback(true); }, false);
}

void BattlePlayback::exitBattle() {
    battle()->clear();
    setState(kStateIdle);
    // Nothing of the battle left runs: its delayed steps and its attacks go with it.
    m_field->forgetUnits();
    emptyMaps();
    m_controls->showMainPage();
}
