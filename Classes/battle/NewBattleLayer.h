#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Classes/battle/AttackAction.h"
#include "Classes/battle/BattleDataListener.h"
#include "Classes/battle/BattleScreenAccess.h"
#include "Classes/battle/BattleSignal.h"
#include "Classes/battle/BattleUnit.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxGeometry.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxArray;
class GxCallFunc;
class GxLabelBMFont;
class GxLabelTTF;
class GxSprite;
}  // namespace gx
class BattleTranscript;
class CButtonAttack;
class SKAnimationSprite;
class CLayerBattleATK;
class CLayerPokerTable;
class CPoker;
class CPokerManager;
class NewBattleData;
class StrategyButton;

// The battle screen: one layer for the whole run, which the battle page adds on every entry. One state
// machine, handleSignal, drives everything that happens on it, fed by the parsed server replies, the unit
// figures, the screen's buttons and its own timer. It also keeps the battle's clock (performAfterDelay) and
// the touch lock that keeps the player's fingers off while something plays (busyCount).
//
// The containers are plain nodes tagged 0 to 7, drawn in that order: 1 the background, 2 the ground hits
// of thrown cards, 3 the units, 4 what goes above them (buff reactions, state bars, banners), 5 the battle
// interface, 6 overlays, 7 the retreat dialog. Leaving the stage empties them and drops the pending calls.
//
// Main thread only.
class NewBattleLayer : public gx::GxLayer, public BattleDataListener, public BattleScreenAccess {
public:
    static constexpr int kContainerCount = 8;
    static constexpr int kGroundHitContainer = 2;
    static constexpr int kUnitContainer = 3;
    static constexpr int kReactionContainer = 4;
    static constexpr int kInterfaceContainer = 5;
    static constexpr int kOverlayContainer = 6;
    static constexpr int kDialogContainer = 7;
    // Asked before every battle control and every window.
    static constexpr int kTouchPriority = INT_MIN + 3;
    static constexpr int kRetreatDialogTag = 346762;
    static constexpr int kRetreatDialogPriority = INT_MIN + 103;

    // The states of the signal machine.
    static constexpr int kStateIdle = 0;
    static constexpr int kStateUnitsEntering = 1;
    static constexpr int kStatePlayerTurn = 2;
    static constexpr int kStateWaiting = 3;
    static constexpr int kStatePlayback = 4;
    static constexpr int kStateEnded = 5;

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
    int getTargetPosition() override;

    // Runs as the screen enters the stage, which then deals the first battle's hand and shows container 5,
    // hidden until then. The wave's background in container 1; in container 5 the hand's card table, new,
    // at z 1, and at z 2 a new strategy button at (890, 95) at opacity 0 (the first deal fades it in)
    // showing the battle's strategy points, the multiplier panel, the play-cards button, the retreat
    // button behind its arrow and, in a score battle, the score panel; they replace those of an earlier
    // entry. The hand's thrown cards hit the ground in container 2. The scripted first battle has no retreat
    // (lockButtons).
    void initBattleUI();
    // The button of the last initBattleUI while the screen is on the stage, else null.
    StrategyButton* getStrategyButton() const { return m_strategyButton; }
    CLayerPokerTable* getPokerTable() const { return m_pokerTable; }

    // The decorations of the screen (NewBattleLayerDecorations.cpp).
    static constexpr int kTopZ = 2147483646;
    // The retreat button and its arrow hidden and deaf for the whole battle.
    void lockButtons();
    // The battleground's picture of the wave ("<battleground>_<wave mod 3 + 1>.png") at the screen's centre
    // in container 1, in place of the last one, with a new empty effect layer over it.
    void loadBackground();
    // The effect layer emptied, then the speed lines of a strong hand: for level 3 scrolling left without
    // end, for level 2 still; nothing for other levels.
    void fadeBattleBackground(int level);
    // The bursts of the thrown cards at the hand's level ("no_pair" alone below level 1); level 3 adds the
    // thunder and shakes the running scene, which ends back at (0, 0).
    void playHandBurst();
    // The frames prefix + separator + k + ".png" of the sheet prefix + ".plist", 0.04 s each, loops times,
    // then endCall, then the sprite leaves its parent; the caller places it. Without frame 0 there is no
    // sprite (null) and endCall runs at once, so whoever waits on it is not left waiting.
    gx::GxSprite* createFrameAnimation(const std::string& prefix, int frameCount, unsigned int loops,
                                       gx::GxCallFunc* endCall, const std::string& separator);
    // The score fields of the battle model behind the score panel's labels.
    enum ScoreField { kKillScore, kBonusScore, kBonusPool };
    // Counts the field by delta over duration seconds, never below 0 nor past the range of int, the label
    // following; a change while the label counts adds to the target it counts to.
    void updateScoreLabel(gx::GxLabelBMFont* label, ScoreField field, int delta, float duration);
    // The bonus pool less the cards played this turn, never below 0, with its pop.
    void reduceBonusPool();
    // The amount counted from the bonus pool over to the bonus score.
    void transferBonus(int amount);
    // A score flying up from the point and into the kill score.
    void flyScore(const gx::GxPoint& point, int score);
    // The detail panel of the hand's card of that index (a GxInteger); another press replaces it.
    void onPokerLongTouchIn(gx::GxObject* object);
    void onPokerLongTouchOut(gx::GxObject* object);
    // The play-cards button's and the retreat button's calls into the signal machine, under the lock.
    void onAttackPressed();
    void onExitPressed();

    CLayerBattleATK* getAttackPanel() const { return m_attackPanel; }
    CButtonAttack* getAttackButton() const { return m_attackButton; }
    CommonUtils::ButtonNode* getExitButton() const { return m_exitButton; }
    CommonUtils::ButtonNode* getMenuArrowButton() const { return m_menuArrowButton; }
    gx::GxSprite* getBackground() const { return m_background; }
    gx::GxNode* getEffectLayer() const { return m_effectLayer; }
    gx::GxNode* getScorePanel() const { return m_scorePanel; }
    gx::GxLabelBMFont* getKillScoreLabel() const { return m_killScoreLabel; }
    gx::GxLabelBMFont* getBonusScoreLabel() const { return m_bonusScoreLabel; }
    gx::GxLabelBMFont* getBonusPoolLabel() const { return m_bonusPoolLabel; }
    gx::GxNode* getCardDetailPanel() const { return m_cardDetailPanel; }
    int getDetailCardIndex() const { return m_detailCardIndex; }
    bool isArrowOpened() const { return m_arrowOpened; }
    bool isArrowMoving() const { return m_arrowMoving; }
    bool areButtonsLocked() const { return m_buttonsLocked; }
    // The thrown hand's level (PokerSkillTable) and how many cards it has; the turn sets them.
    int getHandLevel() const { return m_handLevel; }
    void setHandLevel(int level) { m_handLevel = level; }
    int getPlayedCardCount() const { return m_playedCardCount; }
    void setPlayedCardCount(int count) { m_playedCardCount = count; }

    // The hand of cards, made on first use and kept until the screen leaves the stage; never null.
    CPokerManager* getPokerManager();
    // The container of the tag (0 to 7), or null for another tag.
    gx::GxNode* getLayer(int tag) const;

    // Runs fn once more than delay seconds of the screen's own clock have passed (again every delay since
    // its last run when repeat is set), or at once, answering 0, for a delay below 0.01 s. The clock moves
    // only while calls wait and the screen is on a running stage. Answers the call's id.
    int performAfterDelay(float delay, std::function<void()> fn, bool repeat);

    // Feeds the signal machine, which runs the step at once. Nothing happens before a battle is loaded, or
    // for a signal the state does not expect. payload: element 0 a GxInteger (an attack key, a reply type
    // or a position), element 1 the unit figure that sent it.
    void handleSignal(BattleSignal signal, std::vector<gx::GxObject*> payload);
    int getState() const { return m_state; }
    // Changes the state and empties the counters.
    void setState(int state);

    // The signal machine's counters; a missing key reads 0 (and is then kept).
    int getCounter(int key);
    void setCounter(int key, int value);
    // The attack in flight under the key, or a shared empty one (no figure, empty lists, numbers 0).
    const AttackAction& getAction(int attackKey) const;

    // The handle listed under the position, or the empty one (position 9999, no figure, no bar).
    BattleUnit getUnit(int position) const;
    // Builds the unit the battle model has at the position and lists it under its position, in place of
    // any listed there; answers the handle: the figure at its off-stage point in the unit container, drawn
    // in front by how low its place is (the army behind all), the bar in the container above; no figure,
    // no bar (9999 is the empty handle).
    BattleUnit placeUnit(int position);
    // Where a unit of the position (0 to 2 the enemies, -1 to -3 the player's side) stands for the kind of
    // place, plus offset; offset alone for a position or kind the table lacks. Kinds: 0 off stage, where
    // units wait to walk in; 1 and 5 the standing point; 2 in front of the foe (an enemy before the army,
    // a general or the army before the enemy facing it); 3 before the foe's line; 4 the front centre of
    // its own side.
    static gx::GxPoint unitPosition(int position, int kind, const gx::GxPoint& offset);
    // Where the player's army stands; enemies walking at it measure from here.
    static constexpr float kArmyX = 93.0f;
    static constexpr float kArmyY = 280.0f;

    // The turn's attacks, played one by one (NewBattleLayerAttacks.cpp). Each is kept under its serial,
    // its key, from its start until its attacker is home; the signals of its steps carry the key. The
    // player's next attack: its general made for it, coming on when the thrown cards land (or after a
    // friend's flash). The enemies' next: the unit at its place, its buff visuals ended but the taunt's.
    // Nothing starts once the army is down.
    void startNextPlayerAttack();
    void startNextEnemyAttack();
    // The next attack of the player (actorKind 1) or of the enemies, when one waits.
    void startNextAttack(int actorKind);
    // An effect between attacks or their steps, applied at once; after its kind's delay the signal goes
    // again with the key (with no payload for key 0). Values that are not what the kind reads do nothing.
    void influenceAction(const BattleUnitAttackInfluence& influence, BattleSignal signal, int attackKey);
    // Seconds the screen waits after an influence of the kind, before the next step.
    static float influenceDelay(int kind);
    // The skill-name banner over the battle shows the name for the attack; only that attack takes it away.
    void addSkillName(const std::string& name, int attackKey);
    void removeSkillName(int attackKey);
    SKAnimationSprite* getSkillNameBanner() const { return m_skillNameBanner; }
    gx::GxLabelTTF* getSkillNameLabel() const { return m_skillNameLabel; }
    int getSkillNameOwner() const { return m_skillNameOwner; }
    // How long a step of an attack waits for the figure that should report it; then it goes on, logged.
    static constexpr float kStepTimeout = 5.0f;
    // Whether an attack of the key is in flight.
    bool hasAction(int attackKey) const { return m_actions.count(attackKey) != 0; }
    // The screen's own clock, in seconds.
    float getClock() const { return m_clock; }
    // Takes a pending delayed call away; nothing for an id that is not pending.
    void cancelDelayed(int id);
    // Given every signal the machine takes, before it acts, with the state and counters it finds; null (the
    // game's case) records nothing. The recorder outlives its use here.
    void setRecorder(BattleTranscript* recorder) { m_recorder = recorder; }
    // Told of every signal the machine takes, before it acts: the tests' view of the playback.
    void setSignalWatcher(std::function<void(BattleSignal, const std::vector<gx::GxObject*>&)> watcher) {
        m_signalWatcher = std::move(watcher);
    }

    // Leaves the battle: the model emptied, the machine idle with nothing pending, the main page coming.
    void exitBattle() override;

    // What the windows over the battle ask of its hand (NewBattleLayerAccess.cpp), through the hand's
    // card manager: the choice as taps make it, the windows' highlights by slot, a card turned over.
    void unselectHand() override;
    void chooseKind3Cards() override;
    std::vector<HandCard> handCards() override;
    bool handCardInSlot(int slot, HandCard& card) override;
    void setHandCardHighlighted(int slot, bool highlighted) override;
    void clearHandHighlights() override;
    bool turnOverHandCard(const Poker& card) override;

    // The retreat dialog's answers, taken only while it is up (state 5): cancel takes it down and gives the
    // turn back; confirm leaves the battle through the server. The defeat window closes with confirm too.
    void onExitCancelled();
    void onExitConfirmed();

    // The battle's course (NewBattleLayerCourse.cpp). A wave: the black fade lifts; at once on entering,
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
    void startPlayback(bool friendAttack);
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
    void nextPhase();
    // The listed hand cards (indices joined by ",") become the choice and attack at once as the turn.
    void attackWithHand(const std::string& indices);
    // The units of the model walk onto the field (state 1).
    void enterUnits();
    // The black fade over the field, the wave's units gone, and the next wave after it (the model moved).
    void battleUIFadeOut();
    // Tags of the overlays the course puts in container 6.
    static constexpr int kFadeTag = 1234321;
    static constexpr int kNewRoundAlertZ = 10000;
    // The hand-type banner and the new-turn alert, once made (in containers 4 and 5).
    SKAnimationSprite* getPokerTypeAnimation() const { return m_pokerTypeAnimation; }
    SKAnimationSprite* getNewRoundAlert() const { return m_newRoundAlert; }
    bool isNewRoundAlertPlaying() const { return m_newRoundAlertPlaying; }
    int getHandType() const { return m_handType; }
    bool isFirstRound() const { return m_firstRound; }

private:
    // The figure and bar of the model's unit at the position, in the containers (placeUnit).
    BattleUnit buildUnit(int position);

    struct DelayedCall {
        int id = 0;
        float start = 0.0f;
        float delay = 0.0f;
        std::function<void()> fn;
        bool repeat = false;
    };

    NewBattleLayer() = default;

    void record(BattleSignal signal, const std::vector<gx::GxObject*>& payload);
    void handleIdle(BattleSignal signal, const std::vector<gx::GxObject*>& payload);
    void handleUnitsEntering(BattleSignal signal, const std::vector<gx::GxObject*>& payload);
    void handlePlayerTurn(BattleSignal signal, const std::vector<gx::GxObject*>& payload);
    void handleWaiting(BattleSignal signal, const std::vector<gx::GxObject*>& payload);
    void handlePlayback(BattleSignal signal, const std::vector<gx::GxObject*>& payload);
    // The turn goes to the server with the wave, the chosen cards and the target.
    void sendTurn();
    void openRetreatDialog();
    // Empties the attack, timer and counter maps and sets the clock back.
    void emptyMaps();

    // The steps of one attack (NewBattleLayerAttacks.cpp).
    void storeAction(const BattleAttackRecord& record, BattleSKPlayerSprite* attacker);
    void beginAttack(int attackKey);
    void sendPoker(int attackKey);
    void playFriendAttack(int attackKey);
    void onFriendFlashDone(gx::GxObject* key);
    void beginAttackerMove(int attackKey);
    void attackerMove(int attackKey);
    void attackerStrike(int attackKey);
    void attackerEffect(int attackKey);
    void castAreaEffect(int attackKey, int effectId);
    void unitReact(int attackKey);
    struct Hit {
        int position = 0;
        int value = 0;
        int index = 0;
        int count = 0;
        bool killed = false;
        bool counterMark = false;
        int effectId = -1;
    };
    void reactToHit(int attackKey, const Hit& hit);
    void onTargetDone(int attackKey);
    void onUnitDead(int attackKey, BattleSKPlayerSprite* dead);
    void attackerFinish(int attackKey);
    void walkHome(int attackKey);
    void attackerHome(int attackKey);
    void checkAttackCounter(int attackKey);
    // One fewer attack in flight; at none, with the side's list empty, the side's phase is over.
    void countDownAttacks(int actorKind);
    // The state-4 handling of the attacks' signals.
    void handleAttackSignal(BattleSignal signal, int attackKey, const std::vector<gx::GxObject*>& payload);
    // Applies the influence and answers its delay.
    float applyInfluence(const BattleUnitAttackInfluence& influence);
    void dealEffectCards(int count, float& delay);
    void markCardBonus(const std::string& value);
    // The attack waits for the signal from a figure: after the bound (kStepTimeout, plus extra) it is
    // handed on as if it had come. expectStep replaces the attack's earlier wait; takeStep answers whether
    // the attack waited for that signal, and ends the wait.
    void expectStep(int attackKey, BattleSignal signal, float extra = 0.0f);
    bool takeStep(int attackKey, BattleSignal signal);
    void onStepTimeout(int attackKey);
    // The army fell: the attacks in flight end where they are.
    void dropAttacks();

    // The course of waves and turns (NewBattleLayerCourse.cpp).
    void battleUIFadeIn();
    void beginWave();
    void onBossBannerDone();
    void createUnits();
    void unitArrived(int position);
    void onUnitsArrived();
    void fromStartToFlushPoker();
    void dealCards();
    void startPlayerTurn();
    void showNewRoundAlert();
    void onNewRoundAlertEnded();
    void addPokerSP();
    void onHandBannerEnded();
    // The phase signals of the playback (state 4).
    void handlePhaseSignal(BattleSignal signal);
    void beforeEnemyAttack();
    void afterAllAttack();
    void gotoNextRound();
    void removeUnits();
    void enemyFlee();
    void showDefeat();
    void showVictory();

    static NewBattleData* battle();

    // Decorations.
    void buildRetreatButtons(gx::GxNode* interface);
    void buildScorePanel(gx::GxNode* interface);
    void onArrowPressed();
    void onArrowSlid();
    void startArrowBob();
    void flipArrowImages(bool flipped);
    void shakeScene();
    void addCardDetail(gx::GxNode* inner, const CPoker* card);
    // The decorations' pointers forgotten as the containers are emptied.
    void forgetDecorations();

    bool m_initialized = false;
    bool m_buttonsLocked = false;
    bool m_firstRound = false;
    // The card details were switched off for the scripted first battle, and go back on as it is left.
    bool m_cardDetailsHeld = false;
    int m_targetPosition = 1;
    int m_lastTimerId = 0;
    float m_clock = 0.0f;
    int m_state = kStateIdle;
    CPokerManager* m_pokerManager = nullptr;     // retained
    StrategyButton* m_strategyButton = nullptr;  // in container 5
    CLayerPokerTable* m_pokerTable = nullptr;    // in container 5
    // Decorations: the nodes live in the containers, the tickers in the score panel.
    gx::GxSprite* m_background = nullptr;
    gx::GxNode* m_effectLayer = nullptr;
    CLayerBattleATK* m_attackPanel = nullptr;
    CButtonAttack* m_attackButton = nullptr;
    CommonUtils::ButtonNode* m_exitButton = nullptr;
    CommonUtils::ButtonNode* m_menuArrowButton = nullptr;
    bool m_arrowOpened = false;
    bool m_arrowMoving = false;
    gx::GxNode* m_scorePanel = nullptr;
    gx::GxLabelBMFont* m_killScoreLabel = nullptr;
    gx::GxLabelBMFont* m_bonusScoreLabel = nullptr;
    gx::GxLabelBMFont* m_bonusPoolLabel = nullptr;
    struct ScoreTicker {
        gx::GxNode* node = nullptr;
        int64_t start = 0;
        int64_t target = 0;
        float elapsed = 0.0f;
    };
    std::map<gx::GxLabelBMFont*, ScoreTicker> m_scoreTickers;
    int m_detailCardIndex = -1;
    gx::GxNode* m_cardDetailPanel = nullptr;
    int m_handLevel = 0;
    int m_playedCardCount = 0;
    gx::GxArray* m_layers = nullptr;  // retained
    std::map<int, int> m_counters;
    std::map<int, AttackAction> m_actions;
    std::map<int, BattleUnit> m_units;
    std::map<int, DelayedCall> m_timers;
    // The skill-name banner, made on first use, in container 5.
    SKAnimationSprite* m_skillNameBanner = nullptr;
    gx::GxLabelTTF* m_skillNameLabel = nullptr;
    bool m_skillNameShowing = false;
    bool m_skillNameHiding = false;
    int m_skillNameOwner = 0;
    struct StepWait {
        BattleSignal signal = SIGNAL_ATTACKER_HOME;
        int timerId = 0;
    };
    std::map<int, StepWait> m_stepWaits;
    // The army has fallen this playback: one defeat, then nothing more.
    bool m_armyDown = false;
    int m_handType = -1;
    SKAnimationSprite* m_pokerTypeAnimation = nullptr;  // in container 4
    SKAnimationSprite* m_newRoundAlert = nullptr;       // in container 5
    bool m_newRoundAlertPlaying = false;
    // A wave without a live enemy gives its verdict once the units walking in have arrived.
    bool m_verdictOnArrival = false;
    // The battle's end window is open (or asked for): no second one.
    bool m_battleOver = false;
    std::function<void(BattleSignal, const std::vector<gx::GxObject*>&)> m_signalWatcher;
    BattleTranscript* m_recorder = nullptr;
};
