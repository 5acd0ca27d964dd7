#pragma once

#include "engine/nodes/GxLayer.h"

namespace gx {
class GxInteger;
}
class CPokerView;

// A friend offered for the friend assist: the friend's avatar general as a card with the friend's name on
// a plate above it, centred on the cell's position. A touch that begins and ends on the card chooses the
// friend: every cell hears "FriendGeneralPokerUnSelect" and lets its card go, then this one's card shows
// its highlight and "FriendGeneralPokerSelect" goes out with the friend id (a GxInteger). Made only for a
// friend whose profile is cached. Main thread only.
class FriendGeneralPokerCell : public gx::GxLayer {
public:
    static constexpr const char* kUnselectNotice = "FriendGeneralPokerUnSelect";
    static constexpr const char* kSelectNotice = "FriendGeneralPokerSelect";

    // Null when the id is below 1 or names no cached profile.
    static FriendGeneralPokerCell* create(gx::GxInteger* friendId, int touchPriority);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch*, gx::GxEvent*) override {}
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    void onUnselect(gx::GxObject* object);

    int getFriendId() const { return m_friendId; }
    CPokerView* getCardView() const { return m_cardView; }

private:
    FriendGeneralPokerCell() = default;
    bool init(gx::GxInteger* friendId, int touchPriority);
    // The card's size centred on the cell's position, in the parent's space.
    bool isOnCard(gx::GxTouch* touch);

    int m_friendId = -1;
    CPokerView* m_cardView = nullptr;  // a child
};
