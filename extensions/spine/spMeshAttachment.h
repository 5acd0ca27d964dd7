#pragma once

#include <string>
#include <vector>

#include "extensions/spine/spMeshAttachmentBase.h"

namespace spine {

// A textured triangle mesh whose vertices sit in the slot bone's space.
class spMeshAttachment : public spMeshAttachmentBase {
public:
    explicit spMeshAttachment(std::string name)
        : spMeshAttachmentBase(std::move(name), spAttachmentType::Mesh) {}

    int getDeformLength() const override { return static_cast<int>(vertices.size()); }
    // Through the slot's bone; the slot's deformation is added to the setup positions when it has this
    // mesh's length.
    void computeWorldVertices(const spSlot& slot, float* worldVertices) const override;

    // x, y per vertex in the bone's space.
    std::vector<float> vertices;
};

}  // namespace spine
