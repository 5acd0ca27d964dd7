/*
 * Poses a skinned mesh by walking the packed bones list with one cursor and the weights and
 * deformation with another, which advances one influence at a time.
 */
#include "extensions/spine/spSkinnedMeshAttachment.h"

#include "extensions/spine/spBone.h"
#include "extensions/spine/spSkeleton.h"
#include "extensions/spine/spSlot.h"

namespace spine {

void spSkinnedMeshAttachment::computeWorldVertices(const spSlot& slot, float* worldVertices) const {
    const std::vector<spBone>& skeletonBones = slot.getSkeleton().getBones();
    // Three weight floats per influence go with two offsets: 12 floats are 4 influences and need 8
    // offsets. Any other size leaves the bind positions as they are.
    const bool deformed = slot.deform.size() == weights.size() / 3 * 2;
    size_t next = 0;
    size_t influence = 0;
    for (size_t vertex = 0; vertex + 1 < regionUVs.size(); vertex += 2) {
        float worldX = 0;
        float worldY = 0;
        // If bones starts 2, 5, 7, end is 3: the loop reads bones 5 and 7 and leaves next on the
        // following vertex's count.
        const size_t end = next + 1 + static_cast<size_t>(bones[next]);
        for (++next; next < end; ++next, ++influence) {
            const spBone& bone = skeletonBones[bones[next]];
            float x = weights[influence * 3];
            float y = weights[influence * 3 + 1];
            if (deformed) {
                x += slot.deform[influence * 2];
                y += slot.deform[influence * 2 + 1];
            }
            const float weight = weights[influence * 3 + 2];
            float boneX = 0;
            float boneY = 0;
            bone.localToWorld(x, y, &boneX, &boneY);
            worldX += boneX * weight;
            worldY += boneY * weight;
        }
        worldVertices[vertex] = worldX;
        worldVertices[vertex + 1] = worldY;
    }
}

}  // namespace spine
