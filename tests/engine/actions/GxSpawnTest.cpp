/*
 * Runs actions side by side, for as long as the longest of them, and checks that a shorter one
 * finishes on time and then rests. The log shows how starts, updates and stops of the parts
 * interleave, also for instants, longer lists and reverses. The delay action, which only lets time
 * pass, is tested here as well.
 */
#include "engine/actions/GxSpawn.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>

#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxMoveBy.h"
#include "engine/actions/GxRotateBy.h"
#include "engine/actions/GxRotateTo.h"
#include "tests/support/GxActionTest.h"

namespace gx::test {
namespace {

using Log = GxActionLog;

class GxSpawnTest : public GxActionTest {};

TEST_F(GxSpawnTest, TheShorterActionEndsEarlyAndHoldsWhileTheLongerRuns) {
    GxNode* n = node();
    GxSpawn* spawn = run(GxSpawn::createWithTwoActions(recorder("short"), recorder("long", 3.0f)), n);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 3.0f);
    step(1.0f, 4);
    // At 1.0 the short action shows its end and stops in the same frame, while the long one is at
    // 1/3. After that the short one logs nothing more.
    EXPECT_EQ(take(), (Log{"long.start", "short.start", "short:0", "long:0", "short:1", "short.stop",
                           "long:0.333333", "long:0.666667", "long:1", "long.stop"}));
    EXPECT_FALSE(running(n));
}

TEST_F(GxSpawnTest, AMoveAndALongerTurnEndTogether) {
    GxNode* n = node();
    run(makeSpawn(GxMoveBy::create(1.0f, GxPoint(30.0f, 0.0f)), GxRotateBy::create(3.0f, 90.0f)), n);
    step(0.0f);
    step(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 15.0f);
    step(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30.0f);
    // The turn has its own pace: one of three seconds gives 90 / 3 = 30 degrees.
    EXPECT_FLOAT_EQ(n->getRotation(), 30.0f);
    step(1.0f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30.0f) << "held at its end";
    step(1.0f);
    EXPECT_FLOAT_EQ(n->getRotation(), 90.0f);
    EXPECT_FALSE(running(n));
}

TEST_F(GxSpawnTest, AnInstantInASpawnRunsOnce) {
    struct Case {
        const char* name;
        std::function<GxSpawn*()> make;
        Log log;
    };
    const Case cases[] = {
        {"beside an interval", [this] { return GxSpawn::createWithTwoActions(call("call"), recorder("a")); },
         Log{"a.start", "call", "a:0", "a:1", "a.stop"}},
        {"beside another instant", [this] { return GxSpawn::createWithTwoActions(call("one"), call("two")); },
         Log{"one", "two"}},
        {"alone", [this] { return makeSpawn(call("call")); }, Log{"call"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GxNode* n = node();
        run(c.make(), n);
        // The first step shows the start and the second the end; the third would reveal an instant
        // that runs again.
        step(1.0f, 3);
        EXPECT_EQ(take(), c.log);
        EXPECT_FALSE(running(n));
    }
}

TEST_F(GxSpawnTest, ArraysAndArgumentListsPairTheirActions) {
    EXPECT_EQ(GxSpawn::create(GxArray::create()), nullptr);
    EXPECT_EQ(makeSpawn(static_cast<GxFiniteTimeAction*>(nullptr), nullptr), nullptr);
    EXPECT_EQ(GxSpawn::createWithTwoActions(nullptr, recorder("a")), nullptr);

    GxNode* n = node();
    GxSpawn* three = run(makeSpawn(recorder("a"), recorder("b", 2.0f), nullptr, recorder("c", 4.0f)), n);
    ASSERT_NE(three, nullptr);
    // The longest part counts, not the sum, and the null in the list is skipped.
    EXPECT_FLOAT_EQ(three->getDuration(), 4.0f);
    step(0.0f);
    step(4.0f);
    // Starts come longest first, but updates follow the order of the arguments.
    EXPECT_EQ(take(), (Log{"c.start", "b.start", "a.start", "a:0", "b:0", "c:0", "a:1", "a.stop", "b:1",
                           "b.stop", "c:1", "c.stop"}));
}

TEST_F(GxSpawnTest, TheReversePlaysBothReversesWithTheDelayFirst) {
    GxNode* n = node();
    run(GxSpawn::createWithTwoActions(recorder("a"), recorder("b", 2.0f))->reverse(), n);
    step(0.0f);
    step(1.0f, 2);
    // The reverse of the shorter action waits one second and starts at 1.0, so that both end
    // together at 2.0. Forward it would have run first and rested afterwards.
    EXPECT_EQ(take(),
              (Log{"b~.start", "b~:0", "a~.start", "a~:0", "b~:0.5", "a~:1", "b~:1", "a~.stop", "b~.stop"}));
    EXPECT_EQ(GxSpawn::createWithTwoActions(recorder("a"), GxRotateTo::create(1.0f, 9.0f))->reverse(),
              nullptr);
}

TEST_F(GxSpawnTest, ADelayWaitsItsTimeAndReversesToItself) {
    GxNode* n = node();
    GxDelayTime* delay = run(GxDelayTime::create(0.5f), n);
    GxDelayTime* reversed = delay->reverse();
    EXPECT_FLOAT_EQ(reversed->getDuration(), 0.5f);
    // A length of zero is raised to FLT_EPSILON, so the elapsed share is not a division by zero.
    EXPECT_FLOAT_EQ(GxDelayTime::create(0.0f)->getDuration(), FLT_EPSILON);
    step(0.0f);
    step(0.25f);
    EXPECT_TRUE(running(n));
    step(0.25f);
    EXPECT_FALSE(running(n));
}

}  // namespace
}  // namespace gx::test
