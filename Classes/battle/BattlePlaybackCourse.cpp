// The battle's course: how a wave begins (the fade, its music, the boss banner, the units walking in, the
// conversation, the deal and the new-turn alert), how a turn's reply is played in its three phases, and
// where the verdict after it leads: the next turn, the next wave, the enemies' flight, a defeat or a
// victory.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Classes/battle/BattleControlsView.h"
#include "Classes/battle/BattleFieldView.h"
#include "Classes/battle/BattlePlayback.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/PokerSkillTable.h"
#include "Classes/data/AnalyticsAgent.h"
#include "Classes/data/BattleStageRecord.h"
#include "engine/base/GxLog.h"

namespace {

// A later wave waits this long after its fade before its music, banner and units.
constexpr float kWaveWait = 1.3f;
constexpr float kGuideWaveDelay = 2.5f;
constexpr float kFirstTurnDelay = 3.5f;
constexpr float kEnemyPhaseWait = 1.0f;
constexpr float kDealWait = 0.5f;
constexpr float kAfterPhaseWait = 0.8f;
constexpr float kBonusWait = 0.5f;
constexpr float kUnitsGone = 1.0f;
constexpr float kFleeWait = 1.0f;
// Animation callbacks report through the battle's clock, never from inside the skeleton's update.
constexpr float kReportDelay = 0.02f;
constexpr int kScoreBattleType = 2;

}  // namespace

// Start of a wave.

void BattlePlayback::battleUIFadeIn() {
    m_controls->liftFade();
    if (m_firstRound) {
        beginWave();
    } else {
        performAfterDelay(
            kWaveWait, [this] { beginWave(); }, false);
    }
}

void BattlePlayback::beginWave() {
    if (!battle()->isLastWave()) {
        m_controls->playMusic("tavrel_04");
        enterUnits();
        return;
    }
    m_controls->playMusic("tavrel_05");
    m_controls->showBossBanner(battle()->getUnit(1).unitId, guarded([this] {
                                   // The banner calls back from its own timeline; the battle may have been
                                   // left meanwhile.
                                   if (battle()->isBattleLoaded()) {
                                       enterUnits();
                                   }
                               }));
}

void BattlePlayback::enterUnits() {
    setState(kStateUnitsEntering);
    createUnits();
    m_controls->playSound(battle()->isLastWave() ? "enemy_come_0" : "boss_come");
}

void BattlePlayback::createUnits() {
    m_verdictOnArrival = false;
    bool armyDown = false;
    bool liveEnemy = false;
    int walking = 0;
    // A copy: a verdict taken on the way may change the model.
    const std::map<int, BattleUnitInfo> records = battle()->getUnits();
    for (const auto& [position, record] : records) {
        if (position == NewBattleData::kNoUnit) {
            continue;
        }
        if (record.hp <= 0 && record.kind == BattleUnitInfo::kArmy) {
            armyDown = true;
            break;
        }
        m_field->addUnit(position);
        if (record.hp > 0) {
            liveEnemy = liveEnemy || record.kind != BattleUnitInfo::kArmy;
            if (m_field->walkIn(position)) {
                ++walking;
                setCounter(SIGNAL_MOVE_DONE, walking);
            }
            continue;
        }
        m_field->layFallen(position);
    }
    // One verdict per wave start: a fallen army at once; a wave without a live enemy once whoever walks in
    // has arrived, so the arrival's signals cannot meet a state the verdict has changed.
    if (armyDown) {
        nextPhase();
    } else if (!liveEnemy) {
        if (getCounter(SIGNAL_MOVE_DONE) > 0) {
            m_verdictOnArrival = true;
        } else {
            nextPhase();
        }
    } else if (getCounter(SIGNAL_MOVE_DONE) == 0) {
        // Nobody has a figure to walk in: the wave goes on without waiting for arrivals.
        onUnitsArrived();
    }
}

void BattlePlayback::onUnitsArrived() {
    if (m_verdictOnArrival) {
        // The wave's lock goes to the verdict, as a turn's does.
        m_verdictOnArrival = false;
        nextPhase();
        return;
    }
    m_controls->releaseTouches();
    m_controls->showWaveDialogue(battle()->getWaveIndex(), guarded([this] { fromStartToFlushPoker(); }));
}

void BattlePlayback::fromStartToFlushPoker() {
    // The conversation may close after the battle has been left.
    if (!battle()->isBattleLoaded()) {
        return;
    }
    m_controls->holdTouches();
    m_controls->showInterface(true);
    dealCards();
    performAfterDelay(
        kGuideWaveDelay, [this] { m_controls->tutorialWave(); }, false);
    performAfterDelay(
        kFirstTurnDelay, [this] { startPlayerTurn(); }, false);
}

void BattlePlayback::dealCards() {
    if (m_firstRound) {
        m_controls->dealOpeningHand(battle()->getOpeningHand());
        return;
    }
    // Left in the hand, the cards a turn has played would go to the server again with the next one.
    if (!battle()->hasCardsToDeal()) {
        return;
    }
    m_controls->dealDrawnCards(battle()->getDrawnCards());
    battle()->markCardsDealt();
}

// The player's turn.

void BattlePlayback::startPlayerTurn() {
    m_firstRound = false;
    m_controls->releaseTouches();
    showNewRoundAlert();
    m_controls->offerTurnCards();
    m_controls->showRetreat(true);
}

void BattlePlayback::showNewRoundAlert() {
    if (m_newRoundAlertPlaying) {
        return;
    }
    m_newRoundAlertPlaying = true;
    m_controls->holdTouches();
    const bool playing = m_controls->playNewRoundAlert(guarded([this] {
        performAfterDelay(
            kReportDelay, [this] { onNewRoundAlertEnded(); }, false);
    }));
    if (!playing) {
        // Without its alert the turn must still come to the player.
        gx::GxLog("battle: the new-turn alert cannot play");
        onNewRoundAlertEnded();
    }
}

void BattlePlayback::onNewRoundAlertEnded() {
    if (!m_newRoundAlertPlaying) {
        return;
    }
    m_newRoundAlertPlaying = false;
    m_controls->releaseTouches();
    m_controls->tutorialTurn();
    setState(kStatePlayerTurn);
}

// Playing the reply.

void BattlePlayback::startPlayback(bool friendAttack) {
    m_controls->showRetreat(false);
    m_controls->dimAttackButton();
    m_controls->holdTouches();
    if (friendAttack) {
        m_playedCardCount = 0;
        m_handLevel = 1;
        handleSignal(SIGNAL_PLAYER_PHASE, {});
        return;
    }
    m_playedCardCount = m_controls->chosenCardCount();
    m_controls->hideUnusedCards();
    m_handType = m_controls->handType();
    m_handLevel = PokerSkillTable::getInstance()->getLevel(m_handType);
    addPokerSP();
}

void BattlePlayback::addPokerSP() {
    const int gain = battle()->getStrategyPointChange();
    if (gain > 0 && gain <= NewBattleData::kMaxStrategyPoints) {
        battle()->setStrategyGauge(std::min(battle()->getStrategyGauge() + gain,
                                            static_cast<int>(NewBattleData::kMaxStrategyPoints)));
        m_controls->showStrategyPoints(true);
    }
    const std::string banner = PokerSkillTable::getInstance()->getAnimation(m_handType);
    if (banner.empty()) {
        m_controls->playSound("no_pair");
        handleSignal(SIGNAL_PLAYBACK_START, {});
        return;
    }
    const bool playing =
        m_controls->playHandBanner(banner, guarded([this] {
                                       performAfterDelay(
                                           kReportDelay, [this] { onHandBannerEnded(); }, false);
                                   }));
    if (!playing) {
        // Without its banner the hand still bursts and the playback goes on.
        gx::GxLog("battle: the hand banner %s cannot play", banner.c_str());
        m_controls->playHandBurst();
        onHandBannerEnded();
    }
}

void BattlePlayback::onHandBannerEnded() {
    m_field->showSpeedLines(m_handLevel);
    handleSignal(SIGNAL_PLAYBACK_START, {});
}

void BattlePlayback::handlePhaseSignal(BattleSignal signal) {
    NewBattleData* model = battle();
    switch (signal) {
        case SIGNAL_PLAYBACK_START:
            handleSignal(SIGNAL_PLAYER_PHASE, {});
            break;
        case SIGNAL_PLAYER_PHASE:
            if (!model->isOpeningInfluenceListEmpty()) {
                influenceAction(model->popOpeningInfluence(), SIGNAL_PLAYER_PHASE, 0);
            } else if (!model->isPlayerAttackListEmpty()) {
                startNextPlayerAttack();
            } else {
                handleSignal(SIGNAL_ENEMY_PHASE_BEGIN, {});
            }
            break;
        case SIGNAL_ENEMY_PHASE_BEGIN:
            m_field->clearEffects();
            performAfterDelay(
                kEnemyPhaseWait, [this] { beforeEnemyAttack(); }, false);
            break;
        case SIGNAL_ENEMY_PHASE:
            if (!model->isPlayerPhaseInfluenceListEmpty()) {
                influenceAction(model->popPlayerPhaseInfluence(), SIGNAL_ENEMY_PHASE, 0);
            } else if (!model->isEnemyAttackListEmpty()) {
                startNextEnemyAttack();
            } else {
                handleSignal(SIGNAL_ALL_ATTACKS_DONE, {});
            }
            break;
        case SIGNAL_ALL_ATTACKS_DONE:
            afterAllAttack();
            break;
        case SIGNAL_AFTER_PHASE:
            if (!model->isEnemyPhaseInfluenceListEmpty()) {
                influenceAction(model->popEnemyPhaseInfluence(), SIGNAL_AFTER_PHASE, 0);
            } else {
                nextPhase();
            }
            break;
        default:
            break;
    }
}

void BattlePlayback::beforeEnemyAttack() {
    if (m_state != kStatePlayback) {
        return;
    }
    m_controls->removeSkillName(m_controls->skillNameOwner());
    if (battle()->isPlayingFriendAttack()) {
        handleSignal(SIGNAL_ENEMY_PHASE, {});
        return;
    }
    bool changed = false;
    if (battle()->isScoreBattle() && battle()->getBonusPool() != 0) {
        m_controls->reduceBonusPool();
        changed = true;
    }
    changed = m_field->lowerCountdowns(m_playedCardCount) || changed;
    if (!changed) {
        handleSignal(SIGNAL_ENEMY_PHASE, {});
        return;
    }
    dealCards();
    performAfterDelay(
        kDealWait, [this] { handleSignal(SIGNAL_ENEMY_PHASE, {}); }, false);
}

void BattlePlayback::afterAllAttack() {
    m_controls->removeSkillName(m_controls->skillNameOwner());
    const bool changed = m_field->showTurnEnd();
    performAfterDelay(
        changed ? kAfterPhaseWait : 0.0f, [this] { handleSignal(SIGNAL_AFTER_PHASE, {}); }, false);
}

void BattlePlayback::nextPhase() {
    switch (battle()->getNextPhase()) {
        case NewBattleData::kPhasePlayerTurn:
            startPlayerTurn();
            break;
        case NewBattleData::kPhaseDefeat:
            showDefeat();
            break;
        case NewBattleData::kPhaseWaveOver:
            gotoNextRound();
            break;
        case NewBattleData::kPhaseEnemyFled:
            enemyFlee();
            break;
        default:
            break;
    }
}

// End of a wave.

void BattlePlayback::gotoNextRound() {
    float wait = 0.0f;
    if (battle()->isScoreBattle() && battle()->getBonusPool() != 0) {
        m_controls->transferBonus(battle()->getBonusPool());
        wait = kBonusWait;
    }
    performAfterDelay(
        wait,
        [this] {
            // The server's word that the battle is won ends it, whatever the table says of more waves.
            if (battle()->isLastWave() || battle()->getNextWave() == NewBattleData::kBattleWon) {
                showVictory();
                return;
            }
            battle()->advanceWave();
            battleUIFadeOut();
        },
        false);
}

void BattlePlayback::battleUIFadeOut() {
    m_controls->fadeToBlack();
    m_field->armyLeaves();
    performAfterDelay(
        kUnitsGone, [this] { removeUnits(); }, false);
    performAfterDelay(
        kWaveWait, [this] { battleUIFadeIn(); }, false);
}

void BattlePlayback::removeUnits() {
    // Taken off with their actions, so no walk of the last wave reports into the next.
    m_field->removeUnits();
    m_controls->showInterface(false);
    m_field->loadBackground();
}

void BattlePlayback::enemyFlee() {
    const bool fled = m_field->enemiesFlee();
    performAfterDelay(
        fled ? kFleeWait : 0.0f, [this] { gotoNextRound(); }, false);
}

// End of the battle.

void BattlePlayback::showDefeat() {
    if (m_battleOver) {
        return;
    }
    m_battleOver = true;
    if (const BattleStageRecord* stage = battle()->getStageRecord()) {
        AnalyticsAgent::getInstance()->onMissionFailed(stage->getName());
    }
    m_controls->stopMusic();
    m_controls->playSound("battle_fail");
    m_controls->showDefeatWindow();
    m_controls->releaseTouches();
    setState(kStateEnded);
}

void BattlePlayback::showVictory() {
    if (m_battleOver) {
        return;
    }
    m_battleOver = true;
    const BattleStageRecord* stage = battle()->getStageRecord();
    if (stage) {
        AnalyticsAgent::getInstance()->onMissionCompleted(stage->getName());
    }
    m_controls->stopMusic();
    m_controls->playSound("battle_victory");
    setState(kStateWaiting);
    if (stage && stage->getBattleType() == kScoreBattleType) {
        m_requests->requestBattleScore();
    } else {
        m_requests->requestBattleEnd();
    }
}
