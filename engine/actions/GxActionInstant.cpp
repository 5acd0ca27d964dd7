/*
 * Applies an instant action by calling update(1) on each step; the update here does nothing, so
 * the effect comes from a subclass's override.
 */
#include "engine/actions/GxActionInstant.h"

namespace gx {

GxObject* GxActionInstant::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxActionInstant>(zone);
    GxZone into(copy);
    GxFiniteTimeAction::copyWithZone(&into);
    return copy;
}

bool GxActionInstant::isDone() {
    return true;
}

void GxActionInstant::step(float) {
    update(1.0f);
}

void GxActionInstant::update(float) {}

GxActionInstant* GxActionInstant::reverse() {
    return gxAutoreleasedCopy(this);
}

}  // namespace gx
