#pragma once

#include <string>

#include "engine/base/GxTypes.h"
#include "engine/nodes/GxLayer.h"

namespace gx {
class GxCallFunc;
class GxLabelTTF;
class GxNode;
namespace extension {
class GxControlButton;
}
}  // namespace gx

// The widgets shared by dialogs and card screens.
namespace CommonControls {

// The standard text button of dialogs: a control button with normal, pressed and disabled backgrounds
// stretched to its size, and a title in its middle. A release on it runs the click action, unless the
// press was dragged more than 5 points (seen only when the owner enables touches on this layer, in a list
// that scrolls under the finger, say). The button sits centred on the layer's position. Leaving the stage
// lets the click action go. Main thread only.
class ButtonNormal : public gx::GxLayer {
public:
    // Skin 0 is the dialogs' look; any other skin has no pictures. The click action is retained; the inner
    // button takes touchPriority - 1. Autoreleased, null when initialisation fails.
    static ButtonNormal* create(const std::string& title, gx::GxCallFunc* onClick, float width, float height,
                                int skin, int touchPriority, int fontSize);
    // A button of the dialogs' look without a click action yet, placed at position on parent. Null, and
    // nothing added, when initialisation fails.
    static ButtonNormal* addTo(gx::GxNode* parent, const std::string& title, const gx::GxSize& size,
                               int fontSize, int touchPriority, const gx::GxPoint& position);
    ~ButtonNormal() override;

    // Releases the click action: a button off stage does nothing until it gets a new one.
    void onExit() override;
    // With touches enabled, the layer hears each touch just before its button, without taking it away.
    void registerWithTouchDispatcher() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    // Passed unchanged to the inner button.
    void setTouchPriority(int priority) override;

    // The title's colour while enabled.
    void setTitleColor(const gx::gxColor3B& color);
    // A disabled button takes no touches, shows its disabled background and a black title.
    void setEnabled(bool enabled);
    bool isEnabled() const;
    // Retains the new action and releases the old one; null runs nothing.
    void setClickAction(gx::GxCallFunc* action);
    gx::GxCallFunc* getClickAction() const { return m_clickAction; }

    gx::extension::GxControlButton* getButton() const { return m_button; }
    gx::GxLabelTTF* getTitleLabel() const { return m_title; }
    bool isDragged() const { return m_dragged; }

private:
    ButtonNormal() = default;
    bool init(const std::string& title, gx::GxCallFunc* onClick, float width, float height, int skin,
              int touchPriority, int fontSize);
    // Touch up inside the inner button.
    void onButtonClick(gx::GxObject* sender, unsigned int event);

    gx::GxCallFunc* m_clickAction = nullptr;  // retained
    gx::extension::GxControlButton* m_button = nullptr;
    gx::GxLabelTTF* m_title = nullptr;
    gx::gxColor3B m_titleColor{255, 255, 255};
    bool m_dragged = false;
};

}  // namespace CommonControls
