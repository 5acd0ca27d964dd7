#pragma once

#include <string>

namespace spine {

// The setup pose of one bone, relative to its parent.
struct spBoneData {
    std::string name;
    // Its position in the skeleton's bones; parents come before their children.
    int index = 0;
    // Null for a root bone.
    const spBoneData* parent = nullptr;
    // For debug drawing only.
    float length = 0;
    float x = 0;
    float y = 0;
    // Degrees, counter-clockwise.
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
    bool flipX = false;
    bool flipY = false;
    // Off: the parent's world scale, or rotation, does not reach this bone.
    bool inheritScale = true;
    bool inheritRotation = true;
};

}  // namespace spine
