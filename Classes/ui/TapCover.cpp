/*
 * Waits for one tap and then runs an action. init keeps the action and starts the delay that ends
 * in arm; touchBegan notes the tap and queues act, which runs the action and removes the cover.
 * onExit drops the action, so a cover taken away earlier runs nothing.
 */
#include "Classes/ui/TapCover.h"

#include "Classes/shell/GameConstants.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxSequence.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/nodes/GxLayerColor.h"

bool TapCover::init(int touchPriority, gx::GxCallFunc* action) {
    if (!GxLayer::init()) {
        return false;
    }
    // The cover answers before every other handler, whatever the opener's priority.
    setTouchPriority(touchPriority);
    m_action = action;
    addChild(gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 0}, DESIGN_SIZE.width, DESIGN_SIZE.height));
    runAction(gx::makeSequence(gx::GxDelayTime::create(kArmDelay),
                               gx::GxCallFunc::create(this, gx::gxSelector(&TapCover::arm))));
    return true;
}

void TapCover::onEnter() {
    GxLayer::onEnter();
    // Registered at kCoverPriority and swallowing, so that handlers asked later do not get the
    // touch.
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kCoverPriority, true);
    m_registered = true;
}

void TapCover::onExit() {
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    m_action = nullptr;
    GxLayer::onExit();
}

void TapCover::arm() {
    m_armed = true;
}

bool TapCover::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    // An early touch is claimed without effect, and m_tapped keeps a second finger from queueing
    // act again.
    if (m_armed && !m_tapped) {
        m_tapped = true;
        // Not from inside the dispatcher's pass: the action may take down what holds the touch's handlers,
        // this cover among them.
        runAction(gx::GxCallFunc::create(this, gx::gxSelector(&TapCover::act)));
    }
    return true;
}

void TapCover::act() {
    // The action may remove this cover, and onExit then clears m_action; the local references keep
    // both objects alive until the method ends.
    const gx::GxRetainRef self(this);
    const gx::GxRetainRef action = m_action;
    if (auto* run = static_cast<gx::GxCallFunc*>(action.get())) {
        run->execute();
    }
    removeFromParent();
}
