/*
 * Plays actions from their end to their start by handing the inner action one minus the elapsed
 * share. Positions and the recorder's log show the mirrored times.
 */
#include "engine/actions/GxReverseTime.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "engine/actions/GxMoveBy.h"
#include "tests/support/GxActionTest.h"

namespace gx::test {
namespace {

using Log = GxActionLog;

class GxReverseTimeTest : public GxActionTest {};

TEST_F(GxReverseTimeTest, AMovePlayedBackwardsStartsAtItsEndAndReturns) {
    GxNode* n = node();
    run(GxReverseTime::create(GxMoveBy::create(1.0f, GxPoint(10.0f, 0.0f))), n);
    step(0.0f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10.0f);
    // A quarter of the way the inner move is shown at 1 - 0.25 = 0.75, hence 7.5.
    step(0.25f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 7.5f);
    step(0.75f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0.0f);
    EXPECT_FALSE(running(n));
}

TEST_F(GxReverseTimeTest, ItsReverseIsACopyPlayingForwardAndItsStopReachesTheOther) {
    GxNode* n = node();
    GxReverseTime* reversed = GxReverseTime::create(recorder("a"));
    run(reversed->reverse(), n);
    step(0.0f);
    step(1.0f);
    // The quote mark tells a copy from the original, so the run below still finds the first
    // recorder unused.
    EXPECT_EQ(take(), (Log{"a'.start", "a':0", "a':1", "a'.stop"}));

    run(reversed, n);
    step(0.0f);
    step(1.0f);
    EXPECT_EQ(take(), (Log{"a.start", "a:1", "a:0", "a.stop"}));
}

TEST_F(GxReverseTimeTest, AnInstantPlayedBackwardsRunsOnce) {
    GxNode* n = node();
    GxReverseTime* reversed = run(GxReverseTime::create(call("call")), n);
    EXPECT_FLOAT_EQ(reversed->getDuration(), FLT_EPSILON);
    // The third step is one more than needed, to show that the call is not repeated.
    step(0.1f, 3);
    EXPECT_EQ(take(), Log{"call"});
    EXPECT_FALSE(running(n));
    EXPECT_EQ(GxReverseTime::create(nullptr), nullptr);
}

}  // namespace
}  // namespace gx::test
