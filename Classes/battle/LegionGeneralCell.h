#pragma once

#include <string>

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

class LegionCard;

namespace gx {
class GxCallFunc;
class GxSprite;
namespace extension {
class GxScale9Sprite;
}
}  // namespace gx

// The tall card (158 x 505) of a legion position or of a general that may join a legion, in the legion
// screens' horizontal strips. A filled card shows the general's legion card, his name on a plate framed by
// his type, his level and power, and one button titled "更换" (mode 1) or "选择"; an empty one only the
// empty-slot background. A tap on the button of a filled card or anywhere on an empty one runs the owner's
// action; a tap on the card itself opens the general's training page. A horizontal drag of more than 10
// points (the strip scrolling) cancels the tap, unless a tutorial step is shown. Main thread only.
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

    // Pushes the training page of the general shown, its priority hint the handler's - 100.
    void openGeneralPage();

    int getIndex() const { return m_index; }
    int getGeneralId() const { return m_generalId; }
    bool isEmpty() const { return m_state == kEmpty; }
    bool isButtonDisabled() const { return m_buttonDisabled; }
    bool hasLeaderMark() const { return m_leader; }
    bool hasSelectedMark() const { return m_selectedMark; }
    // "更换" or "选择".
    std::string getButtonTitle() const;
    // Null while empty.
    LegionCard* getCard() const { return m_card; }
    gx::extension::GxScale9Sprite* getPressedImage() const { return m_buttonDown; }
    // The colour frame of the general's type, null when the pack has none for it.
    gx::GxSprite* getTypeFrame() const { return m_typeFrame; }
    // The button's and the card's centres in the cell's own space.
    static gx::GxPoint buttonCentre();
    static gx::GxPoint cardCentre();

private:
    enum State { kEmpty, kFilled };

    bool initWithAction(int index, int touchPriority, gx::GxCallFunc* action, int mode);
    void setBackground(const char* picture, gx::GxNode* parent, int z);
    void addNamePlate(int generalId);
    void addButton();
    bool isInside(gx::GxNode* node, gx::GxTouch* touch) const;
    bool isInsideCell(gx::GxTouch* touch);
    // Runs the action with the card and the action held, since the action may close the whole strip.
    void fireAction();

    int m_touchPriority = 0;
    int m_index = 0;
    int m_generalId = 0;
    int m_mode = 0;
    bool m_moved = false;
    gx::GxPoint m_touchStart;
    gx::GxSprite* m_background = nullptr;
    gx::extension::GxScale9Sprite* m_border = nullptr;
    gx::extension::GxScale9Sprite* m_buttonUp = nullptr;
    gx::extension::GxScale9Sprite* m_buttonDown = nullptr;
    gx::GxNode* m_content = nullptr;
    LegionCard* m_card = nullptr;
    gx::GxSprite* m_typeFrame = nullptr;
    State m_state = kEmpty;
    bool m_buttonDisabled = false;
    bool m_leader = false;
    bool m_selectedMark = false;
    gx::GxRetainRef m_action;
};
