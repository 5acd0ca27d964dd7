/*
 * Plays short animations on a SkeletonAnimation and checks what it announces, in which order and
 * in which frame. A test sets an animation on a track and steps the scene with frames(), while the
 * node's listeners add lines to m_heard, stamped with m_frame. heard() then gives the whole
 * sequence as one string and frameOf() the frame of a single line. Listeners that change or drop
 * their own node in the middle of an announcement are covered too. The allocation test has bare
 * counting listeners instead, because noting a line allocates memory itself.
 */
#include "extensions/spine/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extensions/spine/spAnimation.h"
#include "extensions/spine/spAnimationState.h"
#include "extensions/spine/spEventData.h"
#include "extensions/spine/spSkeleton.h"
#include "extensions/spine/spSkeletonData.h"
#include "tests/extensions/spine/spTestHost.h"
#include "tests/support/GxAllocationCounter.h"
#include "tests/support/GxSpriteFixture.h"

namespace spine::test {
namespace {

// unit.json, whose "gongji_1" (1 s) keys the events gongji at 0.4 s, shouji at 0.7 s and jiatexiao at
// 1 s, and poses the arm; "daiji" (1.5 s) moves the hip. Frames are 1/60 s.
class SkeletonAnimationTest : public gx::test::GxSpriteFixture {
protected:
    void SetUp() override {
        GxSpriteFixture::SetUp();
        // A fatal failure here makes gtest skip the test body, so the tests can dereference m_data
        // without checking it.
        ASSERT_TRUE(m_host.read("unit.atlas", "unit.json", &m_atlas, &m_data));
    }

    // The base fixture is torn down while the skeleton data still exists, because the nodes were
    // created from a reference to it; the atlas goes last.
    void TearDown() override {
        GxSpriteFixture::TearDown();
        m_data.reset();
        m_atlas.reset();
    }

    // A node in the running scene whose listeners note what they hear, with the frame it came in.
    SkeletonAnimation* animation() {
        SkeletonAnimation* node = SkeletonAnimation::createWithData(*m_data);
        node->setStartListener([this](int track) { note("start " + std::to_string(track)); });
        node->setEndListener([this](int track) { note("end " + std::to_string(track)); });
        node->setCompleteListener([this](int track, int loops) {
            note("complete " + std::to_string(track) + " x" + std::to_string(loops));
        });
        node->setEventListener([this](int track, const spEvent* event) {
            note(event->data->name + " " + std::to_string(track) + " " + std::to_string(event->intValue));
        });
        scene()->addChild(node);
        return node;
    }

    void note(const std::string& what) { m_heard.push_back({what, m_frame}); }

    // The counter goes up before the frame runs, so a line heard in the first frame is stamped 1,
    // and 0 is left for what is heard before it.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ++m_frame;
            frame();
        }
    }

    std::string heard() const {
        std::string all;
        for (const Heard& line : m_heard) {
            all += line.what + "; ";
        }
        return all;
    }

    // Stops at the first match, so a line heard in several loops gives its earliest frame since
    // m_heard was last cleared. A line that was not heard gives -1.
    int frameOf(const std::string& what) const {
        for (const Heard& line : m_heard) {
            if (line.what == what) {
                return line.frame;
            }
        }
        return -1;
    }

    struct Heard {
        std::string what;
        int frame;
    };

    spTestHost m_host;
    std::unique_ptr<spAtlas> m_atlas;
    std::unique_ptr<spSkeletonData> m_data;
    std::vector<Heard> m_heard;
    // Clearing m_heard does not reset this: after frames(125) the next frame is 126, whatever was
    // cleared in between.
    int m_frame = 0;
};

TEST_F(SkeletonAnimationTest, SetAnimationAnswersTheEntryOrNullForAnUnknownName) {
    SkeletonAnimation* node = animation();
    // Neither failed call announces a start: heard() below holds just the one from the valid call.
    EXPECT_EQ(node->setAnimation(1, "missing", true), nullptr);
    EXPECT_EQ(node->setAnimation(1, nullptr, true), nullptr);
    EXPECT_EQ(node->getCurrent(1), nullptr);

    spTrackEntry* entry = node->setAnimation(1, "gongji_1", false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(node->getCurrent(1), entry);
    EXPECT_EQ(node->getCurrent(), nullptr) << "track 0 is empty";
    EXPECT_EQ(entry->animation->name, "gongji_1");
    EXPECT_FLOAT_EQ(entry->endTime, 1);
    EXPECT_FALSE(entry->loop);
    EXPECT_EQ(heard(), "start 1; ");

    // No frame runs in this test, so the end has to be announced from inside clearTracks.
    node->clearTracks();
    EXPECT_EQ(node->getCurrent(1), nullptr);
    EXPECT_EQ(heard(), "start 1; end 1; ");
}

TEST_F(SkeletonAnimationTest, ListenersHearEachMomentInTheFrameThatPassesIt) {
    SkeletonAnimation* node = animation();
    node->setAnimation(1, "gongji_1", false);
    // 70 frames are about 1.17 s, enough for the 1 s animation to complete and for its end one
    // frame later.
    frames(70);
    EXPECT_EQ(heard(), "start 1; gongji 1 1; shouji 1 7; jiatexiao 1 0; complete 1 x1; end 1; ");
    EXPECT_EQ(frameOf("start 1"), 0) << "inside setAnimation";
    // 0.4 s x 60 is frame 24 and 0.7 s x 60 is frame 42; one frame either way allows for rounding
    // in the summed frame times.
    EXPECT_NEAR(frameOf("gongji 1 1"), 24, 1);
    EXPECT_NEAR(frameOf("shouji 1 7"), 42, 1);
    EXPECT_EQ(frameOf("jiatexiao 1 0"), frameOf("complete 1 x1")) << "an event at the end comes with it";
    EXPECT_EQ(frameOf("end 1"), frameOf("complete 1 x1") + 1) << "the end comes in the next frame";
    EXPECT_EQ(node->getCurrent(1), nullptr);
}

TEST_F(SkeletonAnimationTest, ALoopingEntryCompletesEveryLoopUntilItsFlagIsCleared) {
    SkeletonAnimation* node = animation();
    node->setAnimation(1, "gongji_1", true);
    // 125 frames are about 2.08 s: two loops are complete and the third has not reached its first
    // event at 0.4 s.
    frames(125);
    EXPECT_EQ(heard(),
              "start 1; gongji 1 1; shouji 1 7; jiatexiao 1 0; complete 1 x1; gongji 1 1; shouji 1 7; "
              "jiatexiao 1 0; complete 1 x2; ");
    m_heard.clear();
    // The entry has already played beyond its endTime of 1 s, so no further completion is due and
    // the end follows in the next frame.
    node->getCurrent(1)->loop = false;
    frames(60);
    EXPECT_EQ(heard(), "end 1; ") << "past its end, it ends at once";
    EXPECT_EQ(frameOf("end 1"), 126);

    m_heard.clear();
    node->setAnimation(1, "gongji_1", true);
    // At 0.5 s gongji has been heard (frame 24) but shouji has not (frame 42). The entry then
    // plays on as if it had never looped.
    frames(30);
    node->getCurrent(1)->loop = false;
    frames(60);
    EXPECT_EQ(heard(), "start 1; gongji 1 1; shouji 1 7; jiatexiao 1 0; complete 1 x1; end 1; ")
        << "within its first loop, it plays to its end";
}

TEST_F(SkeletonAnimationTest, ListenersMaySetAnimationsAndResetThePoseOfTheirNode) {
    SkeletonAnimation* node = animation();
    spSkeleton& skeleton = *node->getSkeleton();
    const float setupScale = skeleton.findBone("arm")->scaleY;
    node->setCompleteListener([&](int, int) {
        note("complete");
        node->setToSetupPose();
    });
    node->setEndListener([&](int track) {
        note("end");
        // An end is also announced when one animation replaces another, so "daiji" is set only if
        // the track is really empty.
        if (node->getCurrent(track) == nullptr) {
            node->setAnimation(track, "daiji", true);
        }
    });
    node->setAnimation(1, "gongji_1", false);
    frames(55);
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->scaleY, 2 * setupScale) << "posed by the attack";
    // The 61st frame leaves room for the summed steps to reach 1 s one frame late. "daiji" moves
    // the hip, so the arm keeps its setup scale even if the end has come by now.
    frames(6);
    EXPECT_FLOAT_EQ(skeleton.findBone("arm")->scaleY, setupScale) << "reset when it completed";
    frames(1);
    ASSERT_NE(node->getCurrent(1), nullptr);
    EXPECT_EQ(node->getCurrent(1)->animation->name, "daiji") << "set when the attack ended";
    EXPECT_EQ(heard(), "start 1; gongji 1 1; shouji 1 7; jiatexiao 1 0; complete; end; start 1; ");
}

TEST_F(SkeletonAnimationTest, ANodeDroppedByItsOwnListenerLivesUntilTheCallReturns) {
    SkeletonAnimation* node = animation();
    node->setAnimation(1, "gongji_1", true);
    frames(1);
    node->setEndListener([&](int) {
        note("end");
        node->removeFromParent();  // the scene held the last reference
        node->getSkeleton()->setToSetupPose();
    });
    // The call still returns an entry and announces its start after the end listener has taken the
    // node out of the scene. Once it has returned, node must not be used again.
    EXPECT_NE(node->setAnimation(1, "daiji", true), nullptr);
    EXPECT_EQ(heard(), "start 1; end; start 1; ");
    frames(1);
}

TEST_F(SkeletonAnimationTest, AnEntryWithoutLoopingEndsWhenClearedBeforeItsEnd) {
    SkeletonAnimation* node = animation();
    node->setAnimation(1, "gongji_1", false);
    // Frame 10 lies before the first event at frame 24, so only the start has been heard when the
    // track is cleared.
    frames(10);
    node->clearTrack(1);
    frames(60);
    EXPECT_EQ(heard(), "start 1; end 1; ") << "nothing after the end";
}

TEST_F(SkeletonAnimationTest, WarmFramesOfAnAnimatedSkeletonAllocateNothing) {
    if (!gx::test::GxAllocationCounter::isAvailable()) {
        GTEST_SKIP() << "allocations are counted through the sanitizer runtime";
    }
    SkeletonAnimation* node = SkeletonAnimation::createWithData(*m_data);
    int heardCount = 0;
    node->setCompleteListener([&heardCount](int, int) { ++heardCount; });
    node->setEventListener([&heardCount](int, const spEvent*) { ++heardCount; });
    scene()->addChild(node);
    // Every timeline kind, events across loops and a deformed skinned mesh.
    node->setAnimation(1, "gongji_1", true);
    // 70 frames take in one whole loop, so each event and the completion have been announced once
    // before counting begins.
    frames(70);
    const int warm = heardCount;
    std::size_t allocations = 0;
    {
        // The counter lives in a scope of its own and is read before the expectations, which may
        // allocate.
        gx::test::GxAllocationCounter counter;
        // 60 frames are exactly one loop: frames 71 to 130 pass gongji near 84, shouji near 102,
        // and jiatexiao with the completion near 120.
        frames(60);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u) << "update, pose, announcements and draw";
    EXPECT_EQ(heardCount - warm, 4) << "a loop's three events and its completion";
}

}  // namespace
}  // namespace spine::test
