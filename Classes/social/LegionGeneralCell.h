#pragma once

#include <string>

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFunc;
class GxLabelTTF;
class GxSprite;
}  // namespace gx

// The tall card (158 x 505) of a legion position or of a general that may join a legion, in the legion
// screens' horizontal strips. A stand-in until the social screens' cell is built: a filled card shows the
// general's name, level and rating over its background and one button titled "更换" (mode 1) or "选择";
// an empty one only the empty-slot background. A tap on the button of a filled card or anywhere on an empty
// one runs the owner's action; a horizontal drag of more than 10 points (the strip scrolling) does not,
// unless a tutorial step is shown. The card's own page is not opened yet. Main thread only.
class LegionGeneralCell : public gx::GxLayer {
public:
    static constexpr float kWidth = 158.0f;
    static constexpr float kHeight = 505.0f;

    // The action is retained until the card leaves the screen; its handler, which never swallows, sits at
    // touchPriority - 1.
    static LegionGeneralCell* create(int index, int touchPriority, gx::GxCallFunc* action, int mode);

    // The empty-slot background (a keepBackground other than 0 keeps the one shown); the card becomes
    // empty.
    void setEmpty(int keepBackground);
    // Shows the general; isLeader 1 adds the leader mark.
    void updateCell(int generalId, int isLeader);
    // The next updateCell shows the grey button, which still runs the action.
    void setButtonDisabled();
    // The mark of the general the position holds now.
    void showSelectedMark();

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;

    int getIndex() const { return m_index; }
    int getGeneralId() const { return m_generalId; }
    bool isEmpty() const { return m_state == kEmpty; }
    bool isButtonDisabled() const { return m_buttonDisabled; }
    bool hasLeaderMark() const { return m_leader; }
    bool hasSelectedMark() const { return m_selectedMark; }
    // "更换" or "选择".
    std::string getButtonTitle() const;
    // The button's centre in the card's own space.
    static gx::GxPoint buttonCentre();

private:
    enum State { kEmpty, kFilled };

    bool initWithAction(int index, int touchPriority, gx::GxCallFunc* action, int mode);
    void setBackground(const char* picture);
    bool isInsideButton(gx::GxTouch* touch);
    bool isInsideCard(gx::GxTouch* touch);
    // Runs the action with the card and the action held, since the action may close the whole strip.
    void fireAction();

    int m_touchPriority = 0;
    int m_index = 0;
    int m_generalId = 0;
    int m_mode = 0;
    bool m_moved = false;
    gx::GxPoint m_touchStart;
    State m_state = kEmpty;
    bool m_buttonDisabled = false;
    bool m_leader = false;
    bool m_selectedMark = false;
    gx::GxSprite* m_background = nullptr;
    gx::GxNode* m_content = nullptr;
    gx::GxRetainRef m_action;
};
