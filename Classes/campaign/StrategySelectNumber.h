#pragma once

#include <string>
#include <vector>

#include "Classes/campaign/PokerSelectWindow.h"

class SelectNumberCell;

// The target window of a strategy that works with a number (panel type 5): the player chooses hand cards
// and one of the numbers the strategy's value lists; the strategy's use goes out with the cards' positions
// in hand order and the number, and the strategy manager closes the window once the effect has played. A
// chosen number of 0 counts as none. Main thread only.
class StrategySelectNumber : public PokerSelectWindow {
public:
    static constexpr float kNumberRaise = 50.0f;

    static gx::GxLayer* create(gx::GxObject* arg, int touchPriority) {
        return make<StrategySelectNumber>(arg, touchPriority);
    }

    void initWithUI() override;
    gx::GxSize getPanelSize() const override { return gx::GxSize(573.0f, 401.0f); }
    void onConfirm() override;
    // The number cell of the text at its place in the row.
    void addNumber(int ordinal, const std::string& text);

    const std::vector<SelectNumberCell*>& getNumberCells() const { return m_numberCells; }
    int getChosenNumber() const { return m_chosenNumber; }

private:
    std::vector<SelectNumberCell*> m_numberCells;  // in the centre row
    int m_chosenNumber = 0;
};
