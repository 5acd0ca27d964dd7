#pragma once

#include <string>

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFuncO;
class GxLabelTTF;
class GxSprite;
}  // namespace gx

// One of the two tappable panels in the weekly event card's header: a picture that shrinks a little while
// a finger that came down on it rests, and runs the card's action when a tap ends on it. Filled once with
// the credit content (the player's merit and what the next merit reward still needs) or the rank content
// (the rank, what separates it from a better tier, and a countdown label that the card writes).
//
// It hears every touch just before the controls behind it and never takes one away, so the list under the
// card still scrolls under the same finger; a finger that moves more than 10 points sideways is a scroll,
// not a tap (up and down does not cancel it). The cell's position is the picture's lower left corner.
// Main thread only.
class bgAreaCell : public gx::GxLayer {
public:
    enum Kind { kEmpty = 0, kCredit = 1, kRank = 2 };
    // The sideways movement, in points, past which a touch stops being a tap.
    static constexpr float kTapSlop = 10.0f;

    // The picture is a sprite frame or an image file. The cell takes touches one step before
    // basePriority. It keeps the action (null: taps do nothing) until it is cleaned up or destroyed,
    // whatever exits and entries come between. Autoreleased; null when the layer cannot be made.
    static bgAreaCell* create(const std::string& image, int basePriority, gx::GxCallFuncO* action);
    ~bgAreaCell() override;

    // Merit and, while a reward is left (hasNext), the next reward's icon (none for item 0) with the
    // merit still missing; otherwise the message that the best reward is taken.
    void showCreditInfo(int credit, int rewardItem, int target, bool hasNext);
    // The rank ("-" for 0, not ranked) with the places that separate it from target, and the countdown
    // label, empty until the card writes it.
    void showRankInfo(int rank, int target);

    void onEnter() override;
    void onExit() override;
    // Lets the action go: the card that the action calls holds this cell, so keeping it past the tree's
    // clean-up would keep both alive.
    void cleanup() override;
    // Claims every touch; only one that comes down on the picture presses it.
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    // The press ends without a tap.
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;

    int getKind() const { return m_kind; }
    // The rank content's countdown; null before showRankInfo.
    gx::GxLabelTTF* getCountdownLabel() const { return m_countdownLabel; }
    gx::GxSprite* getBackground() const { return m_background; }
    gx::GxCallFuncO* getAction() const { return m_action; }
    bool isMoved() const { return m_moved; }

private:
    bgAreaCell() = default;
    bool init(const std::string& image, int basePriority, gx::GxCallFuncO* action);
    bool isOnPicture(gx::GxTouch* touch);
    void releaseAction();

    gx::GxSprite* m_background = nullptr;
    bool m_moved = false;
    gx::GxCallFuncO* m_action = nullptr;  // retained
    int m_kind = kEmpty;
    gx::GxLabelTTF* m_countdownLabel = nullptr;
    bool m_registered = false;
};
