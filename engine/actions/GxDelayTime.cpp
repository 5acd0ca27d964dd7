/*
 * Adds no update of its own and no fields, so copying relies on GxActionInterval alone and reverse
 * needs only the duration.
 */
#include "engine/actions/GxDelayTime.h"

namespace gx {

GxDelayTime* GxDelayTime::create(float duration) {
    auto* action = new GxDelayTime();
    return gxAutoreleaseIfInit(action, action->initWithDuration(duration));
}

GxObject* GxDelayTime::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxDelayTime>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    return copy;
}

GxDelayTime* GxDelayTime::reverse() {
    return create(getDuration());
}

}  // namespace gx
