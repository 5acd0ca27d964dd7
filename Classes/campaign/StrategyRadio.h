#pragma once

#include "Classes/campaign/PokerSelectWindow.h"

// The target window of a strategy that exchanges one hand card for one of the cards the server offers
// (panel type 4): it asks for the offer on opening, the player chooses a hand card and an offered card,
// and the choice goes out as "user/end_wait"; the hand card turns over to its new face and the window
// closes. Main thread only.
class StrategyRadio : public PokerSelectWindow {
public:
    static constexpr float kOfferRaise = 78.0f;

    static gx::GxLayer* create(gx::GxObject* arg, int touchPriority) {
        return make<StrategyRadio>(arg, touchPriority);
    }

    void initWithUI() override;
    gx::GxSize getPanelSize() const override { return gx::GxSize(763.01f, 413.99f); }
    void onConfirm() override;

    int getChosenOffer() const { return m_chosenOffer; }

protected:
    bool onOfferTouched(int ordinal, CPokerView* view) override;

private:
    int m_chosenOffer = -1;
};
