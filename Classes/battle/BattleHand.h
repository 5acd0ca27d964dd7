#pragma once

#include <string>

namespace gx {
class GxFiniteTimeAction;
}

// What the strategies do to the battle hand, without its card nodes: cards replaced by new ones under the
// turns that cover the swap, numbers changed under a flash, the hand type fixed. The effects are timed by
// their caller, which runs the actions answered here. Positions count along the row from 0; indices are
// the cards' own. Main thread only.
class BattleHand {
public:
    virtual ~BattleHand() = default;

    // How many of the row's positions a replacement may name: its cards, a full row at most.
    virtual int rowSize() const = 0;
    // The card at the row position gets its replacement, made from the card text with the card's index:
    // it waits hidden under its gold frame in the card's slot and joins the row after the others. False
    // when none can be made (the card is off the table, or the text makes no card).
    virtual bool prepareReplacement(int position, const std::string& text) = 0;
    // All the prepared replacements' turns together: the old cards turning over to their gold frames, or
    // the new ones turning face up; null when none is prepared.
    virtual gx::GxFiniteTimeAction* turnReplacedCards(bool newCards) = 0;
    // The prepared new cards show, the old ones leave the table, the row is numbered again and its kind-3
    // cards are chosen.
    virtual void swapReplacedCards() = 0;
    // The card of the index flashes its number with the sound of the change; answers the wait followed by
    // the call, aimed at the card, or null (no flash) when the row has no such card.
    virtual gx::GxFiniteTimeAction* flashNumber(int index, float wait, gx::GxFiniteTimeAction* then) = 0;
    // The card of the index shows the number (none: nothing), then the kind-3 cards are chosen.
    virtual void changeNumber(int index, int number) = 0;
    // The chosen cards count as that hand type.
    virtual void setTypeId(int typeId) = 0;
};
