#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Classes/battle/AttackAction.h"
#include "Classes/battle/BattleControls.h"
#include "Classes/battle/BattleDataListener.h"
#include "Classes/battle/BattleField.h"
#include "Classes/battle/BattlePlayback.h"
#include "Classes/battle/BattleScreenAccess.h"
#include "Classes/battle/BattleSignal.h"
#include "Classes/battle/BattleUnit.h"
#include "engine/base/GxGeometry.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxArray;
class GxSprite;
}  // namespace gx
class BattleTranscript;
class NewBattleData;

// The battle screen: one layer for the whole run, which the battle page adds on every entry. What happens
// on it is decided by the battle's playback (BattlePlayback), which the screen composes and feeds with the
// parsed server replies, the unit figures, its buttons and its frames; the field (BattleField) shows the
// units, the controls (BattleControls) the hand, the buttons, panels and banners. handleSignal, the battle's
// clock (performAfterDelay) and the touch lock that keeps the player's fingers off while something plays
// (busyCount) are its public face.
//
// The containers are nodes tagged 0 to 7, drawn in that order: 1 the background, 2 the ground hits of
// thrown cards, 3 the units (the field itself), 4 what goes above them (buff reactions, state bars, banners),
// 5 the battle interface (the controls themselves), 6 overlays, 7 the retreat dialog. Leaving the stage
// empties them and drops the pending calls.
//
// Main thread only.
class NewBattleLayer : public gx::GxLayer, public BattleDataListener, public BattleScreenAccess {
public:
    static constexpr int kContainerCount = 8;
    static constexpr int kBackgroundContainer = 1;
    static constexpr int kGroundHitContainer = 2;
    static constexpr int kUnitContainer = 3;
    static constexpr int kReactionContainer = 4;
    static constexpr int kInterfaceContainer = 5;
    static constexpr int kOverlayContainer = 6;
    static constexpr int kDialogContainer = 7;
    // Asked before every battle control and every window.
    static constexpr int kTouchPriority = INT_MIN + 3;
    static constexpr int kRetreatDialogTag = BattleControls::kRetreatDialogTag;
    static constexpr int kRetreatDialogPriority = BattleControls::kRetreatDialogPriority;

    // The states of the signal machine.
    static constexpr int kStateIdle = BattlePlayback::kStateIdle;
    static constexpr int kStateUnitsEntering = BattlePlayback::kStateUnitsEntering;
    static constexpr int kStatePlayerTurn = BattlePlayback::kStatePlayerTurn;
    static constexpr int kStateWaiting = BattlePlayback::kStateWaiting;
    static constexpr int kStatePlayback = BattlePlayback::kStatePlayback;
    static constexpr int kStateEnded = BattlePlayback::kStateEnded;

    // Made, and initialised, on first use.
    static NewBattleLayer* getInstance();
    // Tests start each case from a fresh screen; the game keeps its one for the whole run.
    static void destroyInstance();

    // The reasons to hold the player's touches; never below 0. Process-wide, as the screen is.
    static int getBusyCount();
    static void raiseBusy();
    // Lets go of one reason; a release with none held is logged and changes nothing.
    void releaseBusy();

    ~NewBattleLayer() override;

    // Builds the containers once; later calls answer true at once.
    bool init() override;
    // Entering starts a battle: the lock held (a count an earlier battle left behind is dropped), the maps
    // empty, card details off in the scripted first battle, the stage's conversation
    // readied and the wave begun.
    void onEnter() override;
    // Leaving empties the containers, drops the pending calls and the hand, and gives the lock back.
    void onExit() override;
    // Runs the delayed calls that are due.
    void update(float dt) override;

    // Swallows every touch while busyCount is above 0, and no other.
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override {}
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override {}
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override {}

    // The enemy the player's attacks go to: the one chosen (1 until a choice), or, when it is no longer
    // standing, a living enemy instead, a taunting one first, else the first of 1, 0 and 2 alive.
    int getTargetPosition() override { return m_playback->getTargetPosition(); }

    // Runs as the screen enters the stage, which then deals the first battle's hand and shows container 5,
    // hidden until then. The wave's background in container 1; in container 5 the hand's card table, new,
    // at z 1, and at z 2 a new strategy button at (890, 95) at opacity 0 (the first deal fades it in)
    // showing the battle's strategy points, the multiplier panel, the play-cards button, the retreat
    // button behind its arrow and, in a score battle, the score panel; they replace those of an earlier
    // entry. The hand's thrown cards hit the ground in container 2. The scripted first battle has no retreat
    // (lockButtons).
    void initBattleUI();
    // The screen's controls, its container 5.
    BattleControls* getControls() const { return m_controls; }
    // The button of the last initBattleUI while the screen is on the stage, else null.
    StrategyButton* getStrategyButton() const { return m_controls->getStrategyButton(); }
    CLayerPokerTable* getPokerTable() const { return m_controls->getPokerTable(); }

    static constexpr int kTopZ = BattleControls::kTopZ;
    void lockButtons() { m_controls->lockButtons(); }
    // The wave's background in container 1 and the speed lines over it (BattleField).
    void loadBackground() { m_field->loadBackground(); }
    void fadeBattleBackground(int level) { m_field->fadeBattleBackground(level); }
    // The controls' own (BattleControls.h), reached through the screen.
    void playHandBurst() { m_controls->playHandBurst(); }
    gx::GxSprite* createFrameAnimation(const std::string& prefix, int frameCount, unsigned int loops,
                                       gx::GxCallFunc* endCall, const std::string& separator) {
        return m_controls->createFrameAnimation(prefix, frameCount, loops, endCall, separator);
    }
    using ScoreField = BattleControls::ScoreField;
    static constexpr ScoreField kKillScore = BattleControls::kKillScore;
    static constexpr ScoreField kBonusScore = BattleControls::kBonusScore;
    static constexpr ScoreField kBonusPool = BattleControls::kBonusPool;
    void updateScoreLabel(gx::GxLabelBMFont* label, ScoreField field, int delta, float duration) {
        m_controls->updateScoreLabel(label, field, delta, duration);
    }
    void reduceBonusPool() { m_controls->reduceBonusPool(); }
    void transferBonus(int amount) { m_controls->transferBonus(amount); }
    void flyScore(const gx::GxPoint& point, int score) { m_controls->flyScore(point, score); }
    // The play-cards button's and the retreat button's calls into the signal machine, under the lock.
    void onAttackPressed() { m_playback->onAttackPressed(); }
    void onExitPressed() { m_playback->onExitPressed(); }

    CLayerBattleATK* getAttackPanel() const { return m_controls->getAttackPanel(); }
    CButtonAttack* getAttackButton() const { return m_controls->getAttackButton(); }
    CommonUtils::ButtonNode* getExitButton() const { return m_controls->getExitButton(); }
    CommonUtils::ButtonNode* getMenuArrowButton() const { return m_controls->getMenuArrowButton(); }
    gx::GxSprite* getBackground() const { return m_field->getBackground(); }
    gx::GxNode* getEffectLayer() const { return m_field->getEffectLayer(); }
    gx::GxNode* getScorePanel() const { return m_controls->getScorePanel(); }
    gx::GxLabelBMFont* getKillScoreLabel() const { return m_controls->getKillScoreLabel(); }
    gx::GxLabelBMFont* getBonusScoreLabel() const { return m_controls->getBonusScoreLabel(); }
    gx::GxLabelBMFont* getBonusPoolLabel() const { return m_controls->getBonusPoolLabel(); }
    gx::GxNode* getCardDetailPanel() const { return m_controls->getCardDetailPanel(); }
    int getDetailCardIndex() const { return m_controls->getDetailCardIndex(); }
    bool isArrowOpened() const { return m_controls->isArrowOpened(); }
    bool isArrowMoving() const { return m_controls->isArrowMoving(); }
    bool areButtonsLocked() const { return m_controls->areButtonsLocked(); }
    // The thrown hand's level (PokerSkillTable) and how many cards it has; the turn sets them.
    int getHandLevel() const { return m_playback->getHandLevel(); }
    void setHandLevel(int level) { m_playback->setHandLevel(level); }
    int getPlayedCardCount() const { return m_playback->getPlayedCardCount(); }
    void setPlayedCardCount(int count) { m_playback->setPlayedCardCount(count); }

    // The hand of cards, made on first use and kept until the screen leaves the stage; never null.
    CPokerManager* getPokerManager() { return m_controls->getPokerManager(); }
    BattleHand* getHand() override;
    // The container of the tag (0 to 7), or null for another tag.
    gx::GxNode* getLayer(int tag) const;
    // The battle's field, which the screen composes.
    BattleField* getField() const { return m_field; }
    // What the field gives the figures and bars it places: the battle's clock, its signals, the containers,
    // the hand's seals. Tests give it to figures they place by hand.
    BattleFigureHost* getFigureHost() const { return m_field; }

    // Runs fn once more than delay seconds of the screen's own clock have passed (again every delay since
    // its last run when repeat is set), or at once, answering 0, for a delay below 0.01 s. The clock moves
    // only while calls wait and the screen is on a running stage. Answers the call's id.
    int performAfterDelay(float delay, std::function<void()> fn, bool repeat) {
        return m_playback->performAfterDelay(delay, std::move(fn), repeat);
    }

    // Feeds the signal machine, which runs the step at once. Nothing happens before a battle is loaded, or
    // for a signal the state does not expect. payload: element 0 a GxInteger (an attack key, a reply type
    // or a position), element 1 the unit figure that sent it.
    void handleSignal(BattleSignal signal, std::vector<gx::GxObject*> payload);
    int getState() const { return m_playback->getState(); }
    // Changes the state and empties the counters.
    void setState(int state) { m_playback->setState(state); }
    // The battle's playback, which the screen composes.
    BattlePlayback* getPlayback() const { return m_playback; }

    // The signal machine's counters; a missing key reads 0 (and is then kept).
    int getCounter(int key) { return m_playback->getCounter(key); }
    void setCounter(int key, int value) { m_playback->setCounter(key, value); }
    // The attack in flight under the key, or a shared empty one (no figure, empty lists, numbers 0).
    const AttackAction& getAction(int attackKey) const { return m_playback->getAction(attackKey); }

    // The units of the wave and their places (BattleField).
    BattleUnit getUnit(int position) const { return m_field->getUnit(position); }
    BattleUnit placeUnit(int position) { return m_field->placeUnit(position); }
    static gx::GxPoint unitPosition(int position, int kind, const gx::GxPoint& offset) {
        return BattleField::unitPosition(position, kind, offset);
    }
    static constexpr float kArmyX = BattleField::kArmyX;
    static constexpr float kArmyY = BattleField::kArmyY;

    // The turn's attacks, played one by one (BattlePlaybackAttacks.cpp). Each is kept under its serial,
    // its key, from its start until its attacker is home; the signals of its steps carry the key. The
    // player's next attack: its general made for it, coming on when the thrown cards land (or after a
    // friend's flash). The enemies' next: the unit at its place, its buff visuals ended but the taunt's.
    // Nothing starts once the army is down.
    void startNextPlayerAttack() { m_playback->startNextPlayerAttack(); }
    void startNextEnemyAttack() { m_playback->startNextEnemyAttack(); }
    // The next attack of the player (actorKind 1) or of the enemies, when one waits.
    void startNextAttack(int actorKind) { m_playback->startNextAttack(actorKind); }
    // An effect between attacks or their steps, applied at once; after its kind's delay the signal goes
    // again with the key (with no payload for key 0). Values that are not what the kind reads do nothing.
    void influenceAction(const BattleUnitAttackInfluence& influence, BattleSignal signal, int attackKey) {
        m_playback->influenceAction(influence, signal, attackKey);
    }
    // Seconds the screen waits after an influence of the kind, before the next step.
    static float influenceDelay(int kind) { return BattlePlayback::influenceDelay(kind); }
    // The skill-name banner over the battle shows the name for the attack; only that attack takes it away.
    void addSkillName(const std::string& name, int attackKey) { m_controls->addSkillName(name, attackKey); }
    void removeSkillName(int attackKey) { m_controls->removeSkillName(attackKey); }
    SKAnimationSprite* getSkillNameBanner() const { return m_controls->getSkillNameBanner(); }
    gx::GxLabelTTF* getSkillNameLabel() const { return m_controls->getSkillNameLabel(); }
    int getSkillNameOwner() const { return m_controls->skillNameOwner(); }
    // How long a step of an attack waits for the figure that should report it; then it goes on, logged.
    static constexpr float kStepTimeout = BattlePlayback::kStepTimeout;
    // Whether an attack of the key is in flight.
    bool hasAction(int attackKey) const { return m_playback->hasAction(attackKey); }
    // The screen's own clock, in seconds.
    float getClock() const { return m_playback->getClock(); }
    // Takes a pending delayed call away; nothing for an id that is not pending.
    void cancelDelayed(int id) { m_playback->cancelDelayed(id); }
    // Given every signal the machine takes, before it acts, with the state and counters it finds; null (the
    // game's case) records nothing. The recorder outlives its use here.
    void setRecorder(BattleTranscript* recorder) { m_playback->setRecorder(recorder); }
    // Told of every signal the machine takes, before it acts: the tests' view of the playback.
    void setSignalWatcher(std::function<void(BattleSignal, const std::vector<gx::GxObject*>&)> watcher) {
        m_playback->setSignalWatcher(std::move(watcher));
    }

    // Leaves the battle: the model emptied, the machine idle with nothing pending, the main page coming.
    void exitBattle() override { m_playback->exitBattle(); }

    // What the windows over the battle ask of its hand (NewBattleLayerAccess.cpp), through the hand's
    // card manager: the choice as taps make it, the windows' highlights by slot, a card turned over.
    void unselectHand() override;
    void chooseKind3Cards() override;
    std::vector<HandCard> handCards() override;
    bool handCardInSlot(int slot, HandCard& card) override;
    void setHandCardHighlighted(int slot, bool highlighted) override;
    void clearHandHighlights() override;
    bool turnOverHandCard(const Poker& card) override;
    void showStrategyGauge(int points) override;

    // The retreat dialog's answers, taken only while it is up (state 5): cancel takes it down and gives the
    // turn back; confirm leaves the battle through the server. The defeat window closes with confirm too.
    void onExitCancelled() { m_playback->onExitCancelled(); }
    void onExitConfirmed() { m_playback->onExitConfirmed(); }

    // The battle's course (BattlePlaybackCourse.cpp). A wave: the black fade lifts; at once on entering,
    // 1.3 s later after an earlier wave, its music, the boss banner before the last wave, the units walking
    // in, the wave's conversation, the deal, the tutorial's wave hook at 2.5 s and the turn at 3.5 s. A
    // turn: the new-turn alert, at whose end the player has the screen (state 2). The turn's reply: the
    // hand's banner, then the player's phase, the enemies' and the aftermath, each working through its
    // influences first; then the verdict (nextPhase): the next turn, the next wave, the enemies' flight, a
    // defeat or a victory. The touch lock is held from the reply to the next turn, and through a wave's
    // arrival.
    //
    // The reply's playback: the buttons away and the lock held; a friend's attack goes straight to the
    // player's phase, a hand first shows its banner (or "no_pair").
    void startPlayback(bool friendAttack) { m_playback->startPlayback(friendAttack); }
    // What the battle model tells its listener (NewBattleLayer.cpp). A turn read: the hand takes the type
    // the server played and notes the chosen cards it left out. A reply read is SIGNAL_REPLY with its
    // type. A turn given back is the player's turn again (its choice dropped when asked); a leave given up
    // gives back the turn that waited on it. The model's delayed replies run on the screen's clock. A battle
    // left is exitBattle; a battle won opens the reward window over the battle, which lets the playback's
    // lock go as it closes. A friend's attack plays as the turn a moment after it is read.
    void turnRead(const BattleTurn& turn) override;
    void replyRead(int replyType) override;
    std::vector<std::pair<int, int>> chosenCards() override;
    void turnGivenBack(bool dropChoice) override;
    void leaveGivenUp() override;
    void runLater(float delay, std::function<void()> fn) override;
    void battleLeft() override;
    void battleWon(const std::string& reward) override;
    void friendAttackRead() override;
    // The model's verdict after a turn, or at a wave's start.
    void nextPhase() { m_playback->nextPhase(); }
    // The listed hand cards (indices joined by ",") become the choice and attack at once as the turn.
    void attackWithHand(const std::string& indices) override { m_playback->attackWithHand(indices); }
    // The units of the model walk onto the field (state 1).
    void enterUnits() { m_playback->enterUnits(); }
    // The black fade over the field, the wave's units gone, and the next wave after it (the model moved).
    void battleUIFadeOut() { m_playback->battleUIFadeOut(); }
    // Tags of the overlays the course puts in container 6.
    static constexpr int kFadeTag = BattleControls::kFadeTag;
    static constexpr int kNewRoundAlertZ = BattleControls::kNewRoundAlertZ;
    // The hand-type banner and the new-turn alert, once made (in containers 4 and 5).
    SKAnimationSprite* getPokerTypeAnimation() const { return m_controls->getPokerTypeAnimation(); }
    SKAnimationSprite* getNewRoundAlert() const { return m_controls->getNewRoundAlert(); }
    bool isNewRoundAlertPlaying() const { return m_playback->isNewRoundAlertPlaying(); }
    int getHandType() const { return m_playback->getHandType(); }
    bool isFirstRound() const { return m_playback->isFirstRound(); }

private:
    NewBattleLayer() = default;

    static NewBattleData* battle();

    BattlePlayback* m_playback = nullptr;  // retained
    BattleField* m_field = nullptr;        // container 3, held by m_layers
    bool m_initialized = false;
    BattleControls* m_controls = nullptr;  // container 5, held by m_layers
    gx::GxArray* m_layers = nullptr;       // retained
};
