#pragma once

#include <vector>

#include "extensions/spine/spColor.h"

namespace spine {

class spAttachment;
class spBone;
class spSkeleton;
struct spSlotData;

// One slot of a skeleton: what it shows now, in which tint, and how its mesh is deformed.
class spSlot {
public:
    // Empty and white until setToSetupPose.
    spSlot(const spSlotData& data, spBone& bone, spSkeleton& skeleton)
        : m_data(&data), m_bone(&bone), m_skeleton(&skeleton) {}

    const spSlotData& getData() const { return *m_data; }
    spBone& getBone() const { return *m_bone; }
    spSkeleton& getSkeleton() const { return *m_skeleton; }

    // Null when the slot shows nothing.
    const spAttachment* getAttachment() const { return m_attachment; }
    // Shows attachment (null: nothing) and drops the deformation, which belonged to the old one.
    void setAttachment(const spAttachment* attachment);

    // The setup tint, and the setup attachment looked up in the skeleton's skins.
    void setToSetupPose();

    spColor color;
    // Offsets over the shown mesh's setup vertices: x, y per vertex of a mesh, per influence of a
    // skinned mesh. Used only while it has the mesh's deform length; empty for the setup shape.
    std::vector<float> deform;

private:
    const spSlotData* m_data;
    spBone* m_bone;
    spSkeleton* m_skeleton;
    const spAttachment* m_attachment = nullptr;
};

}  // namespace spine
