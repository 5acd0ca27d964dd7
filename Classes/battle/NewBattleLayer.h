#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/battle/AttackAction.h"
#include "Classes/battle/BattleSignal.h"
#include "Classes/battle/BattleUnit.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxGeometry.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxArray;
class GxCallFunc;
class GxLabelBMFont;
class GxSprite;
}  // namespace gx
class CButtonAttack;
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
class NewBattleLayer : public gx::GxLayer {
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
    virtual int getTargetPosition();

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
    // Builds the unit the battle model has at the position (BattleUnit) and lists it under its position,
    // in place of any listed there; answers the handle.
    BattleUnit placeUnit(int position);
    // Where a unit of the position stands for the kind of place, plus offset; offset alone for a position
    // or kind the table lacks. So far the table knows the off-stage points (kind 0), where units wait to
    // walk in.
    static gx::GxPoint unitPosition(int position, int kind, const gx::GxPoint& offset);

    // Leaves the battle: the model emptied, the machine idle with nothing pending, the main page coming.
    void exitBattle();

    // The retreat dialog's answers, taken only while it is up (state 5): cancel takes it down and gives the
    // turn back; confirm leaves the battle through the server. The defeat window closes with confirm too.
    void onExitCancelled();
    void onExitConfirmed();

    // Stand-ins of the battle's course until it is played, written down (StandInCalls): the reply's
    // playback, the verdict after a turn.
    void startPlayback(bool friendAttack);
    void nextPhase();
    // The listed hand cards (indices joined by ",") attack at once as the turn: written down until the
    // battle's turn is played.
    void attackWithHand(const std::string& indices);

private:
    struct DelayedCall {
        int id = 0;
        float start = 0.0f;
        float delay = 0.0f;
        std::function<void()> fn;
        bool repeat = false;
    };

    NewBattleLayer() = default;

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

    // Stand-ins of the wave's course, written down: the start of the wave on entering (the stage's first
    // conversation, then the entry's lock let go), one unit's arrival, all units arrived.
    void battleUIFadeIn();
    void unitArrived(int position);
    void onUnitsArrived();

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
};
