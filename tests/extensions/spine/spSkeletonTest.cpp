/*
 * Checks how local bone values become world transforms and how attachments turn those into world
 * vertices, using one small skeleton that is read afresh for each test. Bone changes reach the
 * world values only through updateWorldTransform, so the tests that move a bone call it before
 * asking for vertices. Slot deformations and attachments are read when vertices are computed and
 * need no such call. The expected coordinates are worked out from the setup pose, with the hip at
 * (0, 60) and the arm at (10, 90) pointing up, so a change to unit.json means working them out
 * again.
 */
#include "extensions/spine/spSkeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "extensions/spine/spAttachment.h"
#include "extensions/spine/spBoneData.h"
#include "extensions/spine/spMeshAttachment.h"
#include "extensions/spine/spRegionAttachment.h"
#include "extensions/spine/spSkeletonData.h"
#include "extensions/spine/spSkeletonJson.h"
#include "extensions/spine/spSlotData.h"
#include "tests/extensions/spine/spTestHost.h"
#include "tests/support/GxAllocationCounter.h"

namespace spine::test {
namespace {

// Quarter turns go through float sines and cosines, which give a tiny remainder instead of an
// exact 0, so computed world values are compared with this slack. Values merely copied from the
// data are compared exactly.
constexpr float kTolerance = 1e-4f;

class spSkeletonTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, which is why the tests dereference
    // m_data without checking it.
    void SetUp() override { ASSERT_TRUE(m_host.read("unit.atlas", "unit.json", &m_atlas, &m_data)); }

    // The world vertices of what the slot shows, sized as the attachment says.
    static std::vector<float> worldVertices(const spSlot& slot) {
        const spAttachment* attachment = slot.getAttachment();
        // ASSERT_NE would not compile in a function that returns a value, so the failure is
        // recorded here and the empty result below avoids the null dereference.
        EXPECT_NE(attachment, nullptr) << slot.getData().name;
        if (!attachment) {
            return {};
        }
        // The length counts floats, not vertices: a four-cornered region gives 8.
        std::vector<float> vertices(attachment->getWorldVerticesLength());
        attachment->computeWorldVertices(slot, vertices.data());
        return vertices;
    }

    static void expectVertices(const std::vector<float>& actual, const std::vector<float>& expected) {
        // Stops the loop from indexing past the shorter vector. It leaves only this helper, and
        // the calling test carries on.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(actual[i], expected[i], kTolerance) << "float " << i;
        }
    }

    // Members are destroyed in reverse order, so the data goes first, then the atlas, then the
    // host that read them. Keep the declarations in this order.
    spTestHost m_host;
    std::unique_ptr<spAtlas> m_atlas;
    std::unique_ptr<spSkeletonData> m_data;
};

TEST_F(spSkeletonTest, ANewSkeletonIsInItsSetupPoseWithWorldTransforms) {
    spSkeleton skeleton(*m_data);
    ASSERT_EQ(skeleton.getBones().size(), 5u);
    ASSERT_EQ(skeleton.getSlots().size(), 5u);

    const spBone* arm = skeleton.findBone("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(&arm->getData(), m_data->findBone("arm"));
    EXPECT_EQ(arm->getParent(), skeleton.findBone("hip"));
    EXPECT_EQ(arm->rotation, 90);
    EXPECT_NEAR(arm->worldX, 10, kTolerance);
    // The arm sits at (10, 30) in the unrotated hip's space, and the hip is at (0, 60), which
    // gives (10, 90).
    EXPECT_NEAR(arm->worldY, 90, kTolerance);
    EXPECT_NEAR(arm->worldRotation, 90, kTolerance);
    // m00 and m10 are the world direction of the bone's own x axis, here (cos 90, sin 90) = (0,
    // 1).
    EXPECT_NEAR(arm->m00, 0, kTolerance);
    EXPECT_NEAR(arm->m10, 1, kTolerance);

    // 42 along the arm, which points up.
    const spBone* action = skeleton.findBone("action");
    EXPECT_NEAR(action->worldX, 10, kTolerance);
    EXPECT_NEAR(action->worldY, 132, kTolerance);
    EXPECT_EQ(skeleton.findBone("leg"), nullptr);
    EXPECT_EQ(skeleton.findBoneIndex("action"), 3);

    const spSlot* body = skeleton.findSlot("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(&body->getBone(), skeleton.findBone("hip"));
    EXPECT_EQ(body->getAttachment(), m_data->defaultSkin->getAttachment(0, "torso"));
    EXPECT_EQ(skeleton.findSlot("hitbox")->getAttachment(), nullptr);
    // The byte 0xcc is 204, and 204 / 255 gives a green of 0.8.
    EXPECT_FLOAT_EQ(skeleton.findSlot("glow")->color.g, 0xcc / 255.f);
    ASSERT_EQ(skeleton.getDrawOrder().size(), 5u);
    // The draw order holds pointers to the skeleton's own slots and starts out in slot order.
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(skeleton.getDrawOrder()[i], &skeleton.getSlots()[i]);
    }
    EXPECT_EQ(skeleton.color.a, 1);
    EXPECT_EQ(skeleton.time, 0);
}

// The keys are JSON fragments pasted in just before a bone's closing brace, so each is either
// empty or starts with a comma. The floats are the child's expected world values.
struct InheritanceCase {
    const char* name;
    const char* parentKeys;
    const char* childKeys;
    float worldX, worldY, worldRotation, m00, m01, m10, m11;
};

TEST_F(spSkeletonTest, ChildrenInheritPositionAlwaysAndScaleRotationAndFlipsAsTheirFlagsSay) {
    // Parent: turned a quarter, stretched twice along its own x. Child: (10, 5), 30 degrees, 3 along x.
    const float c120 = -0.5f, s120 = 0.8660254f, c30 = 0.8660254f, s30 = 0.5f;
    // The parent maps (x, y) to (-y, 2x), so (10, 5) lands on (-5, 20) even when scale or rotation
    // isn't inherited. Scales multiply along the child's own axes, 2 * 3 = 6, without the shear a
    // full matrix product would bring. A flip on x negates m00 and m01, and a flip on y negates
    // m10 and m11; the parent's flip also mirrors the child's position, turning -5 into 5.
    const InheritanceCase cases[] = {
        {"everything", "", "", -5, 20, 120, 6 * c120, -s120, 6 * s120, c120},
        {"no scale", "", R"(, "inheritScale": false)", -5, 20, 120, 3 * c120, -s120, 3 * s120, c120},
        {"no rotation", "", R"(, "inheritRotation": false)", -5, 20, 30, 6 * c30, -s30, 6 * s30, c30},
        {"flipped parent", R"(, "flipX": true)", "", 5, 20, 120, -6 * c120, s120, 6 * s120, c120},
        {"flipped child", "", R"(, "flipY": true)", -5, 20, 120, 6 * c120, -s120, -6 * s120, -c120},
    };
    for (const InheritanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string json = std::string(R"({"bones": [
            {"name": "parent", "rotation": 90, "scaleX": 2)") +
                                 c.parentKeys + R"(},
            {"name": "child", "parent": "parent", "x": 10, "y": 5, "rotation": 30, "scaleX": 3)" +
                                 c.childKeys + "}]}";
        spSkeletonJson reader(*m_atlas);
        const auto data = reader.readSkeletonData(json);
        ASSERT_NE(data, nullptr) << reader.getError();
        spSkeleton skeleton(*data);
        // Bones keep the order of the JSON array, so the child is at index 1.
        const spBone& child = skeleton.getBones()[1];
        EXPECT_NEAR(child.worldX, c.worldX, kTolerance);
        EXPECT_NEAR(child.worldY, c.worldY, kTolerance);
        EXPECT_NEAR(child.worldRotation, c.worldRotation, kTolerance);
        EXPECT_NEAR(child.m00, c.m00, kTolerance);
        EXPECT_NEAR(child.m01, c.m01, kTolerance);
        EXPECT_NEAR(child.m10, c.m10, kTolerance);
        EXPECT_NEAR(child.m11, c.m11, kTolerance);
    }
}

TEST_F(spSkeletonTest, APosedBoneMovesItsChildrenOnTheNextWorldUpdate) {
    spSkeleton skeleton(*m_data);
    spBone* hip = skeleton.findBone("hip");
    hip->x = 100;
    hip->rotation = -90;
    EXPECT_NEAR(skeleton.findBone("action")->worldX, 10, kTolerance) << "not before the update";
    skeleton.updateWorldTransform();
    // The arm now points along +x from (100 + 30, 60 - 10).
    const spBone* action = skeleton.findBone("action");
    EXPECT_NEAR(action->worldX, 172, kTolerance);
    EXPECT_NEAR(action->worldY, 50, kTolerance);
}

TEST_F(spSkeletonTest, RegionVerticesGoThroughTheSlotsBone) {
    spSkeleton skeleton(*m_data);
    // The torso's corners (-29, -39) ... (31, 51) on the hip at (0, 60).
    expectVertices(worldVertices(*skeleton.findSlot("body")), {-29, 21, -29, 111, 31, 111, 31, 21});
}

TEST_F(spSkeletonTest, ARotatedScaledRegionOnARotatedBone) {
    spSkeleton skeleton(*m_data);
    // The corner (-24, -8) turns to (-8, 24), shifts to (12, 24), and the arm takes it to (-24,
    // 12) + (10, 90) = (-14, 102).
    const spSlot& glow = *skeleton.findSlot("glow");
    // 32 x 16 stretched 1.5 along x, turned -90 about (20, 0), then through the arm (up from (10, 90)).
    expectVertices(worldVertices(glow), {-14, 102, -14, 118, 34, 118, 34, 102});
    const auto& spark = static_cast<const spRegionAttachment&>(*glow.getAttachment());
    // Going up the image's left edge, from the first corner to the second, changes u and not v:
    // the region lies turned on its page.
    expectVertices(std::vector<float>(spark.uvs, spark.uvs + 8), {0.25f, 0.5f, 0, 0.5f, 0, 0, 0.25f, 0});
}

TEST_F(spSkeletonTest, MeshVerticesGoThroughTheSlotsBoneWithTheirDeformation) {
    spSkeleton skeleton(*m_data);
    spSlot& flag = *skeleton.findSlot("flag");
    expectVertices(worldVertices(flag), {40, 70, -20, 70, -20, 110, 40, 110});

    // The offset is added in the bone's space before the transform. This bone is turned 90
    // degrees, so (1, 2) moves the first vertex by (-2, 1), from (40, 70) to (38, 71).
    flag.deform = {1, 2, 0, 0, 0, 0, 0, 0};
    expectVertices(worldVertices(flag), {38, 71, -20, 70, -20, 110, 40, 110});
    // A deformation of another length belongs to another mesh.
    flag.deform = {1, 2};
    expectVertices(worldVertices(flag), {40, 70, -20, 70, -20, 110, 40, 110});
}

TEST_F(spSkeletonTest, SkinnedMeshVerticesAreTheWeightedSumsOfTheirBones) {
    spSkeleton skeleton(*m_data);
    spSlot& cape = *skeleton.findSlot("cape");
    // Hip alone; half hip, half arm; arm alone; a quarter root, three quarters hip.
    expectVertices(worldVertices(cape), {-20, 30, -15, 105, 10, 90, 20, 15});

    skeleton.findBone("arm")->rotation = 0;
    skeleton.updateWorldTransform();
    // Only the second vertex moves. Its hip half stays at (-20, 90) while its arm half goes from
    // (-10, 120) to (40, 110), so the average goes from (-15, 105) to (10, 100). The third vertex
    // lies on the arm's origin, which rotation leaves in place.
    expectVertices(worldVertices(cape), {-20, 30, 10, 100, 10, 90, 20, 15});

    // One x, y per influence: the first influence moves its bind position.
    cape.deform.assign(12, 0);
    cape.deform[0] = 2;
    cape.deform[1] = 4;
    expectVertices(worldVertices(cape), {-18, 34, 10, 100, 10, 90, 20, 15});
}

TEST_F(spSkeletonTest, BoundingBoxesGoThroughTheSlotsBone) {
    spSkeleton skeleton(*m_data);
    spSlot& hitbox = *skeleton.findSlot("hitbox");
    // The slot shows nothing in the setup pose, so the box has to be attached before it has
    // vertices.
    hitbox.setAttachment(skeleton.getAttachment(hitbox.getData().index, "box"));
    skeleton.findBone("root")->x = 5;
    skeleton.updateWorldTransform();
    expectVertices(worldVertices(hitbox), {-25, 0, 35, 0, 35, 120, -25, 120});
}

TEST_F(spSkeletonTest, AttachmentsAreLookedUpInTheDefaultSkin) {
    spSkeleton skeleton(*m_data);
    const int body = skeleton.findSlotIndex("body");
    EXPECT_EQ(skeleton.getAttachment(body, "torso"), m_data->defaultSkin->getAttachment(body, "torso"));
    EXPECT_EQ(skeleton.getAttachment(body, "spark"), nullptr) << "another slot's key";
    // An index outside the slots gives null, so the -1 that findSlotIndex returns for an unknown
    // name can be passed straight on.
    EXPECT_EQ(skeleton.getAttachment(-1, "torso"), nullptr);
    EXPECT_EQ(skeleton.getAttachment(50, "torso"), nullptr);
    EXPECT_EQ(skeleton.findSlotIndex("cloak"), -1);
}

TEST_F(spSkeletonTest, SetupPoseUndoesPosesTintsAttachmentsAndDrawOrder) {
    spSkeleton skeleton(*m_data);
    spSlot& flag = *skeleton.findSlot("flag");
    spSlot& glow = *skeleton.findSlot("glow");
    skeleton.findBone("arm")->rotation = 10;
    skeleton.findBone("arm")->scaleY = 3;
    skeleton.findBone("arm")->flipX = true;
    glow.color = {0, 0, 0, 0};
    flag.deform = {1, 2, 3, 4, 5, 6, 7, 8};
    glow.setAttachment(nullptr);
    std::reverse(skeleton.getDrawOrder().begin(), skeleton.getDrawOrder().end());

    // Restores the local pose and the slots but is not followed by a world update here, so only
    // local values are checked below.
    skeleton.setToSetupPose();
    EXPECT_EQ(skeleton.findBone("arm")->rotation, 90);
    EXPECT_EQ(skeleton.findBone("arm")->scaleY, 1);
    EXPECT_FALSE(skeleton.findBone("arm")->flipX);
    EXPECT_FLOAT_EQ(glow.color.g, 0xcc / 255.f);
    EXPECT_TRUE(flag.deform.empty());
    EXPECT_EQ(glow.getAttachment(), skeleton.getAttachment(glow.getData().index, "spark"));
    EXPECT_EQ(skeleton.getDrawOrder().front(), &skeleton.getSlots().front());
}

TEST_F(spSkeletonTest, ChangingTheAttachmentDropsTheDeformation) {
    spSkeleton skeleton(*m_data);
    spSlot& flag = *skeleton.findSlot("flag");
    flag.deform = {1, 2, 3, 4, 5, 6, 7, 8};
    // Even setting the attachment already shown clears the deformation, so a deformation must be
    // written after the attachment is set.
    flag.setAttachment(flag.getAttachment());
    EXPECT_TRUE(flag.deform.empty());
}

TEST_F(spSkeletonTest, SkeletonsShareTheirDataWithoutSharingTheirPose) {
    // Held by pointer so that it can be destroyed while the second skeleton is still in use,
    // showing that the shared data outlives it.
    auto first = std::make_unique<spSkeleton>(*m_data);
    spSkeleton second(*m_data);
    EXPECT_EQ(&first->getData(), &second.getData());
    first->findBone("hip")->y = 0;
    first->updateWorldTransform();
    first->findSlot("glow")->color.r = 0;
    first->update(0.5f);
    EXPECT_NEAR(second.findBone("hip")->worldY, 60, kTolerance);
    EXPECT_EQ(second.findSlot("glow")->color.r, 1);
    EXPECT_EQ(second.time, 0);
    EXPECT_EQ(first->time, 0.5f);
    first.reset();
    expectVertices(worldVertices(*second.findSlot("body")), {-29, 21, -29, 111, 31, 111, 31, 21});
}

TEST_F(spSkeletonTest, PosingAndComputingVerticesAllocateNothing) {
    if (!gx::test::GxAllocationCounter::isAvailable()) {
        GTEST_SKIP() << "allocations are counted through the sanitizer runtime";
    }
    spSkeleton skeleton(*m_data);
    // Sized before counting starts, because growing the vector allocates. Its 12 floats match the
    // cape's influences, so the deformed path is the one measured.
    skeleton.findSlot("cape")->deform.assign(12, 1);
    // Two floats, x and y, for each vertex of the largest attachment allowed.
    float vertices[2 * kSpMaxAttachmentVertices];
    std::size_t allocations = 0;
    {
        gx::test::GxAllocationCounter counter;
        for (int frame = 0; frame < 10; ++frame) {
            skeleton.update(1 / 30.f);
            skeleton.findBone("arm")->rotation += 3;
            skeleton.updateWorldTransform();
            for (spSlot* slot : skeleton.getDrawOrder()) {
                // The hitbox slot is empty in the setup pose, so the draw order includes a slot
                // without an attachment.
                if (slot->getAttachment()) {
                    slot->getAttachment()->computeWorldVertices(*slot, vertices);
                }
            }
        }
        skeleton.setToSetupPose();
        // Read while the counter is still in scope; the check comes after the block, so what the
        // assertion itself allocates is not counted.
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u) << "a frame's posing, and going back to the setup pose";
}

TEST_F(spSkeletonTest, EveryAttachmentFitsTheRenderersScratchBuffer) {
    // Goes through the skins rather than a posed skeleton, so attachments that no slot shows at
    // first, such as the hitbox's box, are measured too.
    for (const auto& skin : m_data->skins) {
        for (size_t slot = 0; slot < m_data->slots.size(); ++slot) {
            for (const auto& [key, attachment] : skin->getAttachments(static_cast<int>(slot))) {
                EXPECT_LE(attachment->getWorldVerticesLength(), 2 * kSpMaxAttachmentVertices) << key;
            }
        }
    }
    spSkeleton skeleton(*m_data);
    EXPECT_EQ(skeleton.findSlot("body")->getAttachment()->getWorldVerticesLength(), 8);
    EXPECT_EQ(skeleton.findSlot("cape")->getAttachment()->getWorldVerticesLength(), 8) << "the uv count";
}

}  // namespace
}  // namespace spine::test
