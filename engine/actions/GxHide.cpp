/*
 * Hides the node at each update whatever the time passed in; the visibility it had before is not
 * recorded, so the reverse is a GxShow in either case.
 */
#include "engine/actions/GxHide.h"

#include "engine/actions/GxShow.h"
#include "engine/nodes/GxNode.h"

namespace gx {

GxHide* GxHide::create() {
    auto* action = new GxHide();
    action->autorelease();
    return action;
}

GxObject* GxHide::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxHide>(zone);
    GxZone into(copy);
    GxActionInstant::copyWithZone(&into);
    return copy;
}

void GxHide::update(float) {
    if (GxNode* target = getTarget()) {
        target->setVisible(false);
    }
}

GxActionInstant* GxHide::reverse() {
    return GxShow::create();
}

}  // namespace gx
