/*
 * Drives an animation state through its listeners and compares what they announce, in order, with
 * an expected text. The fixture's listeners write into one shared log, and a step is an update
 * followed by an apply, so the expected strings fix which announcements come and in which step.
 * Later tests replace a listener with one that sets or clears an animation from inside its own
 * call, and so pin down what becomes of the entry being announced. The last test builds its own
 * skeleton and state, because it reads another skeleton file.
 */
#include "extensions/spine/spAnimationState.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "extensions/spine/spAnimation.h"
#include "extensions/spine/spSkeleton.h"
#include "extensions/spine/spSkeletonData.h"
#include "tests/extensions/spine/spTestHost.h"

namespace spine::test {
namespace {

// events.json: "tick" (1 s) moves the root from x 0 to 10 and keys the events a, b and c at 0, 0.5 and
// 1; "other" turns it; "instant" has no length and keys a at 0.
class spAnimationStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // the pointers made here without checking them.
        ASSERT_TRUE(m_host.read("unit.atlas", "events.json", &m_atlas, &m_data));
        m_skeleton = std::make_unique<spSkeleton>(*m_data);
        m_state = std::make_unique<spAnimationState>(*m_data);
        m_state->startListener = [this](int track) {
            // The name is read through getCurrent, so the logged text also shows that the new
            // entry is already in its track when its start is announced.
            note("start " + std::to_string(track) + current(track));
        };
        m_state->endListener = [this](int track) { note("end " + std::to_string(track)); };
        m_state->completeListener = [this](int track, int loops) {
            note("complete " + std::to_string(track) + " x" + std::to_string(loops));
        };
        m_state->eventListener = [this](int track, const spEvent* event) {
            note(event->data->name + std::to_string(track));
        };
    }

    // " <animation>" of what plays on the track, or "".
    std::string current(int track) const {
        const spTrackEntry* entry = m_state->getCurrent(track);
        return entry ? " " + entry->animation->name : "";
    }

    void note(const std::string& line) {
        if (!m_log.empty()) {
            m_log += ", ";
        }
        m_log += line;
    }

    // One frame of the node: update, then apply.
    void step(float dt) {
        m_state->update(dt);
        m_state->apply(*m_skeleton);
    }

    // What each step announced, steps separated by " | ".
    std::string steps(const std::vector<float>& dts) {
        std::string all;
        for (size_t i = 0; i < dts.size(); ++i) {
            // Clearing here drops whatever setAnimation logged before the first step. A quiet step
            // gives an empty text, which shows as two separators with nothing between them.
            m_log.clear();
            step(dts[i]);
            all += (i == 0 ? "" : " | ") + m_log;
        }
        return all;
    }

    // Members are destroyed in reverse order: the state and the skeleton go before the data they
    // were built on, the data before the atlas, and the host last.
    spTestHost m_host;
    std::unique_ptr<spAtlas> m_atlas;
    std::unique_ptr<spSkeletonData> m_data;
    std::unique_ptr<spSkeleton> m_skeleton;
    std::unique_ptr<spAnimationState> m_state;
    std::string m_log;
};

TEST_F(spAnimationStateTest, SettingAnAnimationEndsWhatPlayedThenStartsTheNewEntry) {
    spTrackEntry* tick = m_state->setAnimation(1, "tick", true);
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->trackIndex, 1);
    EXPECT_TRUE(tick->loop);
    EXPECT_FLOAT_EQ(tick->endTime, 1);
    EXPECT_EQ(m_log, "start 1 tick");
    EXPECT_EQ(m_state->getCurrent(0), nullptr) << "tracks are sparse";
    EXPECT_EQ(m_state->getCurrent(1), tick);

    m_log.clear();
    spTrackEntry* other = m_state->setAnimation(1, "other", false);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(m_log, "end 1, start 1 other");
    EXPECT_EQ(m_state->getCurrent(1), other);

    m_log.clear();
    EXPECT_EQ(m_state->setAnimation(1, "missing", true), nullptr);
    EXPECT_EQ(m_state->setAnimation(-1, "tick", true), nullptr);
    EXPECT_EQ(m_log, "") << "nothing is announced";
    EXPECT_EQ(m_state->getCurrent(1), other) << "nor replaced";
    EXPECT_EQ(m_state->getCurrent(-1), nullptr);
    // A track beyond those used so far reads as empty, just like a negative one.
    EXPECT_EQ(m_state->getCurrent(9), nullptr);
}

// One frame is run for each value of dts; announced is written in the format steps() returns.
struct StepsCase {
    const char* name;
    const char* animation;
    bool loop;
    std::vector<float> dts;
    const char* announced;
};

// A step passes an event at most once however many loops it spans, and sends one completion after
// its events, carrying the number of loops finished.
TEST_F(spAnimationStateTest, EventsAndCompletionsArePassedOnceEachAcrossLoops) {
    // The 0.3 steps reach 1.2 on the fifth frame: c ends the first loop, a opens the second, then
    // one completion follows; 1.5 passes the second b. A step from 0 to 2.5 gives b, c and a once
    // each and the count 2. Landing on 1 exactly already counts as the wrap, so a comes at once
    // and is not repeated at 1.25. Without looping, the completion comes at 1.2 and the end one
    // step later, at 1.8.
    const std::vector<StepsCase> cases = {
        {"looping by steps",
         "tick",
         true,
         {0, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f},
         "a1 |  | b1 |  | c1, a1, complete 1 x1 | b1"},
        {"a first step over two loops", "tick", true, {2.5f}, "a1, b1, c1, complete 1 x2"},
        {"a later step over two loops", "tick", true, {0, 2.5f}, "a1 | b1, c1, a1, complete 1 x2"},
        {"landing on the loop's end", "tick", true, {0, 1, 0.25f}, "a1 | b1, c1, a1, complete 1 x1 | "},
        {"not looping", "tick", false, {0.6f, 0.6f, 0.6f, 0.6f}, "a1, b1 | c1, complete 1 x1 | end 1 | "},
        {"no length", "instant", false, {0, 0}, "a1, complete 1 x1 | end 1"},
        {"no length, looping", "instant", true, {0, 1, 1}, "a1, complete 1 x1 |  | "},
    };
    for (const StepsCase& stepsCase : cases) {
        SCOPED_TRACE(stepsCase.name);
        m_state->clearTracks();
        // This call logs too, but steps() clears the log before its first frame, so the compared
        // text begins with the first step.
        m_state->setAnimation(1, stepsCase.animation, stepsCase.loop);
        EXPECT_EQ(steps(stepsCase.dts), stepsCase.announced);
    }
}

TEST_F(spAnimationStateTest, AnEntryThatDoesNotLoopHoldsItsLastPoseAndLeavesItsTrack) {
    m_state->setAnimation(1, "tick", false);
    // The two steps reach 1.2, past the length of 1. A wrapped time would have posed the root near
    // its start instead.
    steps({0.6f, 0.6f});
    EXPECT_FLOAT_EQ(m_skeleton->findBone("root")->x, 10) << "held at its end";
    EXPECT_NE(m_state->getCurrent(1), nullptr) << "completed, not yet ended";
    step(0.6f);
    EXPECT_EQ(m_state->getCurrent(1), nullptr);
    EXPECT_FLOAT_EQ(m_skeleton->findBone("root")->x, 10) << "an empty track leaves the pose alone";
}

TEST_F(spAnimationStateTest, TheLoopFlagMayChangeWhileTheEntryPlays) {
    spTrackEntry* entry = m_state->setAnimation(1, "tick", true);
    EXPECT_EQ(steps({0.6f}), "a1, b1");
    entry->loop = false;
    // From 0.6 the next step reaches 1.2. With the flag now off, c is passed but not the a of
    // another loop, and the step after that ends the entry.
    EXPECT_EQ(steps({0.6f, 0.6f}), "c1, complete 1 x1 | end 1") << "it ends where the loop would wrap";

    // The first entry has ended and left its track, so the opposite change needs a new one.
    entry = m_state->setAnimation(1, "tick", false);
    steps({0.6f});
    // Switched on at 0.6, before the end is reached, so the step to 1.2 wraps and the one to 1.8
    // passes the second b.
    entry->loop = true;
    EXPECT_EQ(steps({0.6f, 0.6f}), "c1, a1, complete 1 x1 | b1") << "and goes on";
}

TEST_F(spAnimationStateTest, AStoppedEntryPassesNothingAfterItsFirstApply) {
    m_state->setAnimation(1, "tick", true)->timeScale = 0;
    // The first apply covers time 0 itself and so passes a. After that the time stays at 0 and
    // even a step of 3 seconds covers nothing.
    EXPECT_EQ(steps({0.5f, 0.5f, 3}), "a1 |  | ");
    EXPECT_FLOAT_EQ(m_state->getCurrent(1)->time, 0);
}

TEST_F(spAnimationStateTest, ClearingEndsEveryTrackInOrder) {
    // Track 3 is filled before track 0, so the ends logged below show that clearing goes by track
    // number and not by the order of setting.
    m_state->setAnimation(3, "tick", true);
    m_state->setAnimation(0, "other", true);
    m_log.clear();
    m_state->clearTrack(7);
    EXPECT_EQ(m_log, "");
    m_state->clearTracks();
    EXPECT_EQ(m_log, "end 0, end 3");
    EXPECT_EQ(m_state->getCurrent(0), nullptr);
    EXPECT_EQ(m_state->getCurrent(3), nullptr);
    m_log.clear();
    m_state->clearTracks();
    EXPECT_EQ(m_log, "") << "nothing left to end";
}

TEST_F(spAnimationStateTest, AnEndListenerThatSetsAnAnimationHasTheLastWord) {
    m_state->setAnimation(1, "tick", true);
    bool once = false;
    m_state->endListener = [&](int track) {
        note("end " + std::to_string(track));
        // Keeps the listener to a single nested call, so that an end announced by that call could
        // not set off another.
        if (!once) {
            once = true;
            m_state->setAnimation(track, "other", true);
        }
    };
    m_log.clear();
    // The call answers with its own entry although the track holds "other" by then, so a result
    // that is not null does not prove that the entry plays.
    const spTrackEntry* instant = m_state->setAnimation(1, "instant", false);
    ASSERT_NE(instant, nullptr);
    EXPECT_EQ(m_log, "end 1, start 1 other") << "the entry the listener replaced never started, nor ends";
    EXPECT_NE(m_state->getCurrent(1), instant);
    EXPECT_EQ(current(1), " other");
    EXPECT_EQ(instant->animation->name, "instant") << "the answer stays readable until the next call";
}

TEST_F(spAnimationStateTest, AListenerReplacingTheEntryCutsItsAnnouncementsShort) {
    m_state->setAnimation(1, "tick", false);
    m_state->eventListener = [&](int track, const spEvent* event) {
        note(event->data->name + std::to_string(track));
        m_state->setAnimation(track, "other", true);
    };
    EXPECT_EQ(steps({1.5f}), "a1, end 1, start 1 other") << "b, c and the completion belonged to tick";
    // This step plays "other"; the events cut off from "tick" do not turn up late.
    EXPECT_EQ(steps({0.5f}), "");
}

TEST_F(spAnimationStateTest, AStartListenerMayClearItsOwnTrack) {
    m_state->startListener = [&](int track) {
        note("start " + std::to_string(track));
        m_state->clearTrack(track);
    };
    // The entry is still returned although its track has been emptied before the call comes back.
    EXPECT_NE(m_state->setAnimation(1, "tick", true), nullptr);
    EXPECT_EQ(m_log, "start 1, end 1");
    EXPECT_EQ(m_state->getCurrent(1), nullptr);
}

TEST_F(spAnimationStateTest, AListenerMayReplaceItself) {
    int calls = 0;
    m_state->eventListener = [&](int, const spEvent*) {
        // Counted before the assignment, because replacing the stored function may destroy the
        // closure that is running, and its captures with it.
        ++calls;
        m_state->eventListener = nullptr;
    };
    m_state->setAnimation(1, "tick", false);
    // This step covers the events at 0, 0.5 and 1, so calls would reach 3 if the old listener were
    // kept for the whole step.
    step(1);
    EXPECT_EQ(calls, 1) << "the others of that step go to the new listener: none";
}

// Found by fuzzing: an animation far shorter than a step loops more often than an int counts; the
// listeners get the count held to the largest int, never a wrapped one.
TEST(spAnimationStateLoopTest, AnAnimationFarShorterThanAStepCountsItsLoopsWithinAnInt) {
    spTestHost host;
    std::unique_ptr<spAtlas> atlas;
    std::unique_ptr<spSkeletonData> data;
    ASSERT_TRUE(host.read("unit.atlas", "tiny.json", &atlas, &data));
    spSkeleton skeleton(*data);
    spAnimationState state(*data);
    std::vector<int> loops;
    state.completeListener = [&loops](int, int count) { loops.push_back(count); };
    ASSERT_NE(state.setAnimation(0, "blink", true), nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        state.update(1.0f / 30.0f);
        state.apply(skeleton);
    }
    // One completion per frame, each with the count of that step alone: held at the limit every
    // time, neither summed nor skipped.
    EXPECT_EQ(loops, std::vector<int>(3, std::numeric_limits<int>::max()));
}

}  // namespace
}  // namespace spine::test
