/*
 * Copies the interval part of a camera action, and reverses one by wrapping it in a GxReverseTime.
 */
#include "engine/actions/GxActionCamera.h"

#include "engine/actions/GxReverseTime.h"

namespace gx {

GxObject* GxActionCamera::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxActionCamera>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    return copy;
}

GxActionInterval* GxActionCamera::reverse() {
    return GxReverseTime::create(this);
}

}  // namespace gx
