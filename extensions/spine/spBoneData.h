#pragma once

#include <string>

namespace spine {

// A bone's pose relative to its parent: position in the parent's space, rotation in degrees
// (counter-clockwise), scale along the bone's own axes, flips.
struct spBonePose {
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
    bool flipX = false;
    bool flipY = false;
};

// One bone of skeleton data: its setup pose and how it inherits from its parent.
struct spBoneData : spBonePose {
    std::string name;
    // Its position in the skeleton's bones; parents come before their children.
    int index = 0;
    // Null for a root bone.
    const spBoneData* parent = nullptr;
    // For debug drawing only.
    float length = 0;
    // Off: the parent's world scale, or rotation, does not reach this bone.
    bool inheritScale = true;
    bool inheritRotation = true;
};

}  // namespace spine
