#pragma once

#include <vector>

#include "extensions/spine/spBoneData.h"

namespace spine {

// One bone of a skeleton: its pose relative to its parent (the inherited fields) and the world transform
// computed from it. Scale acts along the bone's own axes, so a world transform never skews.
class spBone : public spBonePose {
public:
    // Takes the setup pose; the world transform is the identity until updateWorldTransform.
    spBone(const spBoneData& data, spBone* parent);

    const spBoneData& getData() const { return *m_data; }
    spBone* getParent() const { return m_parent; }

    void setToSetupPose();
    // From the local pose and the parent's world transform, which must be current.
    void updateWorldTransform();

    // A point of the bone's space in the skeleton's space.
    void localToWorld(float localX, float localY, float* outX, float* outY) const {
        *outX = localX * m00 + localY * m01 + worldX;
        *outY = localX * m10 + localY * m11 + worldY;
    }
    // x, y pairs of the bone's space into the skeleton's space, each moved first by the pair of offsets
    // at the same place when offsets is not null (it is then as long as local).
    void localToWorld(const std::vector<float>& local, const std::vector<float>* offsets, float* world) const;

    // The world transform: position, rotation (degrees), scale and flips in the skeleton's space, and
    // the matrix [m00 m01; m10 m11] that maps the bone's axes there.
    float worldX = 0;
    float worldY = 0;
    float worldRotation = 0;
    float worldScaleX = 1;
    float worldScaleY = 1;
    bool worldFlipX = false;
    bool worldFlipY = false;
    float m00 = 1;
    float m01 = 0;
    float m10 = 0;
    float m11 = 1;

private:
    const spBoneData* m_data;
    spBone* m_parent;
};

}  // namespace spine
