/*
 * Places a mesh's vertices through the slot's bone, adding the slot's deformation only when its
 * length matches the mesh.
 */
#include "extensions/spine/spMeshAttachment.h"

#include "extensions/spine/spBone.h"
#include "extensions/spine/spSlot.h"

namespace spine {

void spMeshAttachment::computeWorldVertices(const spSlot& slot, float* worldVertices) const {
    const bool deformed = slot.deform.size() == vertices.size();
    slot.getBone().localToWorld(vertices, deformed ? &slot.deform : nullptr, worldVertices);
}

}  // namespace spine
