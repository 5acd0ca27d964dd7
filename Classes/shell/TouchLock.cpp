#include "Classes/shell/TouchLock.h"

#include "engine/GxDirector.h"
#include "engine/input/GxTouchDispatcher.h"

namespace {

int s_locks = 0;
int s_keptOpen = 0;

gx::GxTouchDispatcher* touchDispatcher() {
    return gx::GxDirector::sharedDirector()->getTouchDispatcher();
}

// Delivery as the locks and the popups keeping touches open say; answers whether it is on.
bool applyTouchDispatch() {
    const bool on = s_locks == 0 || s_keptOpen > 0;
    touchDispatcher()->setDispatchEvents(on);
    return on;
}

}  // namespace

void TouchLock::lock() {
    ++s_locks;
    if (!applyTouchDispatch() && s_locks == 1) {
        touchDispatcher()->cancelClaimedTouches();
    }
}

void TouchLock::unlock() {
    if (s_locks > 1) {
        --s_locks;
        return;
    }
    s_locks = 0;
    applyTouchDispatch();
}

void TouchLock::keepOpen() {
    ++s_keptOpen;
    applyTouchDispatch();
}

void TouchLock::stopKeepingOpen() {
    if (s_keptOpen > 0) {
        --s_keptOpen;
    }
    // Held touches would wait for ends that never come once delivery goes off.
    if (!applyTouchDispatch() && s_keptOpen == 0) {
        touchDispatcher()->cancelClaimedTouches();
    }
}

int TouchLock::count() {
    return s_locks;
}
