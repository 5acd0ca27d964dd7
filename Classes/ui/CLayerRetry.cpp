#include "Classes/ui/CLayerRetry.h"

#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxRetainRef.h"
#include "engine/base/GxString.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"

namespace {

constexpr const char* kDefaultButtonTitle = "重试";
// How far each of two buttons stands from the middle.
constexpr float kButtonSpread = 125.0f;

}  // namespace

CLayerRetry* CLayerRetry::create(gx::GxArray* args, int touchPriority) {
    auto* popup = new CLayerRetry();
    if (!popup->initWithArgs(args, touchPriority)) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

CLayerRetry::~CLayerRetry() {
    if (m_action) {
        m_action->release();
    }
    if (m_wayOutAction) {
        m_wayOutAction->release();
    }
}

bool CLayerRetry::initWithArgs(gx::GxArray* args, int touchPriority) {
    gx::GxString* text = args ? CommonUtils::argumentAt<gx::GxString>(args, 0) : nullptr;
    if (!GxLayer::init() || !text) {
        return false;
    }
    m_touchPriority = touchPriority;
    CommonUtils::splitMessageAndTitle(text->getCString(), m_message, m_title);
    m_action = CommonUtils::argumentAt<gx::GxCallFunc>(args, 1);
    if (m_action) {
        m_action->retain();
    }
    gx::GxString* caption = CommonUtils::argumentAt<gx::GxString>(args, 2);
    m_buttonTitle = caption ? caption->getCString() : kDefaultButtonTitle;
    buildLayout();
    setTouchMode(gx::kGxTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

// A panel with the title, the message and one button, centred on the visible area.
void CLayerRetry::buildLayout() {
    const gx::GxSize visible = gx::GxDirector::sharedDirector()->getVisibleSize();
    const float centreX = visible.width / 2.0f;
    addChild(gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 204}, 960.0f, 640.0f));

    gx::GxLayerColor* frame = gx::GxLayerColor::create(gx::gxColor4B{58, 40, 28, 255}, 510.0f, 300.0f);
    frame->setPosition(gx::GxPoint(centreX - 255.0f, visible.height - 297.0f - 150.0f));
    addChild(frame);

    gx::GxLabelTTF* title = CommonUtils::centredLabel(m_title, 30.0f, 150.0f, gx::gxColor3B{252, 208, 35});
    title->setPosition(gx::GxPoint(485.5f, visible.height - 202.5f));
    addChild(title);
    gx::GxLabelTTF* message =
        CommonUtils::centredLabel(m_message, 28.0f, 460.0f, gx::gxColor3B{252, 195, 132});
    message->setPosition(gx::GxPoint(485.5f, visible.height - 282.5f));
    addChild(message);

    m_button = makeButton(m_buttonTitle, centreX);
}

gx::GxNode* CLayerRetry::makeButton(const std::string& title, float centreX) {
    const gx::GxSize visible = gx::GxDirector::sharedDirector()->getVisibleSize();
    gx::GxLayerColor* button = gx::GxLayerColor::create(gx::gxColor4B{150, 40, 30, 255}, 144.0f, 54.0f);
    button->setPosition(gx::GxPoint(centreX - 72.0f, visible.height - 386.0f - 27.0f));
    gx::GxLabelTTF* caption = CommonUtils::centredLabel(title, 25.0f, 144.0f, gx::gxColor3B{255, 255, 255});
    caption->setPosition(gx::GxPoint(72.0f, 27.0f));
    button->addChild(caption);
    addChild(button);
    return button;
}

void CLayerRetry::addWayOut(gx::GxCallFunc* action, const std::string& title) {
    if (m_wayOut) {
        return;
    }
    m_wayOutAction = action;
    if (m_wayOutAction) {
        m_wayOutAction->retain();
    }
    m_wayOutTitle = title;
    // The two buttons stand apart as a confirmation's do: the way out left, the retry right.
    const float centreX = gx::GxDirector::sharedDirector()->getVisibleSize().width / 2.0f;
    m_button->setPositionX(m_button->getPositionX() + kButtonSpread);
    m_wayOut = makeButton(title, centreX - kButtonSpread);
}

void CLayerRetry::onEnter() {
    GxLayer::onEnter();
    // The popup must answer even while a touch lock (the loading overlay's) holds dispatch off.
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true);
}

void CLayerRetry::onExit() {
    if (m_action) {
        m_action->release();
        m_action = nullptr;
    }
    if (m_wayOutAction) {
        m_wayOutAction->release();
        m_wayOutAction = nullptr;
    }
    GxLayer::onExit();
}

void CLayerRetry::touchEnded(gx::GxTouch* touch, gx::GxEvent*) {
    const gx::GxPoint point = convertTouchToNodeSpace(touch);
    if (getButtonBox().containsPoint(point)) {
        onRetry();
    } else if (m_wayOut && getWayOutBox().containsPoint(point)) {
        onWayOut();
    }
}

gx::GxRect CLayerRetry::getButtonBox() const {
    return m_button->boundingBox();
}

gx::GxRect CLayerRetry::getWayOutBox() const {
    return m_wayOut ? m_wayOut->boundingBox() : gx::GxRect();
}

void CLayerRetry::onRetry() {
    press(m_action);
}

void CLayerRetry::onWayOut() {
    press(m_wayOutAction);
}

void CLayerRetry::press(gx::GxCallFunc* action) {
    // The action may take the popup down, which lets the action go.
    gx::GxRetainRef self(this);
    gx::GxRetainRef held(action);
    if (action) {
        action->execute();
    }
    removeFromParentAndCleanup(true);
}
