/*
 * Ties a window-sized node to touch, accelerometer and keypad input. Each source has an enabled
 * flag: while the layer is running, changing the flag registers or withdraws the layer at once;
 * otherwise the flag only waits for onEnter. onExit withdraws whatever the flags say is registered
 * and leaves them set, so a layer that enters again gets its input back.
 */
#include "engine/nodes/GxLayer.h"

#include "engine/GxDirector.h"
#include "engine/input/GxAccelerometer.h"
#include "engine/input/GxKeypadDispatcher.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/services/GxTouchScriptHandlerEntry.h"

namespace gx {

GxLayer* GxLayer::create() {
    auto* layer = new GxLayer();
    return gxAutoreleaseIfInit(layer, layer->init());
}

GxLayer::GxLayer() {
    // Position is set to disregard the anchor point, so putting the anchor in the middle does not
    // shift the layer.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(GxPoint(0.5f, 0.5f));
}

// The touch and keypad dispatchers retain what they hold and the accelerometer delegate withdraws
// itself, so a layer being destroyed is registered nowhere.
GxLayer::~GxLayer() {
    unregisterScriptTouchHandler();
}

bool GxLayer::init() {
    setContentSize(GxDirector::sharedDirector()->getWinSize());
    m_touchEnabled = false;
    return true;
}

void GxLayer::onEnter() {
    GxDirector* director = GxDirector::sharedDirector();
    // Before the children enter: a layer is registered before the layers inside it.
    if (m_touchEnabled) {
        registerWithTouchDispatcher();
    }
    GxNode::onEnter();
    if (m_accelerometerEnabled) {
        director->getAccelerometer()->setDelegate(this);
    }
    if (m_keypadEnabled) {
        director->getKeypadDispatcher()->addDelegate(this);
    }
}

void GxLayer::onEnterTransitionDidFinish() {
    // The accelerometer has a single delegate, and another layer's onExit sets it to null whoever
    // holds it. A layer leaving during the transition may thus have cleared this one, so it is set
    // again.
    if (m_accelerometerEnabled) {
        GxDirector::sharedDirector()->getAccelerometer()->setDelegate(this);
    }
    GxNode::onEnterTransitionDidFinish();
}

void GxLayer::onExit() {
    GxDirector* director = GxDirector::sharedDirector();
    // Withdrawn by the current flags, which is why the setters must keep flags and registrations
    // in step while the layer runs.
    if (m_touchEnabled) {
        director->getTouchDispatcher()->removeDelegate(this);
    }
    if (m_accelerometerEnabled) {
        director->getAccelerometer()->setDelegate(nullptr);
    }
    if (m_keypadEnabled) {
        director->getKeypadDispatcher()->removeDelegate(this);
    }
    GxNode::onExit();
}

bool GxLayer::touchBegan(GxTouch*, GxEvent*) {
    return true;
}

void GxLayer::touchMoved(GxTouch*, GxEvent*) {}

void GxLayer::touchEnded(GxTouch*, GxEvent*) {}

void GxLayer::touchCancelled(GxTouch*, GxEvent*) {}

void GxLayer::touchesBegan(GxSet*, GxEvent*) {}

void GxLayer::touchesMoved(GxSet*, GxEvent*) {}

void GxLayer::touchesEnded(GxSet*, GxEvent*) {}

void GxLayer::touchesCancelled(GxSet*, GxEvent*) {}

void GxLayer::didAccelerate(const GxAcceleration&) {}

// A script handler entry takes precedence over the layer's own touch mode and priority. Standard
// delegates are added with priority 0 in both branches, so m_touchPriority counts only for
// one-by-one touches without a script entry, and these are registered as swallowing.
void GxLayer::registerWithTouchDispatcher() {
    GxTouchDispatcher* dispatcher = GxDirector::sharedDirector()->getTouchDispatcher();
    if (m_scriptTouchHandlerEntry) {
        if (m_scriptTouchHandlerEntry->isMultiTouches()) {
            dispatcher->addStandardDelegate(this, 0);
        } else {
            dispatcher->addTargetedDelegate(this, m_scriptTouchHandlerEntry->getPriority(),
                                            m_scriptTouchHandlerEntry->getSwallowsTouches());
        }
    } else if (m_touchMode == kGxTouchesOneByOne) {
        dispatcher->addTargetedDelegate(this, m_touchPriority, true);
    } else {
        dispatcher->addStandardDelegate(this, 0);
    }
}

// Only stores the entry, replacing an earlier one. registerWithTouchDispatcher reads it, so it
// takes effect at the next registration: call this before touches are enabled or the layer enters.
void GxLayer::registerScriptTouchHandler(int handler, bool multiTouches, int priority, bool swallowsTouches) {
    unregisterScriptTouchHandler();
    gxAssignRetained(m_scriptTouchHandlerEntry,
                     GxTouchScriptHandlerEntry::create(handler, multiTouches, priority, swallowsTouches));
}

void GxLayer::unregisterScriptTouchHandler() {
    gxReleaseNull(m_scriptTouchHandlerEntry);
}

bool GxLayer::isTouchEnabled() const {
    return m_touchEnabled;
}

void GxLayer::setTouchEnabled(bool enabled) {
    // An unchanged value stops here, so a running layer is not added to the dispatcher twice.
    if (enabled == m_touchEnabled) {
        return;
    }
    m_touchEnabled = enabled;
    if (!isRunning()) {
        return;
    }
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    }
}

void GxLayer::setTouchMode(int mode) {
    if (mode == m_touchMode) {
        return;
    }
    m_touchMode = mode;
    if (m_touchEnabled) {
        // The dispatcher is told the mode only on registration, so a running layer is withdrawn
        // and registered anew. Both calls are needed, as setTouchEnabled(true) alone would return
        // early. When the layer is not running, the flag merely flips and ends up true again.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

int GxLayer::getTouchMode() const {
    return m_touchMode;
}

void GxLayer::setTouchPriority(int priority) {
    if (priority == m_touchPriority) {
        return;
    }
    m_touchPriority = priority;
    if (m_touchEnabled) {
        // Same renewal as in setTouchMode, since the priority too is handed over only on
        // registration.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

int GxLayer::getTouchPriority() const {
    return m_touchPriority;
}

bool GxLayer::isAccelerometerEnabled() const {
    return m_accelerometerEnabled;
}

void GxLayer::setAccelerometerEnabled(bool enabled) {
    if (enabled == m_accelerometerEnabled) {
        return;
    }
    m_accelerometerEnabled = enabled;
    if (isRunning()) {
        // Disabling clears the one delegate slot without checking that this layer holds it.
        GxDirector::sharedDirector()->getAccelerometer()->setDelegate(enabled ? this : nullptr);
    }
}

void GxLayer::setAccelerometerInterval(double seconds) {
    // The interval is not stored: a call while the accelerometer is disabled or the layer is not
    // running has no effect, so set it after entering.
    if (m_accelerometerEnabled && isRunning()) {
        GxDirector::sharedDirector()->getAccelerometer()->setAccelerometerInterval(
            static_cast<float>(seconds));
    }
}

bool GxLayer::isKeypadEnabled() const {
    return m_keypadEnabled;
}

void GxLayer::setKeypadEnabled(bool enabled) {
    if (enabled == m_keypadEnabled) {
        return;
    }
    m_keypadEnabled = enabled;
    // Before the layer runs, the flag alone is enough, as onEnter adds the delegate; adding it
    // here as well would register it twice.
    if (!isRunning()) {
        return;
    }
    GxKeypadDispatcher* dispatcher = GxDirector::sharedDirector()->getKeypadDispatcher();
    if (enabled) {
        dispatcher->addDelegate(this);
    } else {
        dispatcher->removeDelegate(this);
    }
}

void GxLayer::onBackKey() {}

void GxLayer::onMenuKey() {}

}  // namespace gx
