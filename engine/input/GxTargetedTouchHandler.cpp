/*
 * Adds a set of claimed touches and a swallow flag to the basic touch handler. The three-argument
 * init runs the two-argument one, which creates the set, and stores the flag only if that
 * succeeds.
 */
#include "engine/input/GxTargetedTouchHandler.h"

#include "engine/base/GxSet.h"

namespace gx {

GxTargetedTouchHandler* GxTargetedTouchHandler::handlerWithDelegate(GxTouchDelegate* delegate, int priority,
                                                                    bool swallows) {
    auto* handler = new GxTargetedTouchHandler();
    return gxAutoreleaseIfInit(handler, handler->initWithDelegate(delegate, priority, swallows));
}

GxTargetedTouchHandler::~GxTargetedTouchHandler() {
    gxReleaseNull(m_claimedTouches);
}

bool GxTargetedTouchHandler::initWithDelegate(GxTouchDelegate* delegate, int priority) {
    if (!GxTouchHandler::initWithDelegate(delegate, priority)) {
        return false;
    }
    // A repeated init keeps the existing set and its claims instead of leaking it; the destructor
    // releases it.
    if (!m_claimedTouches) {
        m_claimedTouches = new GxSet();
    }
    return true;
}

bool GxTargetedTouchHandler::initWithDelegate(GxTouchDelegate* delegate, int priority, bool swallows) {
    if (!initWithDelegate(delegate, priority)) {
        return false;
    }
    m_swallowsTouches = swallows;
    return true;
}

}  // namespace gx
