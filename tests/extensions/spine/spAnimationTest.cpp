/*
 * Poses a fresh skeleton with one animation at a chosen time and checks the bones, slots or draw
 * order that result. Most of this is a table whose rows pair an animation and a time with a check
 * built by small factory lambdas. Expected values are written as the setup pose combined with the
 * key, so a failure shows which of the two went wrong. Two further tests cover a deformation
 * meeting a slot that shows something else, and the range of time from which events are collected.
 */
#include "extensions/spine/spAnimation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "extensions/spine/spAttachment.h"
#include "extensions/spine/spSkeleton.h"
#include "extensions/spine/spSkeletonData.h"
#include "extensions/spine/spSkeletonJson.h"
#include "extensions/spine/spSlotData.h"
#include "tests/extensions/spine/spTestHost.h"

namespace spine::test {
namespace {

constexpr float kTolerance = 1e-4f;

// The y a cubic Bezier from (0, 0) to (1, 1) with those handles reaches at x, found by bisection.
float bezierAt(float x, float cx1, float cy1, float cx2, float cy2) {
    // One coordinate of the curve at t. The end points are 0 and 1, so the first Bezier term drops
    // out and the last is t cubed.
    const auto point = [](float t, float c1, float c2) {
        const float u = 1 - t;
        return 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t;
    };
    float low = 0;
    float high = 1;
    // Forty halvings narrow t beyond what a float can tell apart. Bisection needs x to grow with
    // t, which holds while both handle x values lie between 0 and 1.
    for (int i = 0; i < 40; ++i) {
        const float middle = (low + high) / 2;
        (point(middle, cx1, cx2) < x ? low : high) = middle;
    }
    return point((low + high) / 2, cy1, cy2);
}

// timelines.json: one bone "b" (set up at x 10, y 20, rotation 30, scale 2 x 1) carrying the slots "s"
// (a region, with "two" to switch to) and "m" (a three-vertex mesh), and an empty slot "t"; one animation
// per timeline kind.
class spAnimationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_host.read("unit.atlas", "timelines.json", &m_atlas, &m_data)); }

    // A fresh skeleton posed by the animation at time.
    std::unique_ptr<spSkeleton> posed(const std::string& animation, float time) {
        auto skeleton = std::make_unique<spSkeleton>(*m_data);
        const spAnimation* found = m_data->findAnimation(animation);
        // gtest's fatal assertions work only in functions returning void, so a missing animation
        // is recorded here and the apply is skipped by hand.
        EXPECT_NE(found, nullptr) << animation;
        if (found) {
            found->apply(*skeleton, time);
        }
        return skeleton;
    }

    spTestHost m_host;
    std::unique_ptr<spAtlas> m_atlas;
    std::unique_ptr<spSkeletonData> m_data;
};

struct PoseCase {
    const char* animation;
    float time;
    std::function<void(spSkeleton&)> check;
};

TEST_F(spAnimationTest, TimelinesPoseRelativeToTheSetupPoseAlongTheirCurves) {
    // The last turn runs from -170 to -100, 70 degrees, and 3.5 is halfway through it. The curve
    // has covered about a tenth by then, so easedIn is near -163, where a straight line would give
    // -135; the closing check asks for less than -145.
    const float easedIn = -170 + 70 * bezierAt(0.5f, 0.6f, 0, 0.9f, 0.3f);
    // Curves are followed along nine points on them: within a degree of the true curve here.
    const auto rotation = [](float expected, float tolerance = kTolerance) {
        // Captured by copy, because the returned check runs long after this factory's parameters
        // are gone.
        return [expected, tolerance](spSkeleton& skeleton) {
            EXPECT_NEAR(skeleton.findBone("b")->rotation, expected, tolerance);
        };
    };
    const auto position = [](float x, float y) {
        return [x, y](spSkeleton& skeleton) {
            EXPECT_NEAR(skeleton.findBone("b")->x, x, kTolerance);
            EXPECT_NEAR(skeleton.findBone("b")->y, y, kTolerance);
        };
    };
    const auto flips = [](bool x, bool y) {
        return [x, y](spSkeleton& skeleton) {
            EXPECT_EQ(skeleton.findBone("b")->flipX, x);
            EXPECT_EQ(skeleton.findBone("b")->flipY, y);
        };
    };
    const auto shows = [](const char* name) {
        return [name](spSkeleton& skeleton) {
            const spAttachment* attachment = skeleton.findSlot("s")->getAttachment();
            if (!name) {
                EXPECT_EQ(attachment, nullptr);
            } else {
                // The assertion returns from this lambda alone: a missing attachment skips the
                // name check, and the remaining cases still run.
                ASSERT_NE(attachment, nullptr);
                EXPECT_EQ(attachment->name, name);
            }
        };
    };
    const auto drawOrder = [](std::string expected) {
        // The slot names are one letter each, so the joined text spells the order: "tsm" means
        // that t has moved to the front.
        return [expected](spSkeleton& skeleton) {
            std::string order;
            for (const spSlot* slot : skeleton.getDrawOrder()) {
                order += slot->getData().name;
            }
            EXPECT_EQ(order, expected);
        };
    };
    // Rotations and positions are added to the setup pose. Translate at 1.5 lies halfway between
    // (20, 16) and (30, 24), which gives (25, 20). Rotate at 9 is past the last key and keeps its
    // value.
    const std::vector<PoseCase> cases = {
        {"rotate", 0.5f, rotation(30 + 45)},
        {"rotate", 1.5f, rotation(30 + 90)},   // stepped: holds its key until the next
        {"rotate", 2.5f, rotation(30 + 180)},  // 170 to -170 turns 20 degrees, not 340
        {"rotate", 3.5f, rotation(30 + easedIn, 1)},
        {"rotate", 9, rotation(30 - 100)},
        {"translate", 0.5f, position(10, 20)},  // before its first key: the setup position
        {"translate", 1, position(20, 16)},
        {"translate", 1.5f, position(25, 20)},
        {"translate", 3, position(30, 24)},
        {"scale", 0.5f,
         [](spSkeleton& skeleton) {
             // Scale keys multiply the setup scale of 2 x 1 instead of adding to it.
             EXPECT_NEAR(skeleton.findBone("b")->scaleX, 2 * 2.0f, kTolerance);
             EXPECT_NEAR(skeleton.findBone("b")->scaleY, 1 * 1.5f, kTolerance);
         }},
        {"flip", 0.5f, flips(false, true)},
        {"flip", 1, flips(true, true)},
        {"flip", 2, flips(true, false)},
        {"color", 0.5f,
         [](spSkeleton& skeleton) {
             const spColor& color = skeleton.findSlot("s")->color;
             EXPECT_NEAR(color.r, 0.5f, kTolerance);
             EXPECT_NEAR(color.g, 0.5f, kTolerance);
             EXPECT_NEAR(color.b, 0, kTolerance);
             EXPECT_NEAR(color.a, 0.5f, kTolerance);
         }},
        {"attachment", 0.25f, shows("one")},
        {"attachment", 0.75f, shows("two")},
        {"attachment", 1.5f, shows(nullptr)},
        {"ffd", 0.5f,
         [](spSkeleton& skeleton) {
             // The deform values are offsets, x and y per vertex, not positions. The second vertex
             // is halfway to the (2, 4) it has at time 1.
             const std::vector<float> expected{0, 0, 1, 2, 0, 0};
             EXPECT_EQ(skeleton.findSlot("m")->deform, expected);
         }},
        {"drawOrder", 0.5f, drawOrder("smt")},
        {"drawOrder", 1, drawOrder("tsm")},
        {"drawOrder", 2.5f, drawOrder("smt")},
    };
    for (const PoseCase& poseCase : cases) {
        SCOPED_TRACE(std::string(poseCase.animation) + " at " + std::to_string(poseCase.time));
        std::unique_ptr<spSkeleton> skeleton = posed(poseCase.animation, poseCase.time);
        poseCase.check(*skeleton);
    }
    EXPECT_LT(easedIn, -170 + 35 - 10) << "the curve eases in, well behind the straight line";
}

TEST_F(spAnimationTest, ADeformationMovesTheMeshOnlyWhileTheSlotShowsIt) {
    std::unique_ptr<spSkeleton> skeleton = posed("ffd", 1);
    spSlot& mesh = *skeleton->findSlot("m");
    // The vertices are placed through the slot's bone, so its world transform has to be worked out
    // before they are.
    skeleton->updateWorldTransform();
    std::vector<float> deformed(mesh.getAttachment()->getWorldVerticesLength());
    mesh.getAttachment()->computeWorldVertices(mesh, deformed.data());
    const spBone& bone = mesh.getBone();
    float x = 0;
    float y = 0;
    // The second vertex stands at (10, 0) in the mesh and is moved by (2, 4) at time 1; its world
    // position is the third and fourth value of the buffer.
    bone.localToWorld(10 + 2, 0 + 4, &x, &y);
    EXPECT_NEAR(deformed[2], x, kTolerance);
    EXPECT_NEAR(deformed[3], y, kTolerance);

    const spAttachment* shown = mesh.getAttachment();
    mesh.setAttachment(nullptr);
    m_data->findAnimation("ffd")->apply(*skeleton, 1);
    // Empty after both calls: the offsets from time 1 are gone, and the apply has written no new
    // ones.
    EXPECT_TRUE(mesh.deform.empty()) << "a slot showing something else is left alone";
    mesh.setAttachment(shown);
    m_data->findAnimation("ffd")->apply(*skeleton, 0.5f);
    // Three vertices with x and y each; showing the mesh again is enough for the timeline to reach
    // it.
    EXPECT_EQ(mesh.deform.size(), 6u);
}

TEST_F(spAnimationTest, EventsAreCollectedAfterTheStartUpToAndWithTheEnd) {
    spSkeletonJson json(*m_atlas);
    std::unique_ptr<spSkeletonData> unit = json.readSkeletonDataFile("unit.json");
    ASSERT_NE(unit, nullptr) << json.getError();
    const spAnimation* attack = unit->findAnimation("gongji_1");
    ASSERT_NE(attack, nullptr);
    const auto names = [&](float after, float until) {
        std::vector<const spEvent*> fired;
        attack->collectEvents(after, until, fired);
        std::string joined;
        for (const spEvent* event : fired) {
            joined += event->data->name + " ";
        }
        return joined;
    };
    // The events lie at 0.4, 0.7 and 1. The start of a range is left out and its end taken, so 0.3
    // to 0.4 finds the first while 0.4 to 0.7 does not, and ranges laid end to end pass each event
    // once. A start of -1 would take in a key at 0 as well.
    EXPECT_EQ(names(-1, 1), "gongji shouji jiatexiao ");
    EXPECT_EQ(names(0.4f, 0.7f), "shouji ");
    EXPECT_EQ(names(0.3f, 0.4f), "gongji ");
    EXPECT_EQ(names(0.7f, 0.9f), "");

    std::vector<const spEvent*> fired;
    attack->collectEvents(0.5f, 1, fired);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0]->intValue, 7);
    EXPECT_FLOAT_EQ(fired[0]->floatValue, 0.5f);
    // The key's own text, which takes the place of the event's default.
    EXPECT_STREQ(fired[0]->getString(), "heavy");
    EXPECT_EQ(fired[1]->getString(), nullptr);
}

}  // namespace
}  // namespace spine::test
