#pragma once

#include <functional>
#include <map>
#include <vector>

#include "Classes/battle/BattleSignal.h"
#include "engine/nodes/GxLayer.h"

class CPokerManager;

// The battle screen, which the battle page shows on every entry. A stand-in until the screen is built: it
// holds the hand's manager, its eight containers and a timer of delayed calls on its own clock; of its
// state machine it only writes down what it is told (StandInCalls) and switches to the battle page when a
// battle has been created or resumed.
//
// The containers are plain nodes tagged 0 to 7, drawn in that order: 1 the background, 2 the ground hits
// of thrown cards, 3 the units, 4 what goes above them (buff reactions, state bars, banners), 5 the battle
// interface, 6 overlays, 7 the retreat dialog. Leaving the stage empties them and drops the pending calls.
class NewBattleLayer : public gx::GxLayer {
public:
    static constexpr int kContainerCount = 8;
    static constexpr int kGroundHitContainer = 2;
    static constexpr int kReactionContainer = 4;
    static constexpr int kInterfaceContainer = 5;
    static constexpr int kOverlayContainer = 6;

    // Made on first use.
    static NewBattleLayer* getInstance();
    // Tests start each case from a fresh screen; the game keeps its one for the whole run.
    static void destroyInstance();

    ~NewBattleLayer() override;

    bool init() override;
    // Entering also opens the stage's conversation before its first wave, when it has one.
    void onEnter() override;
    void onExit() override;
    // Runs the delayed calls that are due.
    void update(float dt) override;

    // The hand of cards, made on first use and kept with the screen; never null.
    CPokerManager* getPokerManager();

    // Runs fn once more than delay seconds of the screen's own clock have passed (again every delay when
    // repeat is set), or at once, answering 0, for a delay below 0.01 s. The clock moves only while calls
    // wait and the screen is on the stage. Answers the call's id.
    int performAfterDelay(float delay, std::function<void()> fn, bool repeat);

    // Stand-ins of the state machine, written down: a reply of a created or resumed battle (type 17) while a
    // battle is loaded switches to the battle page.
    void handleSignal(BattleSignal signal, std::vector<gx::GxObject*> payload);
    void setState(int state);
    void startPlayback(bool friendAttack);
    // Lets go of one reason to hold the player's touches.
    void releaseBusy();
    // Leaves the battle: the model is emptied and the main page comes (also written down).
    void exitBattle();

private:
    struct DelayedCall {
        float start = 0.0f;
        float delay = 0.0f;
        std::function<void()> fn;
        bool repeat = false;
    };

    CPokerManager* m_pokerManager = nullptr;
    float m_clock = 0.0f;
    int m_lastTimerId = 0;
    std::map<int, DelayedCall> m_timers;
};
