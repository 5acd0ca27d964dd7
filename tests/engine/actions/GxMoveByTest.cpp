/*
 * Moves nodes along straight lines and Bezier curves and checks where they are at chosen times.
 * The moves add to the node's current position instead of overwriting it, so several actions, or
 * outside changes, can act on one node together. Variants with an absolute goal work out their
 * delta when they start, which decides what their reverse does before and after a start. Positions
 * are compared through a small helper with a tolerance.
 */
#include "engine/actions/GxMoveBy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/GxBezierBy.h"
#include "engine/actions/GxBezierTo.h"
#include "engine/actions/GxMoveTo.h"
#include "tests/support/GxActionTest.h"

namespace gx::test {
namespace {

::testing::AssertionResult at(GxNode* node, float x, float y) {
    const GxPoint& p = node->getPosition();
    // Each coordinate may be off by less than 1e-4, which absorbs the rounding of positions built
    // up over several steps.
    if (std::fabs(p.x - x) < 1e-4f && std::fabs(p.y - y) < 1e-4f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "at (" << p.x << ", " << p.y << ") instead of (" << x << ", " << y << ")";
}

class GxMoveByTest : public GxActionTest {};

TEST_F(GxMoveByTest, AMoveCarriesAlongWhatElseMovesTheNode) {
    GxNode* n = node();
    n->setPosition(10.0f, 10.0f);
    run(GxMoveBy::create(1.0f, GxPoint(20.0f, 0.0f)), n);
    step(0.0f);
    step(0.5f);
    EXPECT_TRUE(at(n, 20.0f, 10.0f));
    // Moves the node by 30 in y halfway through. The second half must add its 10 in x to the new
    // position rather than return to the original line.
    n->setPosition(n->getPositionX(), 40.0f);
    step(0.5f);
    EXPECT_TRUE(at(n, 30.0f, 40.0f)) << "start + delta + the outside movement";
    EXPECT_FALSE(running(n));
}

TEST_F(GxMoveByTest, AMoveToEndsAwayFromItsPositionByWhatAnotherActionMoved) {
    GxNode* n = node();
    run(GxMoveTo::create(1.0f, GxPoint(100.0f, 0.0f)), n);
    run(GxMoveBy::create(1.0f, GxPoint(0.0f, 20.0f)), n);
    step(0.0f);
    step(0.25f, 4);
    // The delta of (100, 0) was fixed at the start, so the other action's 20 in y stays on top and
    // the node misses its stated goal by that much.
    EXPECT_TRUE(at(n, 100.0f, 20.0f));
}

TEST_F(GxMoveByTest, ReversesMoveBackByTheDeltaOfTheLatestStart) {
    GxMoveTo* moveTo = GxMoveTo::create(1.0f, GxPoint(10.0f, 10.0f));
    EXPECT_TRUE(static_cast<GxMoveBy*>(moveTo->reverse())->getDuration() == 1.0f);
    GxNode* n = node();
    n->setPosition(4.0f, 6.0f);
    run(moveTo, n);
    step(0.0f);
    step(1.0f);
    EXPECT_TRUE(at(n, 10.0f, 10.0f));
    // The start at (4, 6) set the delta to (6, 4). The reverse has to be made after that start, as
    // it takes the delta found there and negates it.
    run(moveTo->reverse(), n);
    step(0.0f);
    step(1.0f);
    EXPECT_TRUE(at(n, 4.0f, 6.0f));
    run(GxMoveBy::create(1.0f, GxPoint(3.0f, -3.0f))->reverse(), n);
    step(0.0f);
    step(1.0f);
    EXPECT_TRUE(at(n, 1.0f, 9.0f));
}

TEST_F(GxMoveByTest, ABeforeStartReverseOfAMoveToGoesNowhere) {
    GxNode* n = node();
    n->setPosition(4.0f, 6.0f);
    // Until the move starts there is no delta to negate, so the reverse moves by zero.
    run(GxMoveTo::create(1.0f, GxPoint(10.0f, 10.0f))->reverse(), n);
    step(0.0f);
    step(1.0f);
    EXPECT_TRUE(at(n, 4.0f, 6.0f));
}

TEST_F(GxMoveByTest, ABezierPathRunsThroughItsCurveRelativeToTheStart) {
    GxNode* n = node();
    n->setPosition(5.0f, 5.0f);
    // The end point comes first, then the two control points. Halfway, the controls weigh 3/8 each
    // and the end 1/8: x = 37.5 + 12.5 = 50 and y = 37.5 + 37.5 = 75, which from (5, 5) gives (55,
    // 80).
    const gxBezierConfig arch{GxPoint(100.0f, 0.0f), GxPoint(0.0f, 100.0f), GxPoint(100.0f, 100.0f)};
    run(GxBezierBy::create(1.0f, arch), n);
    step(0.0f);
    EXPECT_TRUE(at(n, 5.0f, 5.0f));
    step(0.5f);
    EXPECT_TRUE(at(n, 55.0f, 80.0f));
    step(0.5f);
    EXPECT_TRUE(at(n, 105.0f, 5.0f));

    run(GxBezierBy::create(1.0f, arch)->reverse(), n);
    step(0.0f);
    step(0.5f);
    EXPECT_TRUE(at(n, 55.0f, 80.0f)) << "back along the same arch";
    step(0.5f);
    EXPECT_TRUE(at(n, 5.0f, 5.0f));
}

TEST_F(GxMoveByTest, ABezierToFollowsAPathGivenInTheParentsCoordinates) {
    GxNode* n = node();
    n->setPosition(10.0f, 10.0f);
    // Less the start at (10, 10), the end is (40, 0) and the controls are (0, 40) and (40, 40).
    // Halfway that is (20, 30) from the start, so (30, 40).
    const gxBezierConfig path{GxPoint(50.0f, 10.0f), GxPoint(10.0f, 50.0f), GxPoint(50.0f, 50.0f)};
    GxBezierTo* bezier = run(GxBezierTo::create(1.0f, path), n);
    step(0.0f);
    step(0.5f);
    EXPECT_TRUE(at(n, 30.0f, 40.0f));
    step(0.5f);
    EXPECT_TRUE(at(n, 50.0f, 10.0f));
    run(bezier->reverse(), n);
    step(0.0f);
    step(1.0f);
    EXPECT_TRUE(at(n, 10.0f, 10.0f)) << "the reverse of the path of its latest start";
}

TEST_F(GxMoveByTest, NoNodeMeansNothingToMove) {
    for (GxActionInterval* action :
         {static_cast<GxActionInterval*>(GxMoveTo::create(1.0f, GxPoint(1, 1))),
          static_cast<GxActionInterval*>(GxBezierTo::create(1.0f, gxBezierConfig{}))}) {
        action->startWithTarget(nullptr);
        action->step(0.0f);
        action->step(1.0f);
        // Time still counts without a node, so the action ends normally.
        EXPECT_TRUE(action->isDone());
    }
}

TEST_F(GxMoveByTest, CopiesMoveAlike) {
    const gxBezierConfig path{GxPoint(50.0f, 10.0f), GxPoint(10.0f, 50.0f), GxPoint(50.0f, 50.0f)};
    expectCopyActsAlike(GxMoveBy::create(1.0f, GxPoint(7.0f, -2.0f)));
    expectCopyActsAlike(GxMoveTo::create(1.0f, GxPoint(7.0f, -2.0f)));
    expectCopyActsAlike(GxBezierBy::create(2.0f, path));
    expectCopyActsAlike(GxBezierTo::create(2.0f, path));
}

}  // namespace
}  // namespace gx::test
