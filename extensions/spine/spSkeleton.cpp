/*
 * Builds a posable copy of the bones and slots of shared skeleton data and keeps their order, so
 * an index found in the data also serves here. After a bone's pose changes, updateWorldTransform
 * must run before world positions are read.
 */
#include "extensions/spine/spSkeleton.h"

#include "extensions/spine/spSkeletonData.h"

namespace spine {

spSkeleton::spSkeleton(const spSkeletonData& data) : m_data(&data) {
    // Bones and slots point at each other: the vectors are sized once and never grow.
    m_bones.reserve(data.bones.size());
    for (const spBoneData& bone : data.bones) {
        // The parent's index is lower than this bone's, so its element already exists when its
        // address is taken.
        m_bones.emplace_back(bone, bone.parent ? &m_bones[bone.parent->index] : nullptr);
    }
    m_slots.reserve(data.slots.size());
    for (const spSlotData& slot : data.slots) {
        m_slots.emplace_back(slot, m_bones[slot.bone->index], *this);
    }
    setToSetupPose();
    // Resetting the bones restores only local poses, so the world transforms are computed
    // separately.
    updateWorldTransform();
}

void spSkeleton::updateWorldTransform() {
    for (spBone& bone : m_bones) {
        bone.updateWorldTransform();
    }
}

void spSkeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void spSkeleton::setBonesToSetupPose() {
    for (spBone& bone : m_bones) {
        bone.setToSetupPose();
    }
}

void spSkeleton::setSlotsToSetupPose() {
    // Rebuilding the list from the slots undoes any permutation.
    m_drawOrder.clear();
    for (spSlot& slot : m_slots) {
        m_drawOrder.push_back(&slot);
        slot.setToSetupPose();
    }
}

spBone* spSkeleton::findBone(std::string_view name) {
    const int index = findBoneIndex(name);
    return index < 0 ? nullptr : &m_bones[index];
}

int spSkeleton::findBoneIndex(std::string_view name) const {
    return m_data->findBoneIndex(name);
}

spSlot* spSkeleton::findSlot(std::string_view name) {
    const int index = findSlotIndex(name);
    return index < 0 ? nullptr : &m_slots[index];
}

int spSkeleton::findSlotIndex(std::string_view name) const {
    return m_data->findSlotIndex(name);
}

const spAttachment* spSkeleton::getAttachment(int slotIndex, std::string_view key) const {
    // Without a default skin there is nothing to search, so the result is null.
    return m_data->defaultSkin ? m_data->defaultSkin->getAttachment(slotIndex, key) : nullptr;
}

}  // namespace spine
