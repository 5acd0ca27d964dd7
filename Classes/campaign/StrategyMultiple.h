#pragma once

#include "Classes/campaign/PokerSelectWindow.h"

// The target window of a strategy that takes some of the cards the server offers (panel type 3): it asks
// for the offer on opening (a reply of another strategy type than 34 offers nothing), the player chooses up
// to the strategy's maximum of the offered cards, and the choice goes out as "user/end_wait"; the hand
// cards it changes turn over and the window closes. The hand is not chosen from. Main thread only.
class StrategyMultiple : public PokerSelectWindow {
public:
    static constexpr int kOfferType = 34;
    static constexpr float kOfferRaise = 78.0f;

    static gx::GxLayer* create(gx::GxObject* arg, int touchPriority) {
        return make<StrategyMultiple>(arg, touchPriority);
    }

    void initWithUI() override;
    gx::GxSize getPanelSize() const override { return gx::GxSize(763.01f, 413.99f); }
    void onConfirm() override;

protected:
    int wantedOfferType() const override { return kOfferType; }
    bool onOfferTouched(int ordinal, CPokerView* view) override;
};
