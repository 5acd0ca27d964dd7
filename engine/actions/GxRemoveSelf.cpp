/*
 * Removes the node from its parent when updated, whatever the time passed in. The clean-up flag is
 * its only state of its own.
 */
#include "engine/actions/GxRemoveSelf.h"

#include "engine/nodes/GxNode.h"

namespace gx {

GxRemoveSelf* GxRemoveSelf::create(bool cleanup) {
    auto* action = new GxRemoveSelf();
    return gxAutoreleaseIfInit(action, action->init(cleanup));
}

bool GxRemoveSelf::init(bool cleanup) {
    m_cleanup = cleanup;
    return true;
}

GxObject* GxRemoveSelf::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxRemoveSelf>(zone);
    GxZone into(copy);
    GxActionInstant::copyWithZone(&into);
    copy->init(m_cleanup);
    return copy;
}

void GxRemoveSelf::update(float) {
    if (GxNode* target = getTarget()) {
        target->removeFromParentAndCleanup(m_cleanup);
    }
}

GxActionInstant* GxRemoveSelf::reverse() {
    // A removal has no opposite here: reversed, it removes the node again and does not put it
    // back.
    return GxRemoveSelf::create(m_cleanup);
}

}  // namespace gx
