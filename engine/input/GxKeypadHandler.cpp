/*
 * Pairs a delegate with the object behind it, so that holding the handler keeps the delegate
 * alive.
 */
#include "engine/input/GxKeypadHandler.h"

#include "engine/base/GxLog.h"
#include "engine/input/GxKeypadDelegate.h"

namespace gx {

GxKeypadHandler* GxKeypadHandler::handlerWithDelegate(GxKeypadDelegate* delegate) {
    auto* handler = new GxKeypadHandler();
    return gxAutoreleaseIfInit(handler, handler->initWithDelegate(delegate));
}

GxKeypadHandler::~GxKeypadHandler() {
    gxReleaseNull(m_delegateObject);
}

bool GxKeypadHandler::initWithDelegate(GxKeypadDelegate* delegate) {
    // GxKeypadDelegate does not derive from GxObject, so the object is found by a runtime
    // cross-cast, which yields null for a null delegate too.
    auto* object = dynamic_cast<GxObject*>(delegate);
    if (!object) {
        GxLog("keypad handler: the delegate is null or not an object; not registered");
        return false;
    }
    gxAssignRetained(m_delegateObject, object);
    m_delegate = delegate;
    return true;
}

}  // namespace gx
