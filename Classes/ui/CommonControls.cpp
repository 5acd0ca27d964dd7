/*
 * Wraps an engine control in a layer and turns a release inside it into running one retained
 * action. Creation builds the backgrounds and title, registers the click handler with the control
 * and keeps the action. The action is let go on leaving the scene, so clicks after that find
 * nothing to run.
 */
#include "Classes/ui/CommonControls.h"

#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxRetainRef.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace CommonControls {

ButtonNormal* ButtonNormal::create(const std::string& title, gx::GxCallFunc* onClick, float width,
                                   float height, int skin, int touchPriority, int fontSize) {
    auto* button = new ButtonNormal();
    return gx::gxAutoreleaseIfInit(
        button, button->initWithTitle(title, onClick, width, height, skin, touchPriority, fontSize));
}

ButtonNormal::~ButtonNormal() {
    gx::gxReleaseNull(m_clickAction);
}

bool ButtonNormal::initWithTitle(const std::string& title, gx::GxCallFunc* onClick, float width, float height,
                                 int skin, int touchPriority, int fontSize) {
    if (!GxLayer::init()) {
        return false;
    }
    const bool standard = skin == 0;
    using gx::extension::GxScale9Sprite;
    GxScale9Sprite* normal = GxScale9Sprite::create(standard ? "wu_jiang_xin_an_niu_up.png" : "");
    GxScale9Sprite* pressed = GxScale9Sprite::create(standard ? "wu_jiang_xin_an_niu_down.png" : "");
    GxScale9Sprite* disabled = GxScale9Sprite::create(standard ? "wu_jiang_xin_an_niu_hui.png" : "");
    m_title = gx::GxLabelTTF::create(title.c_str(), standard ? "GurmukhiMN-Bold" : "",
                                     static_cast<float>(fontSize));
    m_button = gx::extension::GxControlButton::create(normal);
    // Nothing has been retained or added to the layer yet, so failing here needs no undoing.
    if (!m_button) {
        return false;
    }
    m_button->setBackgroundSpriteForState(pressed, gx::extension::GxControlStateHighlighted);
    m_button->setBackgroundSpriteForState(disabled, gx::extension::GxControlStateDisabled);
    // Lower is asked earlier: with -128 the control listens at -129, just ahead of this layer.
    m_button->setTouchPriority(touchPriority - 1);
    m_button->setZoomOnTouchDown(false);
    m_button->setPreferredSize(gx::GxSize(width, height));
    m_button->addTargetWithActionForControlEvents(this, gx::gxSelector(&ButtonNormal::onButtonClick),
                                                  gx::extension::GxControlEventTouchUpInside);
    gx::gxAssignRetained(m_clickAction, onClick);
    // Measured from the control's bottom left corner, as the title is its child: a 120 by 50
    // button puts the title's centre at (60, 25).
    m_title->setPosition(gx::GxPoint(width / 2, height / 2));
    m_button->addChild(m_title);
    addChild(m_button);
    setTouchPriority(touchPriority);
    return true;
}

void ButtonNormal::onExit() {
    // The action may hold the button's owner through its target; letting go here breaks that
    // circle. The destructor covers a button that never entered a scene.
    gx::gxReleaseNull(m_clickAction);
    GxLayer::onExit();
}

void ButtonNormal::onButtonClick(gx::GxObject*, unsigned int) {
    if (m_clickAction) {
        // Held: the action may take the button down.
        gx::GxRetainRef action(m_clickAction);
        // Keep this the last step: once the action has run, the button may be gone and its members
        // must not be touched.
        m_clickAction->execute();
    }
}

}  // namespace CommonControls
