// The battle's course on the screen: how a wave begins (the fade, its music, the boss banner, the units
// walking in, the conversation, the deal and the new-turn alert), how a turn's reply is played in its three
// phases, and where the verdict after it leads: the next turn, the next wave, the enemies' flight, a defeat
// or a victory.
#include <algorithm>
#include <map>
#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleSKPlayerSprite.h"
#include "Classes/battle/BattleTurn.h"
#include "Classes/battle/CPokerManager.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/battle/NewBattleUnitStateBar.h"
#include "Classes/battle/PokerSkillTable.h"
#include "Classes/battle/SKAnimationSprite.h"
#include "Classes/battle/StrategyButton.h"
#include "Classes/data/AnalyticsAgent.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/ScreenDoors.h"
#include "Classes/ui/BattleDialogue.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxFadeIn.h"
#include "engine/actions/GxFadeOut.h"
#include "engine/actions/GxFadeTo.h"
#include "engine/actions/GxRemoveSelf.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxLog.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/services/GxNotificationCenter.h"

namespace {

constexpr float kFadeTime = 1.0f;
// A later wave waits this long after its fade before its music, banner and units.
constexpr float kWaveWait = 1.3f;
// Counted, like kFirstTurnDelay, from the moment fromStartToFlushPoker deals the cards: the guide
// is told of the wave at 2.5 s and the turn opens one second later, at 3.5 s.
constexpr float kGuideWaveDelay = 2.5f;
constexpr float kFirstTurnDelay = 3.5f;
constexpr float kBarFadeIn = 0.5f;
constexpr float kEnemyPhaseWait = 1.0f;
constexpr float kDealWait = 0.5f;
constexpr float kAfterPhaseWait = 0.8f;
constexpr float kBonusWait = 0.5f;
// Not shorter than kFadeTime, so removeUnits does its work behind a screen that is already black,
// and shorter than kWaveWait, so the old units are gone before the next wave fades in.
constexpr float kUnitsGone = 1.0f;
constexpr float kFleeWait = 1.0f;
// Animation callbacks report through the screen's clock, never from inside the skeleton's update.
constexpr float kReportDelay = 0.02f;

constexpr int kActionDeath = 4;
// The two choices handed to unitPosition: kStanding for a unit walking in, kOffStage for one that
// flees.
constexpr int kOffStage = 0;
constexpr int kStanding = 1;
constexpr int kScoreBattleType = 2;
// A mark shows only when it is greater than this, so an actionMark of 1 or less leaves the figure
// unmarked.
constexpr int kStrongMark = 1;
// Cards of this kind are chosen for the player as each turn begins.
constexpr int kChosenKind = 3;

const gx::GxPoint kScreenCentre(480.0f, 320.0f);
// On a screen 960 wide, x = 1060 takes the army 100 points past the right edge.
const gx::GxPoint kArmyLeaves(1060.0f, 280.0f);

void playSound(const char* name) {
    CAudio::getInstance()->playEffect(name);
}

}  // namespace

// Start of a wave.

void NewBattleLayer::battleUIFadeIn() {
    // This is the black layer battleUIFadeOut left under kFadeTag. Its earlier action is stopped
    // first, so that two fades never set the opacity together. Without such a layer the step is
    // skipped.
    if (gx::GxNode* fade = getLayer(kOverlayContainer)->getChildByTag(kFadeTag)) {
        fade->stopAllActions();
        fade->runAction(gx::makeSequence(gx::GxFadeOut::create(kFadeTime), gx::GxRemoveSelf::create(true)));
    }
    if (battle()->isScoreBattle() && m_bonusPoolLabel) {
        m_bonusPoolLabel->setString(intToString(battle()->getBonusPool()).c_str());
    }
    // m_firstRound holds until startPlayerTurn first runs. The opening wave therefore begins at
    // once, while a later one waits 1.3 s, by which time the one-second fade above is over.
    if (m_firstRound) {
        beginWave();
    } else {
        performAfterDelay(
            kWaveWait, [this] { beginWave(); }, false);
    }
}

// An ordinary wave goes straight to enterUnits. The last one gets there only through the banner's
// callback, so this method must not call enterUnits itself on that path, or the units would be
// created twice.
void NewBattleLayer::beginWave() {
    if (!battle()->isLastWave()) {
        CAudio::getInstance()->playBackgroundMusic("tavrel_04");
        enterUnits();
        return;
    }
    // The last wave's banner is built from the unit at position 1, so that is where the boss has
    // to stand.
    CAudio::getInstance()->playBackgroundMusic("tavrel_05");
    // Without a banner the call has run already.
    if (gx::GxLayer* banner = BattleOverlays::createBossBanner(
            battle()->getUnit(1).unitId,
            gx::GxCallFunc::create(this, gx::gxSelector(&NewBattleLayer::onBossBannerDone)))) {
        getLayer(kOverlayContainer)->addChild(banner);
    }
}

void NewBattleLayer::onBossBannerDone() {
    // The banner calls back from its own timeline; the battle may have been left meanwhile.
    if (battle()->isBattleLoaded() && isRunning()) {
        enterUnits();
    }
}

void NewBattleLayer::enterUnits() {
    // Set before createUnits, because that call may reach nextPhase at once, and a defeat there
    // sets a later state which this line would otherwise overwrite.
    setState(kStateUnitsEntering);
    createUnits();
    playSound(battle()->isLastWave() ? "enemy_come_0" : "boss_come");
}

// Goes through the records in order of position, sends the living walking to their places and
// keeps the fallen out of sight, then settles how the wave goes on. In the usual case, with a live
// enemy and someone walking, none of the closing branches acts and the wave waits for the
// arrivals.
void NewBattleLayer::createUnits() {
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
        // A fallen army ends the loop early: the units after it are not placed, since the verdict
        // follows at once.
        if (record.hp <= 0 && record.kind == BattleUnitInfo::kArmy) {
            armyDown = true;
            break;
        }
        const BattleUnit unit = placeUnit(position);
        BattleSKPlayerSprite* sprite = unit.getSprite();
        NewBattleUnitStateBar* bar = unit.getStateBar();
        if (record.hp > 0) {
            liveEnemy = liveEnemy || record.kind != BattleUnitInfo::kArmy;
            // The bar is there but invisible during the walk; unitArrived fades it in over half a
            // second.
            if (bar) {
                bar->setOpacity(0);
            }
            if (sprite) {
                const gx::GxPoint target = record.kind == BattleUnitInfo::kArmy
                                               ? gx::GxPoint(kArmyX, kArmyY)
                                               : unitPosition(position, kStanding, gx::GxPoint());
                ++walking;
                // Raised before the walk starts, so an arrival cannot be reported against a count
                // that does not yet include it. With three walkers the counter is set to 1, 2 and
                // then 3.
                setCounter(SIGNAL_MOVE_DONE, walking);
                sprite->moveTo(0, target, 0, false);
            }
            continue;
        }
        if (sprite) {
            // A unit already dead when the wave starts still gets its figure, in the death action
            // but unseen and without buffs. Its hidden bar is what makes beforeEnemyAttack and
            // enemyFlee pass it over.
            sprite->playAction(kActionDeath, false);
            sprite->setVisible(false);
            sprite->endAllBuffs(true);
        }
        if (bar) {
            bar->hideBar();
        }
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

// Finishes one unit's entrance. The record is read again from the model here, so the buffs and the
// mark are those of the arrival and not of the moment the walk began.
void NewBattleLayer::unitArrived(int position) {
    const BattleUnit unit = getUnit(position);
    const BattleUnitInfo record = battle()->getUnit(position);
    if (NewBattleUnitStateBar* bar = unit.getStateBar()) {
        bar->runAction(gx::GxFadeTo::create(kBarFadeIn, 255));
    }
    BattleSKPlayerSprite* sprite = unit.getSprite();
    if (!sprite) {
        return;
    }
    for (const BattleUnitBuff& buff : record.buffs) {
        sprite->addBuff(buff.buffId);
    }
    if (record.actionMark > kStrongMark && record.kind != BattleUnitInfo::kArmy) {
        sprite->showStatusMark(record.actionMark);
    }
}

void NewBattleLayer::onUnitsArrived() {
    if (m_verdictOnArrival) {
        // The wave's lock goes to the verdict, as a turn's does.
        m_verdictOnArrival = false;
        nextPhase();
        return;
    }
    // In a later wave this ends the lock startPlayback took, which was kept through the whole
    // change of waves. The conversation runs without it, and fromStartToFlushPoker takes a new one
    // when the conversation closes.
    releaseBusy();
    BattleDialogue::getInstance()->showForWave(
        battle()->getWaveIndex(),
        gx::GxCallFunc::create(this, gx::gxSelector(&NewBattleLayer::fromStartToFlushPoker)));
}

void NewBattleLayer::fromStartToFlushPoker() {
    // The conversation may close after the battle has been left.
    if (!battle()->isBattleLoaded() || !isRunning()) {
        return;
    }
    // Held over the deal and the guide's word, and given back by startPlayerTurn 3.5 s later.
    raiseBusy();
    getLayer(kInterfaceContainer)->setVisible(true);
    dealCards();
    performAfterDelay(
        kGuideWaveDelay, [] { GameGuideManager::getInstance()->onNewWave(); }, false);
    performAfterDelay(
        kFirstTurnDelay, [this] { startPlayerTurn(); }, false);
}

// Called at the start of a wave and again from beforeEnemyAttack. Drawn cards are cleared once
// dealt, so whichever call comes first hands them out and the other finds the list empty and does
// nothing.
void NewBattleLayer::dealCards() {
    CPokerManager* hand = getPokerManager();
    if (m_firstRound) {
        hand->dealHand(battle()->getOpeningHand());
        return;
    }
    const std::vector<std::string> drawn = battle()->getDrawnCards();
    if (drawn.empty()) {
        return;
    }
    // The chosen cards leave the hand before the new ones come in; in the other order the hand
    // would hold both for a while.
    hand->discardSelected();
    hand->addNewCards(drawn, static_cast<int>(drawn.size()));
    battle()->clearDrawnCards();
}

// The player's turn.

void NewBattleLayer::startPlayerTurn() {
    // From here on dealCards works with drawn cards instead of the opening hand, and
    // battleUIFadeIn makes each wave wait.
    m_firstRound = false;
    // Gives back the lock of startPlayback or of fromStartToFlushPoker. The alert on the next line
    // takes its own, so the turn is not yet open to the player when this method returns.
    releaseBusy();
    showNewRoundAlert();
    // Cards chosen before the kind-3 ones rise are the last turn's, which its reply left in the hand.
    getPokerManager()->announceChoice();
    getPokerManager()->selectCardsOfKind3();
    if (!m_buttonsLocked) {
        for (CommonUtils::ButtonNode* button : {m_exitButton, m_menuArrowButton}) {
            if (button) {
                button->setVisible(true);
            }
        }
    }
}

// The alert's figure is made once and reused. The turn itself opens in onNewRoundAlertEnded,
// reached through the end event or, when the figure is missing or will not play, by a direct call.
void NewBattleLayer::showNewRoundAlert() {
    if (!m_newRoundAlert) {
        m_newRoundAlert = SKAnimationSprite::create("ni_de_hui_hui_zi", "SKAnimationAtlas");
        if (m_newRoundAlert) {
            m_newRoundAlert->setPosition(kScreenCentre);
            getLayer(kInterfaceContainer)->addChild(m_newRoundAlert, kNewRoundAlertZ);
        }
    }
    // A second call while the alert is up takes no second lock, because only one release will
    // follow.
    if (m_newRoundAlertPlaying) {
        return;
    }
    m_newRoundAlertPlaying = true;
    raiseBusy();
    if (!m_newRoundAlert || !m_newRoundAlert->playAnimationNumber(1, false)) {
        // Without its alert the turn must still come to the player.
        gx::GxLog("battle: the new-turn alert cannot play");
        onNewRoundAlertEnded();
        return;
    }
    // Added anew for each play, unlike the hand banner's callbacks in addPokerSP, which are added
    // once when the figure is made.
    m_newRoundAlert->addAnimationEventCallback(
        NewSKBaseSprite::kEventEnd,
        [this](NewSKBaseSprite*) {
            performAfterDelay(
                kReportDelay, [this] { onNewRoundAlertEnded(); }, false);
        },
        false);
}

void NewBattleLayer::onNewRoundAlertEnded() {
    // The flag lets an end count once, so the lock is released exactly as often as
    // showNewRoundAlert took it.
    if (!m_newRoundAlertPlaying) {
        return;
    }
    m_newRoundAlertPlaying = false;
    releaseBusy();
    GameGuideManager::getInstance()->onNewRound();
    setState(kStatePlayerTurn);
}

void NewBattleLayer::attackWithHand(const std::string& indices) {
    CPokerManager* hand = getPokerManager();
    // The strategy's hand replaces whatever the player had chosen.
    hand->unselectAll();
    hand->selectByIndexList(indices);
    onAttackPressed();
}

// Playing the reply.

void NewBattleLayer::turnRead(const BattleTurn& turn) {
    // A turn without a played hand leaves the cards and their type alone. Otherwise this must run
    // before startPlayback, which reads the type back from the hand to find the level and the
    // banner.
    if (!turn.handPlayed) {
        return;
    }
    CPokerManager* cards = getPokerManager();
    cards->setTypeId(turn.handType);
    cards->collectUnusedCards(turn.playedCards);
}

// Opens the playback. The buttons hidden here come back in startPlayerTurn, and the lock taken
// here lasts until the next turn, the next wave's arrival or the defeat window; a victory does not
// release it.
void NewBattleLayer::startPlayback(bool friendAttack) {
    for (CommonUtils::ButtonNode* button : {m_exitButton, m_menuArrowButton}) {
        if (button) {
            button->setVisible(false);
        }
    }
    gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(NOTICE_ATTACK_BUTTON_DIM);
    raiseBusy();
    if (friendAttack) {
        // A friend's attack uses none of the player's cards, so it skips the strategy points and
        // the banner and goes straight to the player phase.
        m_playedCardCount = 0;
        m_handLevel = 1;
        handleSignal(SIGNAL_PLAYER_PHASE, {});
        return;
    }
    CPokerManager* hand = getPokerManager();
    // Counted now because beforeEnemyAttack later takes this number off each enemy's countdown.
    m_playedCardCount = static_cast<int>(hand->getSelectedList().size());
    hand->hideUnusedCards();
    m_handType = hand->getTypeId();
    m_handLevel = PokerSkillTable::getInstance()->getLevel(m_handType);
    // This call also carries the playback on: it sends SIGNAL_PLAYBACK_START itself or leaves that
    // to the banner's end, so nothing that must come before the phases may follow it.
    addPokerSP();
}

void NewBattleLayer::addPokerSP() {
    const int gain = battle()->getStrategyPointChange();
    // A gain outside 1 to kMaxStrategyPoints is ignored altogether. One inside is added and
    // capped: a gauge one point short of the maximum that gains 3 ends at the maximum.
    if (gain > 0 && gain <= NewBattleData::kMaxStrategyPoints) {
        battle()->setStrategyGauge(std::min(battle()->getStrategyGauge() + gain,
                                            static_cast<int>(NewBattleData::kMaxStrategyPoints)));
        if (m_strategyButton) {
            m_strategyButton->refreshWithHighlight();
        }
    }
    const std::string banner = PokerSkillTable::getInstance()->getAnimation(m_handType);
    // A hand with no banner of its own gets a sound instead and goes on at once, without the burst
    // and without the background fade of onHandBannerEnded.
    if (banner.empty()) {
        playSound("no_pair");
        handleSignal(SIGNAL_PLAYBACK_START, {});
        return;
    }
    if (!m_pokerTypeAnimation) {
        m_pokerTypeAnimation = SKAnimationSprite::create("pokerTypeAnimation", "pokerTypeAnimation");
        if (m_pokerTypeAnimation) {
            m_pokerTypeAnimation->setPosition(kScreenCentre);
            getLayer(kReactionContainer)->addChild(m_pokerTypeAnimation, kTopZ);
            // Both callbacks are added only when the figure is created. Adding them for every hand
            // would make the burst and the end report once more with each turn.
            m_pokerTypeAnimation->addAnimationEventCallback(
                NewSKBaseSprite::kEventGongji, [this](NewSKBaseSprite*) { playHandBurst(); }, true);
            m_pokerTypeAnimation->addAnimationEventCallback(
                NewSKBaseSprite::kEventEnd,
                [this](NewSKBaseSprite*) {
                    performAfterDelay(
                        kReportDelay, [this] { onHandBannerEnded(); }, false);
                },
                true);
        }
    }
    if (!m_pokerTypeAnimation || !m_pokerTypeAnimation->playAnimation(banner, false)) {
        // Without its banner the hand still bursts and the playback goes on.
        gx::GxLog("battle: the hand banner %s cannot play", banner.c_str());
        playHandBurst();
        onHandBannerEnded();
    }
}

void NewBattleLayer::onHandBannerEnded() {
    fadeBattleBackground(m_handLevel);
    handleSignal(SIGNAL_PLAYBACK_START, {});
}

// Each phase works as a loop of signals: a signal plays one entry of a list and hands its own name
// to influenceAction for the report, so the same case runs again until its lists are empty and the
// next signal goes out. Two influences before one attack thus pass through SIGNAL_PLAYER_PHASE
// three times before the attack starts.
void NewBattleLayer::handlePhaseSignal(BattleSignal signal) {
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
            // What the player's attacks left on the effect layer goes before the enemies begin.
            if (m_effectLayer) {
                m_effectLayer->removeAllChildrenWithCleanup(true);
            }
            performAfterDelay(
                kEnemyPhaseWait, [this] { beforeEnemyAttack(); }, false);
            break;
        // The influence lists run one phase behind their names: those of the player phase are
        // played here, ahead of the enemies' attacks, and those of the enemy phase under
        // SIGNAL_AFTER_PHASE.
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

void NewBattleLayer::beforeEnemyAttack() {
    // A second has passed since the timer was set. If the screen has left the playback meanwhile,
    // the chain of signals stops here.
    if (m_state != kStatePlayback) {
        return;
    }
    removeSkillName(m_skillNameOwner);
    // A friend's attack costs no bonus, moves no countdown and deals no cards.
    if (battle()->isPlayingFriendAttack()) {
        handleSignal(SIGNAL_ENEMY_PHASE, {});
        return;
    }
    bool changed = false;
    if (battle()->isScoreBattle() && battle()->getBonusPool() != 0) {
        reduceBonusPool();
        changed = true;
    }
    for (const auto& [position, unit] : m_units) {
        NewBattleUnitStateBar* bar = unit.getStateBar();
        // A visible bar stands for an enemy still in the fight; the army has no countdown to move.
        if (position == NewBattleData::kArmyPosition || !bar || !bar->isVisible()) {
            continue;
        }
        // Each played card takes one off: with three cards a countdown of 5 goes to 2, and one of
        // 2 stops at 0. This is worked out from the bar alone; afterAllAttack sets the model's
        // number later.
        bar->changeCountDown(std::max(bar->getShownCountdown() - m_playedCardCount, 0), true);
        changed = true;
    }
    // With no enemy bar showing and no bonus to reduce, the drawn cards are not dealt now. They
    // stay in the model until the next wave's dealCards.
    if (!changed) {
        handleSignal(SIGNAL_ENEMY_PHASE, {});
        return;
    }
    dealCards();
    performAfterDelay(
        kDealWait, [this] { handleSignal(SIGNAL_ENEMY_PHASE, {}); }, false);
}

// Brings the living enemies in line with their records after both sides have attacked: countdown,
// buff loops and mark. A countdown that already shows the right number is left as it is by
// changeCountDown.
void NewBattleLayer::afterAllAttack() {
    removeSkillName(m_skillNameOwner);
    bool changed = false;
    for (const auto& [position, unit] : m_units) {
        const BattleUnitInfo record = battle()->getUnit(position);
        if (position == NewBattleData::kArmyPosition || record.hp <= 0) {
            continue;
        }
        if (NewBattleUnitStateBar* bar = unit.getStateBar()) {
            bar->changeCountDown(record.countdown, true);
        }
        if (BattleSKPlayerSprite* sprite = unit.getSprite()) {
            sprite->showBuffLoops();
            if (record.actionMark > kStrongMark) {
                sprite->showStatusMark(record.actionMark);
            }
        }
        changed = true;
    }
    // With no enemy left alive there is nothing to look at, so the wait falls from 0.8 s to none.
    performAfterDelay(
        changed ? kAfterPhaseWait : 0.0f, [this] { handleSignal(SIGNAL_AFTER_PHASE, {}); }, false);
}

// Asks the model what follows. It is reached at the end of each playback and also from a wave's
// start, when createUnits finds the army down or no live enemy.
void NewBattleLayer::nextPhase() {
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

void NewBattleLayer::gotoNextRound() {
    float wait = 0.0f;
    // What is left in the pool of a score battle is transferred first, and half a second is given
    // for it to be seen.
    if (battle()->isScoreBattle() && battle()->getBonusPool() != 0) {
        transferBonus(battle()->getBonusPool());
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
            // The model moves on before the fade starts, because beginWave and createUnits later
            // ask it about the wave to come.
            battle()->advanceWave();
            battleUIFadeOut();
        },
        false);
}

void NewBattleLayer::battleUIFadeOut() {
    // Starts fully transparent and darkens over one second. The tag is how battleUIFadeIn finds
    // the layer again to lift it.
    gx::GxLayerColor* black = gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 0}, 960.0f, 640.0f);
    black->runAction(gx::GxFadeIn::create(kFadeTime));
    getLayer(kOverlayContainer)->addChild(black, 0, kFadeTag);
    if (BattleSKPlayerSprite* army = getUnit(NewBattleData::kArmyPosition).getSprite()) {
        army->moveTo(0, kArmyLeaves, 0, false);
        army->endAllBuffs(true);
    }
    // Both timers start together: the units go at 1.0 s and the new wave fades in at 1.3 s, which
    // leaves 0.3 s of black between them.
    performAfterDelay(
        kUnitsGone, [this] { removeUnits(); }, false);
    performAfterDelay(
        kWaveWait, [this] { battleUIFadeIn(); }, false);
}

void NewBattleLayer::removeUnits() {
    // Taken off with their actions, so no walk of the last wave reports into the next.
    for (const auto& [position, unit] : m_units) {
        if (BattleSKPlayerSprite* sprite = unit.getSprite()) {
            sprite->removeFromParentAndCleanup(true);
        }
        if (NewBattleUnitStateBar* bar = unit.getStateBar()) {
            bar->removeFromParentAndCleanup(true);
        }
    }
    m_units.clear();
    // The interface stays hidden through the next wave's entrance until fromStartToFlushPoker
    // shows it again.
    getLayer(kInterfaceContainer)->setVisible(false);
    loadBackground();
}

// Every enemy whose bar still shows drops its mark and buffs and walks off the stage. One second
// is allowed for that, none if nobody was left, and then the wave ends as if it had been won.
void NewBattleLayer::enemyFlee() {
    bool fled = false;
    for (const auto& [position, unit] : m_units) {
        NewBattleUnitStateBar* bar = unit.getStateBar();
        if (position == NewBattleData::kArmyPosition || !bar || !bar->isVisible()) {
            continue;
        }
        bar->hideBar();
        if (BattleSKPlayerSprite* sprite = unit.getSprite()) {
            sprite->removeStatusMark();
            sprite->endAllBuffs(true);
            sprite->moveTo(0, unitPosition(position, kOffStage, gx::GxPoint()), 0, false);
        }
        fled = true;
    }
    performAfterDelay(
        fled ? kFleeWait : 0.0f, [this] { gotoNextRound(); }, false);
}

// End of the battle.

void NewBattleLayer::showDefeat() {
    // Shared with showVictory: whichever verdict comes first stands, and the analytics and the
    // sound go out once.
    if (m_battleOver) {
        return;
    }
    m_battleOver = true;
    if (const BattleStageRecord* stage = battle()->getStageRecord()) {
        AnalyticsAgent::getInstance()->onMissionFailed(stage->getName());
    }
    CAudio::getInstance()->stopBackgroundMusic();
    playSound("battle_fail");
    gx::GxCallFunc* close = gx::GxCallFunc::create(this, gx::gxSelector(&NewBattleLayer::onExitConfirmed));
    if (gx::GxLayer* window = BattleOverlays::createDefeat(close)) {
        getLayer(kOverlayContainer)->addChild(window);
    }
    // The playback's lock is given back so that the window's own button can be used.
    releaseBusy();
    setState(kStateEnded);
}

void NewBattleLayer::showVictory() {
    if (m_battleOver) {
        return;
    }
    m_battleOver = true;
    const BattleStageRecord* stage = battle()->getStageRecord();
    if (stage) {
        AnalyticsAgent::getInstance()->onMissionCompleted(stage->getName());
    }
    CAudio::getInstance()->stopBackgroundMusic();
    playSound("battle_victory");
    // No window opens here. The screen waits, with the playback's lock still on, for the answer to
    // the request below: the score for a stage of the score type, otherwise the plain end, which
    // also serves when there is no stage record.
    setState(kStateWaiting);
    if (stage && stage->getBattleType() == kScoreBattleType) {
        battle()->requestBattleScore();
    } else {
        battle()->requestBattleEnd();
    }
}
