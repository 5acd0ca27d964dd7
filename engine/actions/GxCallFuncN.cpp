/*
 * Replaces the plain callback with one that takes a node, kept in its own field; the inherited
 * update reaches it through the overridden execute.
 */
#include "engine/actions/GxCallFuncN.h"

namespace gx {

GxCallFuncN* GxCallFuncN::create(GxObject* callbackTarget, GxCallFuncNSelector callback) {
    auto* action = new GxCallFuncN();
    return gxAutoreleaseIfInit(action, action->initWithTarget(callbackTarget, callback));
}

GxObject* GxCallFuncN::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxCallFuncN>(zone);
    GxZone into(copy);
    GxCallFunc::copyWithZone(&into);
    copy->GxCallFuncN::initWithTarget(getCallbackTarget(), m_callFuncN);
    return copy;
}

// The node is read at the time of the call, so one action restarted on another node passes that
// node.
void GxCallFuncN::execute() {
    if (m_callFuncN && getCallbackTarget()) {
        (getCallbackTarget()->*m_callFuncN)(getTarget());
    }
}

uint32_t GxCallFuncN::getClassTypeInfo() {
    return gxCallFuncTypeInfo();
}

bool GxCallFuncN::initWithTarget(GxObject* callbackTarget, GxCallFuncNSelector callback) {
    GxCallFunc::initWithTarget(callbackTarget);
    m_callFuncN = callback;
    return true;
}

}  // namespace gx
