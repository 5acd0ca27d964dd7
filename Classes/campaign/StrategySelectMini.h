#pragma once

#include "Classes/campaign/PokerSelectWindow.h"

// The target window of a strategy that works on cards of the hand (panel type 2): the player chooses hand
// cards through the zones and confirms; the strategy's use goes out with their positions, and the
// strategy manager closes the window once the strategy's effect has played. A strategy of type 36 wants
// exactly its maximum of cards. Main thread only.
class StrategySelectMini : public PokerSelectWindow {
public:
    static gx::GxLayer* create(gx::GxObject* arg, int touchPriority) {
        return make<StrategySelectMini>(arg, touchPriority);
    }

    void initWithUI() override;
    gx::GxSize getPanelSize() const override { return gx::GxSize(573.0f, 248.0f); }
    void onConfirm() override;
};
