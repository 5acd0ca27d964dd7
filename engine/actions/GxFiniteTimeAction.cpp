/*
 * Copies the duration on top of what the base action copies, and makes "no reverse" the default
 * answer.
 */
#include "engine/actions/GxFiniteTimeAction.h"

namespace gx {

GxObject* GxFiniteTimeAction::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxFiniteTimeAction>(zone);
    GxZone into(copy);
    GxAction::copyWithZone(&into);
    copy->m_duration = m_duration;
    return copy;
}

GxFiniteTimeAction* GxFiniteTimeAction::reverse() {
    return nullptr;
}

}  // namespace gx
