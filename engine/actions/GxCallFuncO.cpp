/*
 * Replaces the plain callback with one that takes a stored object, reached from the inherited
 * update through the overridden execute.
 */
#include "engine/actions/GxCallFuncO.h"

namespace gx {

GxCallFuncO* GxCallFuncO::create(GxObject* callbackTarget, GxCallFuncOSelector callback, GxObject* object) {
    auto* action = new GxCallFuncO();
    return gxAutoreleaseIfInit(action, action->initWithTarget(callbackTarget, callback, object));
}

GxCallFuncO::~GxCallFuncO() {
    gxReleaseNull(m_object);
}

GxObject* GxCallFuncO::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxCallFuncO>(zone);
    GxZone into(copy);
    GxCallFunc::copyWithZone(&into);
    // The copy shares the object and adds its own reference; a later setObject on either action
    // leaves the other's argument alone.
    copy->GxCallFuncO::initWithTarget(getCallbackTarget(), m_callFuncO, m_object);
    return copy;
}

// Only the callback and its target are checked: a null object is passed on as null.
void GxCallFuncO::execute() {
    if (m_callFuncO && getCallbackTarget()) {
        (getCallbackTarget()->*m_callFuncO)(m_object);
    }
}

void GxCallFuncO::setObject(GxObject* object) {
    gxAssignRetained(m_object, object);
}

uint32_t GxCallFuncO::getClassTypeInfo() {
    return gxCallFuncTypeInfo();
}

bool GxCallFuncO::initWithTarget(GxObject* callbackTarget, GxCallFuncOSelector callback, GxObject* object) {
    GxCallFunc::initWithTarget(callbackTarget);
    gxAssignRetained(m_object, object);
    m_callFuncO = callback;
    return true;
}

}  // namespace gx
