/*
 * Places a picture as a quad in its bone's space. setRegion does the costly part once, turning
 * placement, trimming and rotation into four fixed corners; each later pose only sends those
 * corners through the bone. Changing a placement field has no effect until setRegion runs again.
 */
#include "extensions/spine/spRegionAttachment.h"

#include <algorithm>

#include "extensions/spine/spAtlas.h"
#include "extensions/spine/spBone.h"
#include "extensions/spine/spMath.h"
#include "extensions/spine/spSlot.h"

namespace spine {

void spRegionAttachment::computeWorldVertices(const spSlot& slot, float* worldVertices) const {
    computeWorldVertices(slot.getBone(), worldVertices);
}

void spRegionAttachment::computeWorldVertices(const spBone& bone, float* worldVertices) const {
    for (int corner = 0; corner < 8; corner += 2) {
        bone.localToWorld(offset[corner], offset[corner + 1], &worldVertices[corner],
                          &worldVertices[corner + 1]);
    }
}

void spRegionAttachment::setRegion(const spAtlasRegion& atlasRegion) {
    region = &atlasRegion;
    // Corners BL, TL, TR, BR; a rotated picture lies a quarter turn counter-clockwise in the page.
    if (atlasRegion.rotate) {
        // The order of corners stays the same and only their texture coordinates turn: going up
        // the picture, from bottom-left to top-left, runs from u2 to u in the page.
        const float rotated[8] = {atlasRegion.u2, atlasRegion.v2, atlasRegion.u,  atlasRegion.v2,
                                  atlasRegion.u,  atlasRegion.v,  atlasRegion.u2, atlasRegion.v};
        std::copy(rotated, rotated + 8, uvs);
    } else {
        const float upright[8] = {atlasRegion.u,  atlasRegion.v2, atlasRegion.u,  atlasRegion.v,
                                  atlasRegion.u2, atlasRegion.v,  atlasRegion.u2, atlasRegion.v2};
        std::copy(upright, upright + 8, uvs);
    }

    // The packed picture covers only the part of the untrimmed size its transparent edges left.
    const float regionScaleX = width / static_cast<float>(atlasRegion.originalWidth) * scaleX;
    const float regionScaleY = height / static_cast<float>(atlasRegion.originalHeight) * scaleY;
    // With width and originalWidth 100, scaleX 1, offsetX 10 and a packed width of 80, left is -50
    // + 10 = -40 and right is -40 + 80 = 40.
    const float left = -width / 2 * scaleX + static_cast<float>(atlasRegion.offsetX) * regionScaleX;
    const float bottom = -height / 2 * scaleY + static_cast<float>(atlasRegion.offsetY) * regionScaleY;
    const float right = left + static_cast<float>(atlasRegion.width) * regionScaleX;
    const float top = bottom + static_cast<float>(atlasRegion.height) * regionScaleY;

    float cosine = 1;
    float sine = 0;
    spCosSin(rotation, &cosine, &sine);
    const float corners[8] = {left, bottom, left, top, right, top, right, bottom};
    for (int i = 0; i < 8; i += 2) {
        // Rotation turns the corners about the picture's centre, so x and y are added after it.
        offset[i] = corners[i] * cosine - corners[i + 1] * sine + x;
        offset[i + 1] = corners[i] * sine + corners[i + 1] * cosine + y;
    }
}

}  // namespace spine
