/*
 * Packs a target, a member function pointer and an event number into an autoreleased object, so
 * that the call can be stored and made later with the sender given to invoke.
 */
#include "extensions/controls/GxInvocation.h"

namespace gx::extension {

GxInvocation* GxInvocation::create(GxObject* target, GxControlSelector action, unsigned int controlEvent) {
    auto* invocation = new GxInvocation(target, action, controlEvent);
    invocation->autorelease();
    return invocation;
}

GxInvocation::GxInvocation(GxObject* target, GxControlSelector action, unsigned int controlEvent)
    : m_action(action), m_target(target), m_controlEvent(controlEvent) {}

void GxInvocation::invoke(GxObject* sender) {
    if (m_target && m_action) {
        (m_target->*m_action)(sender, m_controlEvent);
    }
}

}  // namespace gx::extension
