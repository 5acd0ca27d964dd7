#pragma once

#include <string>
#include <vector>

#include "extensions/spine/spMeshAttachmentBase.h"

namespace spine {

// A textured triangle mesh whose vertices follow several bones each, by weight.
class spSkinnedMeshAttachment : public spMeshAttachmentBase {
public:
    explicit spSkinnedMeshAttachment(std::string name)
        : spMeshAttachmentBase(std::move(name), spAttachmentType::SkinnedMesh) {}

    int getDeformLength() const override { return static_cast<int>(weights.size() / 3 * 2); }
    // Each vertex is the weighted sum of its bones' transforms of its bind positions; the slot's
    // deformation, when it has this mesh's length, moves each bind position first.
    void computeWorldVertices(const spSlot& slot, float* worldVertices) const override;

    // Per vertex in uv order: the number of bones that move it, then those bones' indices in the
    // skeleton.
    std::vector<int> bones;
    // Per influence, in the order of bones: the bind position in that bone's space and the weight.
    std::vector<float> weights;
};

}  // namespace spine
