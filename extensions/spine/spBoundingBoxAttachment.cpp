/*
 * Gives a hit polygon's corners in the skeleton's space by sending them through the slot's bone.
 */
#include "extensions/spine/spBoundingBoxAttachment.h"

#include "extensions/spine/spBone.h"
#include "extensions/spine/spSlot.h"

namespace spine {

void spBoundingBoxAttachment::computeWorldVertices(const spSlot& slot, float* worldVertices) const {
    slot.getBone().localToWorld(vertices, nullptr, worldVertices);
}

}  // namespace spine
