/*
 * Shows a short message on a plate sized to its text, blocks touches meanwhile and removes itself
 * after a delay. Creation builds the view and queues the timed dismissal; entering the stage takes
 * the touch lock. Both the timer and an early exit go through one release method, whose flag keeps
 * locks and unlocks in balance.
 */
#include "Classes/social/CLayerSearchPlayerAlert.h"

#include "Classes/shell/CAudio.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxString.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/nineslice/GxScale9Sprite.h"

namespace {

constexpr float kShownSeconds = 0.5f;
constexpr float kPlateHeight = 70.0f;
// Where the plate's bottom left corner goes: centred on the 960-point design width, at y 285.
constexpr int kCentreX = 480;
constexpr float kBottom = 285.0f;
// The plate's corners keep this many points of its picture on every side.
constexpr float kPlateCorner = 22.0f;

}  // namespace

CLayerSearchPlayerAlert* CLayerSearchPlayerAlert::create(gx::GxString* text, int touchPriority) {
    auto* toast = new CLayerSearchPlayerAlert();
    // A failed toast has not been autoreleased yet, so it is deleted directly.
    if (!toast->initWithText(text, touchPriority)) {
        delete toast;
        return nullptr;
    }
    toast->autorelease();
    return toast;
}

bool CLayerSearchPlayerAlert::initWithText(gx::GxString* text, int touchPriority) {
    if (!text || !GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    m_message = text->getString();
    initView();
    return true;
}

void CLayerSearchPlayerAlert::initView() {
    // Ten points a byte, so a Chinese character (three bytes) takes thirty.
    const int width = 10 * static_cast<int>(m_message.size()) + 10;

    gx::GxNode* holder = gx::GxNode::create();
    // Half the width is taken off the centre to get the left edge. Five Chinese characters are 15
    // bytes, so the width is 160 and the plate runs from 400 to 560. The width is a multiple of
    // ten, so the shift loses nothing.
    holder->setPosition(gx::GxPoint(static_cast<float>(kCentreX - (width >> 1)), kBottom));
    addChild(holder);

    if (auto* plate = CommonUtils::addStretched(
            holder, "wu_jiang_xin_zhong_bei_1.png", gx::GxPoint(kPlateCorner, kPlateCorner),
            gx::GxSize(static_cast<float>(width), kPlateHeight), gx::GxPointZero)) {
        plate->setAnchorPoint(gx::GxPointZero);
    }

    // The text box is 90 high, taller than the 70-point plate, but both are centred at y 35, so
    // the line sits in the plate's middle.
    gx::GxLabelTTF* label = gx::GxLabelTTF::create(
        m_message.c_str(), CommonUtils::kDialogFont, 27.0f, gx::GxSize(static_cast<float>(width), 90.0f),
        gx::kGxTextAlignmentCenter, gx::kGxVerticalTextAlignmentCenter);
    label->setPosition(gx::GxPoint(width / 2.0f, kPlateHeight / 2.0f));
    holder->addChild(label);

    runAction(
        gx::makeSequence(gx::GxDelayTime::create(kShownSeconds),
                         gx::GxCallFunc::create(this, gx::gxSelector(&CLayerSearchPlayerAlert::dismiss))));
}

void CLayerSearchPlayerAlert::onEnter() {
    GxLayer::onEnter();
    CAudio::getInstance()->playEffect("popup_window");
    // Entering again while the lock is held must not take a second one, since a single unlock
    // follows.
    if (!m_holdsTouchLock) {
        CommonUtils::lockTouches();
        m_holdsTouchLock = true;
    }
}

void CLayerSearchPlayerAlert::onExit() {
    releaseTouchLock();
    GxLayer::onExit();
}

void CLayerSearchPlayerAlert::dismiss() {
    // The lock goes back first, because removal may destroy the toast; nothing touches a member
    // after removeFromParent. The onExit that removal brings finds the flag cleared and unlocks
    // nothing.
    releaseTouchLock();
    removeFromParent();
}

void CLayerSearchPlayerAlert::releaseTouchLock() {
    if (m_holdsTouchLock) {
        m_holdsTouchLock = false;
        CommonUtils::unlockTouches();
    }
}
