/*
 * Sets its node visible at an update, whatever the t, and does nothing without a target; reverse
 * gives a hiding action and does not restore an earlier visibility.
 */
#include "engine/actions/GxShow.h"

#include "engine/actions/GxHide.h"
#include "engine/nodes/GxNode.h"

namespace gx {

GxShow* GxShow::create() {
    auto* action = new GxShow();
    action->autorelease();
    return action;
}

GxObject* GxShow::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxShow>(zone);
    GxZone into(copy);
    GxActionInstant::copyWithZone(&into);
    return copy;
}

void GxShow::update(float) {
    if (GxNode* target = getTarget()) {
        target->setVisible(true);
    }
}

GxActionInstant* GxShow::reverse() {
    return GxHide::create();
}

}  // namespace gx
