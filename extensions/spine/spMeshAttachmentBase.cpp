#include "extensions/spine/spMeshAttachmentBase.h"

#include "extensions/spine/spAtlas.h"

namespace spine {

void spMeshAttachmentBase::setRegion(const spAtlasRegion& atlasRegion) {
    region = &atlasRegion;
    uvs.resize(regionUVs.size());
    const float width = atlasRegion.u2 - atlasRegion.u;
    const float height = atlasRegion.v2 - atlasRegion.v;
    // The mesh spans the packed rectangle: a trimmed picture's stripped edges are not given back.
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        const float s = regionUVs[i];
        const float t = regionUVs[i + 1];
        if (atlasRegion.rotate) {
            uvs[i] = atlasRegion.u + t * width;
            uvs[i + 1] = atlasRegion.v2 - s * height;
        } else {
            uvs[i] = atlasRegion.u + s * width;
            uvs[i + 1] = atlasRegion.v + t * height;
        }
    }
}

}  // namespace spine
