/*
 * Combines a bone's local pose with its parent's world transform and maps local points through the
 * result. Nothing is recomputed on a change of pose: updateWorldTransform must run again, on the
 * parent first, before localToWorld gives current points.
 */
#include "extensions/spine/spBone.h"

#include "extensions/spine/spBoneData.h"
#include "extensions/spine/spMath.h"

namespace spine {

spBone::spBone(const spBoneData& data, spBone* parent) : m_data(&data), m_parent(parent) {
    setToSetupPose();
}

void spBone::setToSetupPose() {
    static_cast<spBonePose&>(*this) = *m_data;
}

void spBone::updateWorldTransform() {
    if (m_parent) {
        const spBone& parent = *m_parent;
        parent.localToWorld(x, y, &worldX, &worldY);
        worldScaleX = m_data->inheritScale ? parent.worldScaleX * scaleX : scaleX;
        worldScaleY = m_data->inheritScale ? parent.worldScaleY * scaleY : scaleY;
        worldRotation = m_data->inheritRotation ? parent.worldRotation + rotation : rotation;
        // Flips combine as an exclusive or, so a flipped bone under a flipped parent is not
        // mirrored.
        worldFlipX = parent.worldFlipX != flipX;
        worldFlipY = parent.worldFlipY != flipY;
    } else {
        worldX = x;
        worldY = y;
        worldScaleX = scaleX;
        worldScaleY = scaleY;
        worldRotation = rotation;
        worldFlipX = flipX;
        worldFlipY = flipY;
    }
    float cosine = 1;
    float sine = 0;
    spCosSin(worldRotation, &cosine, &sine);
    m00 = cosine * worldScaleX;
    m01 = -sine * worldScaleY;
    m10 = sine * worldScaleX;
    m11 = cosine * worldScaleY;
    // The signs change after rotation, on the row that yields x or y, so a flip mirrors along the
    // skeleton's axes, not the bone's own.
    if (worldFlipX) {
        m00 = -m00;
        m01 = -m01;
    }
    if (worldFlipY) {
        m10 = -m10;
        m11 = -m11;
    }
}

void spBone::localToWorld(const std::vector<float>& local, const std::vector<float>* offsets,
                          float* world) const {
    // The bound skips an unpaired last value instead of reading past the end.
    for (size_t i = 0; i + 1 < local.size(); i += 2) {
        float localX = local[i];
        float localY = local[i + 1];
        if (offsets) {
            localX += (*offsets)[i];
            localY += (*offsets)[i + 1];
        }
        localToWorld(localX, localY, &world[i], &world[i + 1]);
    }
}

}  // namespace spine
