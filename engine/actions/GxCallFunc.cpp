/*
 * Wraps a callback as an action: update ignores the time and calls the virtual execute, so a
 * subclass changes the call by overriding execute alone.
 */
#include "engine/actions/GxCallFunc.h"

#include "engine/base/TypeInfo.h"

namespace gx {

GxCallFunc* GxCallFunc::create(GxObject* callbackTarget, GxCallFuncSelector callback) {
    auto* action = new GxCallFunc();
    const bool initialised = action->initWithTarget(callbackTarget);
    action->m_callFunc = callback;
    return gxAutoreleaseIfInit(action, initialised);
}

GxCallFunc::~GxCallFunc() {
    gxReleaseNull(m_callbackTarget);
}

GxObject* GxCallFunc::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxCallFunc>(zone);
    GxZone into(copy);
    GxActionInstant::copyWithZone(&into);
    copy->GxCallFunc::initWithTarget(m_callbackTarget);
    // Copied separately because initWithTarget sets only the callback target.
    copy->m_callFunc = m_callFunc;
    return copy;
}

void GxCallFunc::update(float) {
    execute();
}

// The callback stays as it is, so a new target is called with the old member function.
bool GxCallFunc::initWithTarget(GxObject* callbackTarget) {
    gxAssignRetained(m_callbackTarget, callbackTarget);
    return true;
}

void GxCallFunc::execute() {
    if (m_callFunc && m_callbackTarget) {
        (m_callbackTarget->*m_callFunc)();
    }
}

uint32_t gxCallFuncTypeInfo() {
    static const uint32_t hash = gxTypeNameHash("N2gx10GxCallFuncE");
    return hash;
}

}  // namespace gx
