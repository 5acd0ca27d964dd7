#pragma once

#include "Classes/ui/ButtonNode.h"

namespace gx {
class GxNode;
class GxSprite;
}  // namespace gx

// One event of the game events window's list: its icon in a frame, its name on a plate, and the highlight
// while it is the event selected. A tap (a touch that did not move more than 10 points up or down) selects
// it: it posts kSelected with its event id, which every row and the window hear. Main thread only.
class GameEventCell : public CommonUtils::ButtonNode {
public:
    static constexpr const char* kSelected = "GameEventCellSelected";
    static constexpr float kWidth = 126.0f;
    static constexpr float kHeight = 125.0f;
    // A touch that moves more than this up or down is a drag of the list.
    static constexpr float kDragDistance = 10.0f;

    static GameEventCell* create(int eventId, int touchPriority);
    virtual bool init(int eventId, int touchPriority);

    void onEnter() override;
    void onExit() override;
    void onEventSelected(gx::GxObject* eventId);

    // The event last posted as selected, kept when the window closes.
    static int getSelectedEventId();

    int getEventId() const { return m_eventId; }
    gx::GxNode* getHighlight() const { return m_highlight; }

private:
    void buildLayout();

    int m_eventId = 0;
    bool m_moved = false;
    gx::GxSprite* m_icon = nullptr;
    gx::GxNode* m_highlight = nullptr;
};

// The row touch rules both rows of the window share: a press scales the row to 0.98, a move of more than
// 10 points up or down (unless a tutorial step is on screen) marks it dragged, a release scales it back and,
// when it was not dragged, triggers the tutorial's "select" and runs tapped.
void armEventRowTouches(CommonUtils::ButtonNode* row, bool* moved, std::function<void()> tapped);
