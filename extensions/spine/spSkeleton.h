#pragma once

#include <string_view>
#include <vector>

#include "extensions/spine/spBone.h"
#include "extensions/spine/spColor.h"
#include "extensions/spine/spSlot.h"

namespace spine {

class spAttachment;
class spSkeletonData;

// One posable instance of skeleton data, which it shares and does not own: the bones' poses and world
// transforms, what each slot shows, the draw order, a tint and a clock. Main thread only, like the node
// that draws it.
class spSkeleton {
public:
    // In the setup pose, with world transforms computed.
    explicit spSkeleton(const spSkeletonData& data);
    spSkeleton(const spSkeleton&) = delete;
    spSkeleton& operator=(const spSkeleton&) = delete;

    const spSkeletonData& getData() const { return *m_data; }
    // In the data's order: parents before children; slot i and bone i are the data's slot and bone i.
    std::vector<spBone>& getBones() { return m_bones; }
    const std::vector<spBone>& getBones() const { return m_bones; }
    std::vector<spSlot>& getSlots() { return m_slots; }
    const std::vector<spSlot>& getSlots() const { return m_slots; }
    // The slots from back to front. Its length never changes; draw-order timelines permute it.
    std::vector<spSlot*>& getDrawOrder() { return m_drawOrder; }
    const std::vector<spSlot*>& getDrawOrder() const { return m_drawOrder; }

    // Every bone's world transform, parents first.
    void updateWorldTransform();
    // Bones, slots and draw order as the data sets them up.
    void setToSetupPose();
    void setBonesToSetupPose();
    // Slot tints and attachments, and the setup draw order.
    void setSlotsToSetupPose();

    // Null, or -1, when there is none of that name.
    spBone* findBone(std::string_view name);
    int findBoneIndex(std::string_view name) const;
    spSlot* findSlot(std::string_view name);
    int findSlotIndex(std::string_view name) const;
    // The default skin's attachment of that key for the slot, or null.
    const spAttachment* getAttachment(int slotIndex, std::string_view key) const;

    // Advances the clock.
    void update(float dt) { time += dt; }

    // Multiplies every slot's tint when drawn.
    spColor color;
    // Seconds since the skeleton was made, as advanced by update.
    float time = 0;

private:
    const spSkeletonData* m_data;
    std::vector<spBone> m_bones;
    std::vector<spSlot> m_slots;
    std::vector<spSlot*> m_drawOrder;
};

}  // namespace spine
