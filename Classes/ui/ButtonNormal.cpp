/*
 * Builds a titled button inside a layer and runs a retained action when it is clicked. The inner
 * control button decides whether a touch ends as a click, while the layer, once its touches are
 * enabled, watches how far the finger travels. The two meet in the dragged flag: touchBegan clears
 * it, touchMoved sets it and onButtonClick reads it. That needs the layer to hear each touch
 * before the button does, which is why every priority set here keeps the layer one step ahead.
 */
#include "Classes/ui/ButtonNormal.h"

#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxGeometry.h"
#include "engine/base/GxRetainRef.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace CommonControls {

namespace {

using gx::extension::GxControlButton;
using gx::extension::GxScale9Sprite;

// A press that travels further than this is a drag, not a click.
constexpr float kDragDistance = 5.0f;

struct Skin {
    const char* normal;
    const char* pressed;
    const char* disabled;
    const char* font;
};

constexpr Skin kDialogSkin{"wu_jiang_xin_an_niu_up.png", "wu_jiang_xin_an_niu_down.png",
                           "wu_jiang_xin_an_niu_hui.png", "GurmukhiMN-Bold"};
constexpr Skin kNoSkin{"", "", "", ""};

GxScale9Sprite* background(const char* picture) {
    // An empty name gives a blank sprite, so the control still gets a background object for the
    // state and no file is asked for.
    return *picture ? GxScale9Sprite::create(picture) : GxScale9Sprite::create();
}

}  // namespace

ButtonNormal* ButtonNormal::create(const std::string& title, gx::GxCallFunc* onClick, float width,
                                   float height, int skin, int touchPriority, int fontSize) {
    auto* button = new ButtonNormal();
    return gx::gxAutoreleaseIfInit(
        button, button->init(title, onClick, width, height, skin, touchPriority, fontSize));
}

ButtonNormal* ButtonNormal::addTo(gx::GxNode* parent, const std::string& title, const gx::GxSize& size,
                                  int fontSize, int touchPriority, const gx::GxPoint& position) {
    ButtonNormal* button = create(title, nullptr, size.width, size.height, 0, touchPriority, fontSize);
    if (button) {
        button->setPosition(position);
        parent->addChild(button);
    }
    return button;
}

ButtonNormal::~ButtonNormal() {
    // onExit has already let the action go for a button that left the stage. This covers one that
    // never entered it, or was given an action after leaving.
    gx::gxReleaseNull(m_clickAction);
}

bool ButtonNormal::init(const std::string& title, gx::GxCallFunc* onClick, float width, float height,
                        int skin, int touchPriority, int fontSize) {
    if (!GxLayer::init()) {
        return false;
    }
    const Skin& pictures = skin == 0 ? kDialogSkin : kNoSkin;
    m_title = gx::GxLabelTTF::create(title.c_str(), pictures.font, static_cast<float>(fontSize));
    m_title->setColor(m_titleColor);
    m_button = GxControlButton::create(background(pictures.normal));
    if (!m_button) {
        return false;
    }
    m_button->setBackgroundSpriteForState(background(pictures.pressed),
                                          gx::extension::GxControlStateHighlighted);
    m_button->setBackgroundSpriteForState(background(pictures.disabled),
                                          gx::extension::GxControlStateDisabled);
    // The inner button goes one step before the given priority, and registerWithTouchDispatcher
    // puts the layer one step before that: 0 gives -1 for the button and -2 for the layer.
    m_button->setTouchPriority(CommonUtils::priorityBefore(touchPriority, 1));
    m_button->setZoomOnTouchDown(false);
    m_button->setPreferredSize(gx::GxSize(width, height));
    m_button->addTargetWithActionForControlEvents(this, gx::gxSelector(&ButtonNormal::onButtonClick),
                                                  gx::extension::GxControlEventTouchUpInside);
    setClickAction(onClick);
    m_title->setPosition(gx::GxPoint(width / 2.0f, height / 2.0f));
    m_button->addChild(m_title);
    addChild(m_button);
    // The base class is called by name because this class's override would hand the unshifted
    // priority to the inner button and undo the step ahead set above.
    GxLayer::setTouchPriority(touchPriority);
    return true;
}

void ButtonNormal::onExit() {
    gx::gxReleaseNull(m_clickAction);
    GxLayer::onExit();
}

// The button swallows what it takes: behind it, the layer would never see a drag.
void ButtonNormal::registerWithTouchDispatcher() {
    // The priority is worked out from the inner button's current one, so a change made while off
    // stage counts at the next registration.
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
        this, CommonUtils::priorityBefore(m_button->getTouchPriority(), 1), false);
}

bool ButtonNormal::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    // Each press starts as a possible click. Claiming it is what brings its moves to this layer.
    m_dragged = false;
    return true;
}

void ButtonNormal::touchMoved(gx::GxTouch* touch, gx::GxEvent*) {
    // The straight distance from the start counts: 3 across and 4 up is exactly 5 and still a
    // click. Once set, the flag stays for the rest of the press, even if the finger returns.
    if (!m_dragged && gx::gxpDistance(touch->getLocation(), touch->getStartLocation()) > kDragDistance) {
        m_dragged = true;
    }
}

// The flag is not cleared here: the layer hears the end before the button does, so onButtonClick
// would no longer see the drag.
void ButtonNormal::touchEnded(gx::GxTouch*, gx::GxEvent*) {}

void ButtonNormal::setTouchPriority(int priority) {
    m_button->setTouchPriority(priority);
    gx::GxTouchDispatcher* dispatcher = gx::GxDirector::sharedDirector()->getTouchDispatcher();
    if (dispatcher->findHandler(this)) {
        dispatcher->setPriority(CommonUtils::priorityBefore(priority, 1), this);
    }
}

void ButtonNormal::setTitleColor(const gx::gxColor3B& color) {
    // Stored even while disabled, so that setEnabled can bring the colour back. Until then the
    // title stays black.
    m_titleColor = color;
    if (m_button->isEnabled()) {
        m_title->setColor(color);
    }
}

void ButtonNormal::setEnabled(bool enabled) {
    m_button->setEnabled(enabled);
    m_title->setColor(enabled ? m_titleColor : gx::gxColor3B{0, 0, 0});
}

bool ButtonNormal::isEnabled() const {
    return m_button->isEnabled();
}

void ButtonNormal::setClickAction(gx::GxCallFunc* action) {
    gx::gxAssignRetained(m_clickAction, action);
}

void ButtonNormal::onButtonClick(gx::GxObject*, unsigned int) {
    if (!m_clickAction || m_dragged) {
        return;
    }
    // The action may take this button off stage, which lets the action go, and its popup away: both are
    // held until it returns.
    const gx::GxRetainRef self(this);
    const gx::GxRetainRef running(m_clickAction);
    m_clickAction->execute();
}

}  // namespace CommonControls
