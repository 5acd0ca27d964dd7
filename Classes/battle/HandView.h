#pragma once

#include <vector>

#include "engine/nodes/GxNode.h"

namespace gx {
class GxFiniteTimeAction;
}  // namespace gx
class CPoker;

// The node work of the battle hand: the card table's holder and background, the layer the ground hits land
// in, and the cards' walks, gatherings, shakes, turns and flights with their pictures. It decides nothing
// about the hand: CPokerManager tells it which card goes where and hands it the calls to make when a wait
// ends. A node of no size or picture, it lies on the card table it works while it has one.
//
// Calls that wait on the holder or a card hold this view, and the calls they were handed hold whom they
// call; resetTable stops them. Main thread only.
class HandView : public gx::GxNode {
public:
    // Made with the one reference its maker holds (not autoreleased); null when the node cannot be made.
    static HandView* create();
    ~HandView() override;

    // A new battle's card holder (which owns the cards on the table) and background, both held; the view
    // joins the holder's parent, the table.
    void setTable(gx::GxNode* cardHolder, gx::GxNode* background);
    // Stops every call waiting on the holder and its cards, lets go of both and leaves the table.
    void resetTable();
    gx::GxNode* getCardHolder() const { return m_cardHolder; }
    // The node the ground hits land in (held).
    void setEffectLayer(gx::GxNode* layer);

    // Runs the call after the wait on the card holder; false when there is none.
    bool after(float wait, gx::GxFiniteTimeAction* call);
    // Runs the call after the wait on the running scene; false when none runs.
    bool afterOnScene(float wait, gx::GxFiniteTimeAction* call);

    // A new card waits left of the row, at slot -1.
    void waitLeftOfRow(CPoker* card);
    // The table's background and the current strategy button fade in over 0.5 s.
    void fadeIn();
    // Cards not on the table yet join the holder, which takes over their maker's reference.
    void putOnTable(const std::vector<CPoker*>& cards);
    // Each card walks to its slot after (6 - slot) x 0.05 s, so those bound right start first.
    void walkToSlots(const std::vector<CPoker*>& cards);
    // Each card gathers under its gold frame in the middle of the row and walks back to its slot.
    void gatherAndReturn(const std::vector<CPoker*>& cards);
    // The cards' faces lose their selection frames.
    void clearHighlights(const std::vector<CPoker*>& cards);
    // The card shakes, shatters ("card_posui") and hides.
    void shake(CPoker* card);
    // The card rises and hides as a light flies from it to the target (world coordinates) by the level of
    // the turn's hand type; the arrival call runs just before levels 3 and 2 hit the ground.
    void fly(CPoker* card, const gx::GxPoint& target, int level, gx::GxFiniteTimeAction* arrival);
    // The replacement waits hidden under its gold frame where the old card lies, in its slot, beside it.
    void coverReplacement(CPoker* old, CPoker* replacement);
    // The cards' half turns together, 0.1 s edge-on and 0.1 s back: old cards turn over to show their gold
    // frames, new ones (faceUp) turn face up from under theirs. Null for no card.
    gx::GxFiniteTimeAction* turnOver(const std::vector<CPoker*>& cards, bool faceUp);
    // The number's flash on the card; answers the wait followed by the call, aimed at the card.
    gx::GxFiniteTimeAction* flashNumber(CPoker* card, float wait, gx::GxFiniteTimeAction* then);

private:
    HandView() = default;
    void returnToSlot(gx::GxNode* node);
    void playBreakAnimation(gx::GxNode* node);
    // The impact where a card of level 2 or 3 lands: the array holds the level and the target's x and y.
    void hitGround(gx::GxObject* args);

    gx::GxNode* m_cardHolder = nullptr;   // retained
    gx::GxNode* m_background = nullptr;   // retained
    gx::GxNode* m_effectLayer = nullptr;  // retained
};
