#pragma once

#include <string>

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxNode.h"

namespace gx {
class GxCallFuncO;
class GxLabelTTF;
class GxSprite;
namespace extension {
class GxControlButton;
}
}  // namespace gx

// One of the four buttons of a general's training page (0 "详细信息", 1 "训练", 2 "获取", 3 "升官"),
// centred on the node's origin: yellow with two side marks while selected, glowing while the page says its
// action can be taken (half as bright while the side menu shows a dialog). A release inside runs the click
// action the page gave. Main thread only.
class TrainButton : public gx::GxNode {
public:
    static constexpr const char* kUnselectedNotice = "TrainButtonUnSelected";
    static constexpr const char* kHighLightNotice = "TrainButtonHighLight";
    static constexpr const char* kUnHighLightNotice = "TrainButtonUnHighLight";
    static constexpr const char* kHalfHighLightNotice = "TrainButtonHalfHighLight";
    static constexpr const char* kUnHalfHighLightNotice = "TrainButtonUnHalfHighLight";

    static TrainButton* create();
    bool init() override;

    // The label a type shows unless setText overrides it.
    static const char* defaultText(int type);

    void setType(int type) { m_type = type; }
    int getType() const { return m_type; }
    void setTouchPriority(int priority) { m_touchPriority = priority; }
    int getTouchPriority() const { return m_touchPriority; }
    // Retained until the button leaves the stage; its object is the button.
    void setClickAction(gx::GxCallFuncO* action);
    // Shown at once when the label exists, else at the first build.
    void setText(const std::string& text);
    // The text shown or to show.
    std::string getText() const;

    bool isSelected() const { return m_selected; }
    // Selects or deselects and builds the button again.
    void setSelected(bool selected);
    // Builds the control button for the state and the type.
    void build();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void onUnselected(gx::GxObject* sender);
    // The object a gx::GxInteger of a type.
    void onHighLight(gx::GxObject* type);
    void onUnHighLight(gx::GxObject* type);
    void onHalfHighLight(gx::GxObject* sender);
    void onUnHalfHighLight(gx::GxObject* sender);

    gx::extension::GxControlButton* getButton() const { return m_button; }
    gx::GxLabelTTF* getLabel() const { return m_label; }
    // Null while not glowing.
    gx::GxSprite* getGlow() const { return m_glow; }
    bool hasSideMarks() const { return m_leftMark != nullptr; }

private:
    void onPressed(gx::GxObject* sender, unsigned int controlEvent);
    void onGlowEnded(gx::GxNode* glow);
    bool isMyType(gx::GxObject* type) const;

    gx::GxLabelTTF* m_label = nullptr;
    std::string m_text;
    int m_type = 0;
    int m_touchPriority = 0;
    bool m_selected = false;
    gx::GxSprite* m_leftMark = nullptr;
    gx::GxSprite* m_rightMark = nullptr;
    gx::GxSprite* m_glow = nullptr;
    gx::extension::GxControlButton* m_button = nullptr;
    gx::GxRetainRef m_clickAction;
};
