#pragma once

#include <string>
#include <vector>

#include "extensions/spine/spAttachment.h"

namespace spine {

// A polygon in the slot bone's space, for hit tests; never drawn.
class spBoundingBoxAttachment : public spAttachment {
public:
    explicit spBoundingBoxAttachment(std::string name)
        : spAttachment(std::move(name), spAttachmentType::BoundingBox) {}

    int getWorldVerticesLength() const override { return static_cast<int>(vertices.size()); }
    void computeWorldVertices(const spSlot& slot, float* worldVertices) const override;

    // x, y per vertex.
    std::vector<float> vertices;
};

}  // namespace spine
