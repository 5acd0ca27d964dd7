#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/battle/AttackAction.h"
#include "Classes/battle/BattleSignal.h"
#include "engine/base/GxObject.h"

class BattleControlsView;
class BattleFieldView;
class BattleTranscript;
class NewBattleData;
struct BattleHit;
struct BattleUnitAttackInfluence;

// Where the playback's requests go: the battle model's exchange with the server in the game.
class BattleRequests {
public:
    virtual ~BattleRequests() = default;
    virtual void requestAttack(const std::map<std::string, std::string>& params) = 0;
    virtual void requestExit() = 0;
    virtual void requestBattleScore() = 0;
    virtual void requestBattleEnd() = 0;
};

// The battle's signal machine: what happens, in which order and when, from a wave's start to the battle's
// end. It keeps the state, the counters, the attacks in flight and the battle's own clock, reads the
// battle model, and tells the field (BattleFieldView) and the controls (BattleControlsView) what to show;
// what they show reports back through signals and the functions they are given. It holds no node, so it
// runs on a scheduler alone. The battle screen composes it and is its public face.
//
// Signals carry a payload whose element 0, when present, is a GxInteger (an attack key, a reply type or a
// position) and element 1 the figure that sent it. Main thread only.
class BattlePlayback : public gx::GxObject {
public:
    // The states of the signal machine.
    static constexpr int kStateIdle = 0;
    static constexpr int kStateUnitsEntering = 1;
    static constexpr int kStatePlayerTurn = 2;
    static constexpr int kStateWaiting = 3;
    static constexpr int kStatePlayback = 4;
    static constexpr int kStateEnded = 5;
    // How long a step of an attack waits for the figure that should report it; then it goes on, logged.
    static constexpr float kStepTimeout = 5.0f;

    // The views outlive the playback; requests null: the battle model's.
    BattlePlayback(BattleFieldView* field, BattleControlsView* controls, BattleRequests* requests = nullptr);
    ~BattlePlayback() override;
    BattlePlayback(const BattlePlayback&) = delete;
    BattlePlayback& operator=(const BattlePlayback&) = delete;

    // The battle's clock. Runs fn once more than delay seconds of the clock have passed (again every delay
    // since its last run when repeat is set), or at once, answering 0, for a delay below 0.01 s. Answers
    // the call's id; ids are never handed out twice.
    int performAfterDelay(float delay, std::function<void()> fn, bool repeat);
    // Takes a pending call away; nothing for an id that is not pending.
    void cancelDelayed(int id);
    // The clock moves by dt only while calls wait; the calls that are due run, in the order of their ids.
    void update(float dt) override;
    float getClock() const { return m_clock; }

    // The attacks, counters and calls dropped and the clock set back, as a battle is entered or left.
    void emptyMaps();
    // The screen has entered the stage: the wave begins when a battle is loaded; otherwise the touch lock
    // taken for it goes.
    void enterBattle();
    // The screen has left the stage: an alert that was playing is over.
    void leaveStage() { m_newRoundAlertPlaying = false; }

    // Feeds the machine, which runs the step at once. Nothing happens before a battle is loaded, or for a
    // signal the state does not expect.
    void handleSignal(BattleSignal signal, std::vector<gx::GxObject*> payload);
    int getState() const { return m_state; }
    // Changes the state and empties the counters.
    void setState(int state);
    // The counters; a missing key reads 0 (and is then kept).
    int getCounter(int key);
    void setCounter(int key, int value);
    // The attack in flight under the key, or a shared empty one (no figure, empty lists, numbers 0).
    const AttackAction& getAction(int attackKey) const;
    bool hasAction(int attackKey) const { return m_actions.count(attackKey) != 0; }
    // Given every signal the machine takes, before it acts; the recorder outlives its use here.
    void setRecorder(BattleTranscript* recorder) { m_recorder = recorder; }
    void setSignalWatcher(std::function<void(BattleSignal, const std::vector<gx::GxObject*>&)> watcher);

    // The enemy the player's attacks go to: the one chosen (1 until a choice), or, when it is no longer
    // standing, a living enemy instead, a taunting one first, else the first of 1, 0 and 2 alive.
    int getTargetPosition();

    // The player's buttons, under the touch lock; a strategy's hand becomes the choice and attacks.
    void onAttackPressed();
    void onExitPressed();
    void attackWithHand(const std::string& indices);
    // The retreat dialog's answers, taken only while it is up (state 5).
    void onExitCancelled();
    void onExitConfirmed();
    // Leaves the battle: the model emptied, the machine idle with nothing pending, the main page coming.
    void exitBattle();
    // The model's word: the turn is the player's again (its choice dropped when asked), or a leave the
    // server refused gives back the turn that waited on it; a friend's attack plays as the turn.
    void turnGivenBack();
    void leaveGivenUp();
    void friendAttackRead();

    // The battle's course (BattlePlaybackCourse.cpp).
    void battleUIFadeIn();
    void enterUnits();
    void battleUIFadeOut();
    void startPlayback(bool friendAttack);
    void nextPhase();
    bool isFirstRound() const { return m_firstRound; }
    bool isNewRoundAlertPlaying() const { return m_newRoundAlertPlaying; }
    int getHandType() const { return m_handType; }
    // The thrown hand's level (PokerSkillTable) and how many cards it has; the turn sets them.
    int getHandLevel() const { return m_handLevel; }
    void setHandLevel(int level) { m_handLevel = level; }
    int getPlayedCardCount() const { return m_playedCardCount; }
    void setPlayedCardCount(int count) { m_playedCardCount = count; }

    // The turn's attacks (BattlePlaybackAttacks.cpp): the next of the player, of the enemies, or of the
    // side of actorKind (1 the player's), when one waits; nothing once the army is down.
    void startNextPlayerAttack();
    void startNextEnemyAttack();
    void startNextAttack(int actorKind);
    // An effect between attacks or their steps, applied at once; after its kind's delay the signal goes
    // again with the key (with no payload for key 0).
    void influenceAction(const BattleUnitAttackInfluence& influence, BattleSignal signal, int attackKey);
    static float influenceDelay(int kind);

private:
    struct DelayedCall {
        int id = 0;
        float start = 0.0f;
        float delay = 0.0f;
        std::function<void()> fn;
        bool repeat = false;
    };
    struct StepWait {
        BattleSignal signal = SIGNAL_ATTACKER_HOME;
        int timerId = 0;
    };

    static NewBattleData* battle();
    // fn, unless the playback has gone by the time it is called.
    std::function<void()> guarded(std::function<void()> fn);
    void signalLater(BattleSignal signal, int attackKey);

    void record(BattleSignal signal, const std::vector<gx::GxObject*>& payload);
    void handleIdle(BattleSignal signal, const std::vector<gx::GxObject*>& payload);
    void handleUnitsEntering(BattleSignal signal, const std::vector<gx::GxObject*>& payload);
    void handlePlayerTurn(BattleSignal signal, const std::vector<gx::GxObject*>& payload);
    void handleWaiting(BattleSignal signal, const std::vector<gx::GxObject*>& payload);
    void handlePlayback(BattleSignal signal, const std::vector<gx::GxObject*>& payload);
    void sendTurn();
    void openRetreatDialog();

    // The steps of one attack.
    // Keeps the attack under its key and begins it.
    void storeAction(AttackAction action);
    void beginAttack(int attackKey);
    void sendPoker(int attackKey);
    void playFriendAttack(int attackKey);
    void beginAttackerMove(int attackKey);
    void attackerMove(int attackKey);
    void attackerStrike(int attackKey);
    void attackerEffect(int attackKey);
    void castAreaEffect(int attackKey, int effectId);
    void unitReact(int attackKey);
    void reactToHit(int attackKey, const BattleHit& hit);
    void onTargetDone(int attackKey);
    void onUnitDead(int attackKey, gx::GxObject* dead);
    void attackerFinish(int attackKey);
    void walkHome(int attackKey);
    void attackerHome(int attackKey);
    void checkAttackCounter(int attackKey);
    void countDownAttacks(int actorKind);
    void handleAttackSignal(BattleSignal signal, int attackKey, const std::vector<gx::GxObject*>& payload);
    float applyInfluence(const BattleUnitAttackInfluence& influence);
    void dealEffectCards(int count, float& delay);
    void markCardBonus(const std::string& value);
    // The attack waits for the signal from a figure: after the bound (kStepTimeout, plus extra) it is
    // handed on as if it had come. expectStep replaces the attack's earlier wait; takeStep answers whether
    // the attack waited for that signal, and ends the wait.
    void expectStep(int attackKey, BattleSignal signal, float extra = 0.0f);
    bool takeStep(int attackKey, BattleSignal signal);
    void onStepTimeout(int attackKey);
    void dropAttacks();

    // The course of waves and turns.
    void beginWave();
    void createUnits();
    void onUnitsArrived();
    void fromStartToFlushPoker();
    void dealCards();
    void startPlayerTurn();
    void showNewRoundAlert();
    void onNewRoundAlertEnded();
    void addPokerSP();
    void onHandBannerEnded();
    void handlePhaseSignal(BattleSignal signal);
    void beforeEnemyAttack();
    void afterAllAttack();
    void gotoNextRound();
    void removeUnits();
    void enemyFlee();
    void showDefeat();
    void showVictory();

    BattleFieldView* m_field;
    BattleControlsView* m_controls;
    BattleRequests* m_requests;
    std::unique_ptr<BattleRequests> m_modelRequests;
    // Shared with the functions handed to the views, which run only while it is set.
    std::shared_ptr<BattlePlayback*> m_alive;

    int m_state = kStateIdle;
    int m_targetPosition = 1;
    int m_lastTimerId = 0;
    float m_clock = 0.0f;
    std::map<int, int> m_counters;
    std::map<int, AttackAction> m_actions;
    std::map<int, DelayedCall> m_timers;
    std::map<int, StepWait> m_stepWaits;
    // The army has fallen this playback: one defeat, then nothing more.
    bool m_armyDown = false;
    bool m_firstRound = false;
    bool m_newRoundAlertPlaying = false;
    // A wave without a live enemy gives its verdict once the units walking in have arrived.
    bool m_verdictOnArrival = false;
    // The battle's end window is open (or asked for): no second one.
    bool m_battleOver = false;
    int m_handType = -1;
    int m_handLevel = 0;
    int m_playedCardCount = 0;
    std::function<void(BattleSignal, const std::vector<gx::GxObject*>&)> m_signalWatcher;
    BattleTranscript* m_recorder = nullptr;
};
