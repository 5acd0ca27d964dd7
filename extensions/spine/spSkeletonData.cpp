/*
 * Looks up the parts of skeleton data by exact name. Each search walks its vector from the start,
 * so the cost grows with the number of items, and code that needs an item often does better to
 * keep the index or pointer.
 */
#include "extensions/spine/spSkeletonData.h"

namespace spine {
namespace {

template <typename T>
int indexByName(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer leads into the vector itself and holds only while that vector does not grow.
template <typename T>
const T* findByName(const std::vector<T>& items, std::string_view name) {
    const int index = indexByName(items, name);
    return index < 0 ? nullptr : &items[index];
}

}  // namespace

const spBoneData* spSkeletonData::findBone(std::string_view name) const {
    return findByName(bones, name);
}

int spSkeletonData::findBoneIndex(std::string_view name) const {
    return indexByName(bones, name);
}

const spSlotData* spSkeletonData::findSlot(std::string_view name) const {
    return findByName(slots, name);
}

int spSkeletonData::findSlotIndex(std::string_view name) const {
    return indexByName(slots, name);
}

const spSkin* spSkeletonData::findSkin(std::string_view name) const {
    // Skins are held by pointer and give their name through getName, so the shared templates do
    // not fit them.
    for (const std::unique_ptr<spSkin>& skin : skins) {
        if (skin->getName() == name) {
            return skin.get();
        }
    }
    return nullptr;
}

const spEventData* spSkeletonData::findEvent(std::string_view name) const {
    return findByName(events, name);
}

const spAnimation* spSkeletonData::findAnimation(std::string_view name) const {
    return findByName(animations, name);
}

}  // namespace spine
