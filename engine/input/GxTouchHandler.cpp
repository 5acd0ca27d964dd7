/*
 * Ties one delegate to a priority and holds a reference to the delegate's object until
 * letGoOfDelegate or the destructor gives it up.
 */
#include "engine/input/GxTouchHandler.h"

#include "engine/base/GxLog.h"

namespace gx {

GxTouchHandler::~GxTouchHandler() {
    gxReleaseNull(m_delegateObject);
}

bool GxTouchHandler::initWithDelegate(GxTouchDelegate* delegate, int priority) {
    auto* object = dynamic_cast<GxObject*>(delegate);
    if (!object) {
        GxLog("touch handler: the delegate is null or not an object; not registered");
        return false;
    }
    gxAssignRetained(m_delegateObject, object);
    m_delegate = delegate;
    m_priority = priority;
    return true;
}

void GxTouchHandler::letGoOfDelegate() {
    // Cleared before the release, so a destructor it triggers finds no delegate here.
    m_delegate = nullptr;
    gxReleaseNull(m_delegateObject);
}

}  // namespace gx
