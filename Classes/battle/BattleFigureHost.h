#pragma once

#include <functional>
#include <vector>

#include "Classes/battle/BattleSignal.h"

namespace gx {
class GxNode;
class GxObject;
}  // namespace gx

// What a battle figure, its buff visuals and its state bar are given by the field that places them: the
// battle's clock, the way back to the playback, the containers they draw into beside themselves and the
// hand their card marks seal. They keep no screen of their own, so a test's bare field drives them as the
// battle does. The host outlives every figure it is given to.
class BattleFigureHost {
public:
    // The containers of the field a figure's effects, tips and numbers go to.
    enum class Layer { kGroundHits, kUnits, kReactions, kOverlay };

    virtual ~BattleFigureHost() = default;

    // Runs fn once more than delay seconds of the battle's clock have passed (at once below 0.01 s); the
    // battle leaving the stage drops it.
    virtual void later(float delay, std::function<void()> fn) = 0;
    // A step done, or the player's choice, for the playback (payload as BattleSignal describes).
    virtual void report(BattleSignal signal, std::vector<gx::GxObject*> payload) = 0;
    virtual gx::GxNode* layer(Layer layer) = 0;
    // The countdown icon of the bar of the unit listed at the position, or null.
    virtual gx::GxNode* stateBarIconAt(int position) = 0;
    // A card mark's value seals the hand's cards of that kind while it lasts.
    virtual void sealHand(int value) = 0;
    virtual void unsealHand(int value) = 0;
};
