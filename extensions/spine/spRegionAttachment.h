#pragma once

#include <cstdint>
#include <string>

#include "extensions/spine/spAttachment.h"
#include "extensions/spine/spColor.h"

namespace spine {

class spBone;
struct spAtlasRegion;

// A textured quad placed in its bone's space.
class spRegionAttachment : public spAttachment {
public:
    // Corner indices of the quad's two triangles.
    static constexpr uint16_t kTriangles[6] = {0, 1, 2, 2, 3, 0};

    explicit spRegionAttachment(std::string name) : spAttachment(std::move(name), spAttachmentType::Region) {}

    int getWorldVerticesLength() const override { return 8; }
    // Through the slot's bone.
    void computeWorldVertices(const spSlot& slot, float* worldVertices) const override;
    // The four corners through bone: bottom-left, top-left, top-right, bottom-right.
    void computeWorldVertices(const spBone& bone, float* worldVertices) const;

    // Takes the picture's texture coordinates and its trimmed size from region and places the corners by
    // the fields below, which must be set first.
    void setRegion(const spAtlasRegion& atlasRegion);

    // The atlas region's name.
    std::string path;
    // The picture's centre in the bone's space, its rotation (degrees) and scale.
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
    // The untrimmed picture's size in skeleton units.
    float width = 32;
    float height = 32;
    spColor color;
    const spAtlasRegion* region = nullptr;
    // The corners in the bone's space and their texture coordinates, in corner order.
    float offset[8] = {};
    float uvs[8] = {};
};

}  // namespace spine
