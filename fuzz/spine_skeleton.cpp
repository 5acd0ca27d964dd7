// Skeleton files of the skeleton runtime, read against the fixture atlas. Whatever a file holds, the data
// kept is safe to pose and draw: every attachment's world vertices fit the renderer's scratch buffer
// (written here into a buffer of exactly that size), triangles name existing vertices, deformations fit
// their mesh, draw orders are permutations and timelines name existing bones and slots; and every
// animation plays through an animation state, looping and not, in steps that cross its loops, posing
// what the renderer then draws.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "extensions/spine/spAnimationState.h"
#include "extensions/spine/spAtlas.h"
#include "extensions/spine/spMeshAttachmentBase.h"
#include "extensions/spine/spSkeleton.h"
#include "extensions/spine/spSkeletonData.h"
#include "extensions/spine/spSkeletonJson.h"
#include "fuzz/support/GxFuzzCheck.h"

namespace {

// Start-up builds one atlas that all inputs share through this borrowed pointer, while skeleton
// data, skeleton and vertex buffer are made anew for each input. An input the reader refuses ends
// there. Otherwise attachments are checked first, skin by skin, then the timelines, and playback
// comes last, so a bad index or length is met by a check before an animation uses it.
spine::spAtlas* g_atlas = nullptr;

// Hands the caller a new[] block with a zero byte after the text, which length leaves out: a
// 5-byte file gives 6 bytes and a length of 5.
unsigned char* readFile(const char* path, unsigned long* length) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    *length = in ? text.size() : 0;
    // Stream buffer iterators leave the stream's state flags alone, so this tests the opening: an
    // empty file still returns a one-byte block, not null.
    if (!in) {
        return nullptr;
    }
    auto* bytes = new unsigned char[text.size() + 1];
    std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = 0;
    return bytes;
}

void checkTimelines(const spine::spSkeletonData& data, const spine::spAnimation& animation) {
    const int bones = static_cast<int>(data.bones.size());
    const int slots = static_cast<int>(data.slots.size());
    for (const auto& timeline : animation.timelines) {
        // Must come before the next check, because back() on an empty vector is undefined.
        GX_FUZZ_CHECK(timeline->getFrameCount() > 0);
        GX_FUZZ_CHECK(timeline->times.back() <= animation.duration);
        switch (timeline->getType()) {
            case spine::spTimelineType::Rotate: {
                const auto& rotate = static_cast<const spine::spRotateTimeline&>(*timeline);
                GX_FUZZ_CHECK(rotate.boneIndex >= 0 && rotate.boneIndex < bones);
                GX_FUZZ_CHECK(rotate.angles.size() == rotate.times.size());
                for (const spine::spCurve& curve : rotate.curves) {
                    GX_FUZZ_CHECK(std::isfinite(curve.getPercent(0.5f)));
                }
                break;
            }
            case spine::spTimelineType::Ffd: {
                const auto& ffd = static_cast<const spine::spFfdTimeline&>(*timeline);
                GX_FUZZ_CHECK(ffd.slotIndex >= 0 && ffd.slotIndex < slots);
                const auto& mesh = static_cast<const spine::spMeshAttachmentBase&>(*ffd.attachment);
                for (const spine::spFfdTimeline::Key& key : ffd.keys) {
                    // A key stores only a run of the deformation, beginning at start: start 4 with
                    // 6 values needs a deform length of at least 10.
                    GX_FUZZ_CHECK(key.start + key.values.size() <=
                                  static_cast<size_t>(mesh.getDeformLength()));
                }
                break;
            }
            case spine::spTimelineType::DrawOrder: {
                for (const std::vector<int>& order :
                     static_cast<const spine::spDrawOrderTimeline&>(*timeline).drawOrders) {
                    std::vector<bool> seen(slots);
                    // An empty order is allowed. Any other has one entry per slot, which together
                    // with the range and repeat checks below makes it a permutation: with 3 slots,
                    // 2,0,1 passes and 2,0,2 fails at its third entry.
                    GX_FUZZ_CHECK(order.empty() || order.size() == seen.size());
                    for (int slot : order) {
                        // The range is tested first, so that seen is never indexed outside its
                        // size.
                        GX_FUZZ_CHECK(slot >= 0 && slot < slots && !seen[slot]);
                        seen[slot] = true;
                    }
                }
                break;
            }
            case spine::spTimelineType::Event:
                for (const spine::spEvent& event :
                     static_cast<const spine::spEventTimeline&>(*timeline).events) {
                    GX_FUZZ_CHECK(event.data != nullptr);
                }
                break;
            // Other timeline types get only the two checks above the switch.
            default:
                break;
        }
    }
}

// Writes the world vertices of what every slot shows, as the renderer does each frame.
void computeShownVertices(const spine::spSkeleton& skeleton, float* vertices) {
    for (const spine::spSlot& slot : skeleton.getSlots()) {
        // A slot may show nothing. Each attachment is given the start of the same buffer, so the
        // buffer has to hold the largest one, not their sum.
        if (const spine::spAttachment* attachment = slot.getAttachment()) {
            attachment->computeWorldVertices(slot, vertices);
        }
    }
}

// One state serves all animations, so each setAnimation on track 0 also replaces what played
// before; the skeleton goes back to its setup pose first.
void playAnimations(const spine::spSkeletonData& data, spine::spSkeleton& skeleton, float* vertices) {
    spine::spAnimationState state(data);
    state.eventListener = [](int, const spine::spEvent* event) { GX_FUZZ_CHECK(event->data != nullptr); };
    for (const spine::spAnimation& animation : data.animations) {
        for (const bool loop : {false, true}) {
            skeleton.setToSetupPose();
            state.setAnimation(0, &animation, loop);
            const float duration = animation.duration;
            // For a duration of 1 the steps are 0, 0.41, 0.7 and 2.6, adding up to 0, 0.41, 1.11
            // and 3.71: the third passes the end and the fourth passes two more loops. The added
            // constants keep time moving when the duration is 0.
            for (const float dt : {0.0f, duration * 0.4f + 0.01f, duration * 0.7f, duration * 2.5f + 0.1f}) {
                state.update(dt);
                state.apply(skeleton);
                // World vertices depend on the bones' world transforms, so these are refreshed
                // after the pose is applied and before any vertex is computed.
                skeleton.updateWorldTransform();
                computeShownVertices(skeleton, vertices);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spine::spHooks hooks;
    hooks.readFile = readFile;
    hooks.createTexture = [](spine::spAtlasPage* page, const char*, int) {
        // Fixed page dimensions stand in for a loaded image, so no texture is needed.
        page->width = 256;
        page->height = 128;
    };
    // Static, so the atlas outlives this function and g_atlas stays valid for every input.
    static std::unique_ptr<spine::spAtlas> atlas =
        spine::spAtlas::createFromFile(GX_SPINE_FIXTURES "unit.atlas", 0, hooks);
    GX_FUZZ_CHECK(atlas != nullptr);
    g_atlas = atlas.get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    spine::spSkeletonJson reader(*g_atlas);
    const auto skeletonData =
        reader.readSkeletonData(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!skeletonData) {
        return 0;
    }
    spine::spSkeleton skeleton(*skeletonData);
    // The renderer's scratch buffer, as a heap block of its exact size so a write past it is caught.
    const auto vertices = std::make_unique<float[]>(2 * spine::kSpMaxAttachmentVertices);
    for (const auto& skin : skeletonData->skins) {
        for (spine::spSlot& slot : skeleton.getSlots()) {
            for (const auto& [key, attachment] : skin->getAttachments(slot.getData().index)) {
                // Checked before computeWorldVertices below writes that many floats; the bound is
                // two floats, x and y, per vertex.
                GX_FUZZ_CHECK(attachment->getWorldVerticesLength() <= 2 * spine::kSpMaxAttachmentVertices);
                slot.setAttachment(attachment.get());
                // Only these two types are cast to the mesh base, since static_cast does not
                // verify the object's type.
                if (attachment->type == spine::spAttachmentType::Mesh ||
                    attachment->type == spine::spAttachmentType::SkinnedMesh) {
                    const auto& mesh = static_cast<const spine::spMeshAttachmentBase&>(*attachment);
                    for (uint16_t index : mesh.triangles) {
                        GX_FUZZ_CHECK(index < mesh.getVertexCount());
                    }
                    GX_FUZZ_CHECK(mesh.uvs.size() == mesh.regionUVs.size());
                    // Gives the slot a deformation of the mesh's full length, the same limit
                    // checkTimelines sets for keys, so the vertices are also computed with one in
                    // place.
                    slot.deform.assign(mesh.getDeformLength(), 1);
                }
                attachment->computeWorldVertices(slot, vertices.get());
            }
        }
    }
    for (const spine::spAnimation& animation : skeletonData->animations) {
        checkTimelines(*skeletonData, animation);
    }
    playAnimations(*skeletonData, skeleton, vertices.get());
    // Leaves the last animation's pose for the setup pose and updates the bones once more, with no
    // animation applied.
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
    return 0;
}
