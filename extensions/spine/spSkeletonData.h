#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "extensions/spine/spAnimation.h"
#include "extensions/spine/spBoneData.h"
#include "extensions/spine/spEventData.h"
#include "extensions/spine/spSkin.h"
#include "extensions/spine/spSlotData.h"

namespace spine {

// Everything a skeleton file defines: bones, slots, skins with their attachments, events and
// animations. Read once (spSkeletonJson) and never changed after, so any number of skeletons on the main
// thread may share it; it must outlive them, and the atlas it was read against must outlive it.
class spSkeletonData {
public:
    spSkeletonData() = default;
    spSkeletonData(const spSkeletonData&) = delete;
    spSkeletonData& operator=(const spSkeletonData&) = delete;

    const spBoneData* findBone(std::string_view name) const;
    // -1 when there is none.
    int findBoneIndex(std::string_view name) const;
    const spSlotData* findSlot(std::string_view name) const;
    int findSlotIndex(std::string_view name) const;
    const spSkin* findSkin(std::string_view name) const;
    const spEventData* findEvent(std::string_view name) const;
    const spAnimation* findAnimation(std::string_view name) const;

    // From the file's "skeleton" entry; informational.
    std::string version;
    std::string hash;
    float width = 0;
    float height = 0;

    // Parents before children.
    std::vector<spBoneData> bones;
    // In setup draw order.
    std::vector<spSlotData> slots;
    std::vector<std::unique_ptr<spSkin>> skins;
    // The skin named "default", or null.
    const spSkin* defaultSkin = nullptr;
    std::vector<spEventData> events;
    std::vector<spAnimation> animations;
};

}  // namespace spine
