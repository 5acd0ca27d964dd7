/*
 * Plays an action over and over, a set number of times or without end, and checks the node's
 * position or the log that a recording action writes. Time is advanced by hand, and the first step
 * after a start counts as time zero whatever its length, so many tests begin with step(0.0f).
 * Reading the log with take() also empties it, so a comparison covers just the steps since the
 * last read.
 */
#include "engine/actions/GxRepeat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>

#include "engine/actions/GxMoveBy.h"
#include "engine/actions/GxRepeatForever.h"
#include "engine/actions/GxRotateTo.h"
#include "engine/actions/GxSequence.h"
#include "tests/support/GxActionTest.h"

namespace gx::test {
namespace {

using Log = GxActionLog;

class GxRepeatTest : public GxActionTest {};

TEST_F(GxRepeatTest, EachRunEndsAtItsEndStateBeforeTheNextStarts) {
    GxNode* n = node();
    run(GxRepeat::create(recorder("a"), 3), n);
    // Seven steps show the times 0, 0.5 and on to 3.0. At 1.0 the run shows its end but stays
    // current; the step to 1.5 shows a:1 again, stops it, starts the next and goes on to a:0.5.
    // The last run is closed at 3.0 itself, where a.stop is logged twice.
    step(0.5f, 7);
    EXPECT_EQ(take(), (Log{"a.start", "a:0", "a:0.5", "a:1", "a:1", "a.stop", "a.start", "a:0.5", "a:1",
                           "a:1", "a.stop", "a.start", "a:0.5", "a:1", "a.stop", "a.stop"}));
    EXPECT_FALSE(running(n));
}

TEST_F(GxRepeatTest, ARepeatedMoveTravelsEvenlyAndEndsExactlyAtItsEnd) {
    GxNode* n = node();
    run(GxRepeat::create(GxMoveBy::create(1.0f, GxPoint(10.0f, 0.0f)), 3), n);
    step(0.0f);
    for (int frame = 1; frame <= 12; ++frame) {
        step(0.25f);
        // Three runs of ten units over twelve frames give 2.5 a frame, also across the run changes
        // after frames 4 and 8.
        EXPECT_NEAR(n->getPositionX(), 2.5f * frame, 1e-4f) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(n->getPositionX(), 30.0f);
    EXPECT_FALSE(running(n));
}

TEST_F(GxRepeatTest, AStepOverSeveralRunsFinishesEachOfThem) {
    GxNode* n = node();
    run(GxRepeat::create(GxMoveBy::create(1.0f, GxPoint(0.0f, 10.0f)), 4), n);
    step(0.0f);
    step(2.5f);
    EXPECT_NEAR(n->getPositionY(), 25.0f, 1e-4f);
    // Only 1.5 s of the four are left, so the surplus must not carry the node past 4 * 10 = 40.
    step(5.0f);
    EXPECT_FLOAT_EQ(n->getPositionY(), 40.0f);
    EXPECT_FALSE(running(n));
}

// Runs far shorter than a frame: past the bound, a frame shows the end of the run it leaves once and
// goes on in the run under way.
TEST_F(GxRepeatTest, ManyRunsInOneFrameShowTheirEndOnceAndTheCountMovesOn) {
    GxNode* n = node();
    // Runs of 1/128 s, 1024 of them: 8 s in all.
    GxRepeat* repeat = run(GxRepeat::create(recorder("a", 1.0f / 128.0f), 1024), n);
    step(0.0f);
    take();
    // That is 256 runs and half of the next. Powers of two keep the sums exact in floats, so a:0.5
    // can be compared as text.
    step(2.0f + 1.0f / 256.0f);
    EXPECT_EQ(take(), (Log{"a:1", "a.stop", "a.start", "a:0.5"}));
    EXPECT_FALSE(repeat->isDone());
    // A step over few runs still finishes each of them.
    step(1.0f / 64.0f);
    // Two runs' time leads from 256.5 to 258.5 and crosses two ends, which also proves that the
    // big jump before was counted.
    EXPECT_EQ(take(), (Log{"a:1", "a.stop", "a.start", "a:1", "a.stop", "a.start", "a:0.5"}));
    step(10.0f);
    EXPECT_FALSE(running(n));
}

// A tutorial hand may repeat a motion of no duration as often as its script allows: the sum of the run
// shares must not stall, and no frame may restart the motion billions of times.
TEST_F(GxRepeatTest, ARunOfNoDurationRepeatedWithoutEndCostsAFrameLittle) {
    for (const unsigned int times : {99999999u, 2147483647u}) {
        SCOPED_TRACE(times);
        GxNode* n = node();
        GxMoveBy* move = GxMoveBy::create(0.0f, GxPoint(120.0f, 0.0f));
        // At FLT_EPSILON a move, the length a zero delay gets, the smaller count lasts about
        // 99999999 * 2 * 1.19e-7 = 24 s, so it must still run after the one second stepped here.
        run(GxRepeat::create(makeSequence(move, move->reverse()), times), n);
        const auto started = std::chrono::steady_clock::now();
        step(0.0f);
        step(1.0f / 30.0f, 30);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        EXPECT_TRUE(running(n));
        EXPECT_GE(n->getPositionX(), -1e-3f) << "each run comes back";
        EXPECT_LE(n->getPositionX(), 120.0f + 1e-3f);
    }
}

TEST_F(GxRepeatTest, AnInstantRunsAsOftenAsAskedInTheSecondStep) {
    for (unsigned int times : {0u, 1u, 3u}) {
        SCOPED_TRACE(times);
        GxNode* n = node();
        GxRepeat* repeat = run(GxRepeat::create(call("call"), times), n);
        EXPECT_FLOAT_EQ(repeat->getDuration(), FLT_EPSILON);
        step(0.1f);
        EXPECT_EQ(take(), Log{}) << "the first step shows the start";
        step(0.1f);
        // Parentheses pick the constructor that takes a count: 0 gives an empty log, 3 gives three
        // calls. All fall in one step as the whole repeat lasts FLT_EPSILON.
        EXPECT_EQ(take(), Log(times, "call"));
        EXPECT_FALSE(running(n));
    }
}

TEST_F(GxRepeatTest, ACountOfZeroRunsNothingAndIsDoneAtOnce) {
    GxNode* n = node();
    GxRepeat* repeat = GxRepeat::create(recorder("a"), 0);
    EXPECT_FLOAT_EQ(repeat->getDuration(), FLT_EPSILON);
    run(repeat, n);
    step(1.0f);
    // Started and stopped but never updated: with no run to make, not even a:0 is shown.
    EXPECT_EQ(take(), (Log{"a.start", "a.stop"}));
    EXPECT_FALSE(running(n));
}

TEST_F(GxRepeatTest, CopiesAndReversesRepeatAsOften) {
    GxRepeat* repeat = GxRepeat::create(call("call"), 3);
    for (GxAction* made :
         {static_cast<GxAction*>(repeat->reverse()), static_cast<GxAction*>(gxAutoreleasedCopy(repeat))}) {
        GxNode* n = node();
        run(made, n);
        step(0.1f, 2);
        EXPECT_EQ(take(), Log(3, "call"));
    }
    GxNode* n = node();
    run(GxRepeat::create(recorder("a"), 2)->reverse(), n);
    step(0.0f);
    step(1.0f);
    // At 1.0 the first of two runs has just reached its end, and the switch waits for the next
    // step, so no a~.stop yet.
    EXPECT_EQ(take(), (Log{"a~.start", "a~:0", "a~:1"}));
    EXPECT_EQ(GxRepeat::create(GxRotateTo::create(1.0f, 90.0f), 2)->reverse(), nullptr);
    EXPECT_EQ(GxRepeat::create(nullptr, 2), nullptr);
}

TEST_F(GxRepeatTest, ForeverCarriesTheOvershootIntoTheNextRun) {
    GxNode* n = node();
    run(GxRepeatForever::create(recorder("a")), n);
    step(0.4f, 4);
    // The fourth step reaches 1.2: the run shows its end and the next takes the 0.2 left over.
    // Unlike GxRepeat, no a.stop comes between runs.
    EXPECT_EQ(take(), (Log{"a.start", "a:0", "a:0.4", "a:0.8", "a:1", "a.start", "a:0", "a:0.2"}));
    step(0.4f, 100);
    EXPECT_TRUE(running(n)) << "it never ends";
}

TEST_F(GxRepeatTest, ForeverSpinsAMoveWithoutEnd) {
    GxNode* n = node();
    run(GxRepeatForever::create(GxMoveBy::create(1.0f, GxPoint(10.0f, 0.0f))), n);
    step(0.0f);
    step(0.5f, 7);
    EXPECT_NEAR(n->getPositionX(), 35.0f, 1e-4f);
}

TEST_F(GxRepeatTest, ForeverStopsRestartingOnceItsNodeStoppedIt) {
    GxNode* n = node();
    GxActionRecorder* inner = recorder("a", 0.5f);
    run(GxRepeatForever::create(inner), n);
    step(0.0f);
    take();
    // Set after the first step, so it fires in the update that ends the run, just when the repeat
    // would start the inner action again.
    inner->onUpdate = [n] { n->cleanup(); };
    step(0.5f);
    EXPECT_EQ(take(), (Log{"a:1", "a.stop"})) << "not started again without a node";
    EXPECT_FALSE(running(n));
}

TEST_F(GxRepeatTest, ForeverCopiesReverseAndRefusesNothing) {
    GxRepeatForever* forever = GxRepeatForever::create(recorder("a"));
    EXPECT_FALSE(forever->isDone());
    GxRepeatForever* reversed = forever->reverse();
    ASSERT_NE(reversed, nullptr);
    GxNode* n = node();
    run(reversed, n);
    step(0.0f);
    EXPECT_EQ(take(), (Log{"a~.start", "a~:0"}));
    EXPECT_EQ(GxRepeatForever::create(GxRotateTo::create(1.0f, 90.0f))->reverse(), nullptr);
    EXPECT_EQ(GxRepeatForever::create(nullptr), nullptr);
}

}  // namespace
}  // namespace gx::test
