#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "extensions/spine/spAttachment.h"
#include "extensions/spine/spColor.h"

namespace spine {

struct spAtlasRegion;

// What meshes and skinned meshes share: a picture of the atlas cut into triangles.
class spMeshAttachmentBase : public spAttachment {
public:
    int getVertexCount() const { return static_cast<int>(regionUVs.size() / 2); }
    int getWorldVerticesLength() const override { return static_cast<int>(regionUVs.size()); }
    // The floats of a slot's deformation for this mesh: x, y per vertex, or per influence when skinned.
    virtual int getDeformLength() const = 0;

    // Maps regionUVs over region's packed rectangle into uvs.
    void setRegion(const spAtlasRegion& atlasRegion);

    // The atlas region's name.
    std::string path;
    // Per vertex, its place in the picture (0 to 1, v down).
    std::vector<float> regionUVs;
    // Per vertex, its texture coordinates in the page.
    std::vector<float> uvs;
    // Vertex indices, three per triangle, each below the vertex count.
    std::vector<uint16_t> triangles;
    // The outline vertices, which come first.
    int hullLength = 0;
    spColor color;
    // The picture's size in the editor; informational.
    float width = 0;
    float height = 0;
    const spAtlasRegion* region = nullptr;

protected:
    using spAttachment::spAttachment;
};

}  // namespace spine
