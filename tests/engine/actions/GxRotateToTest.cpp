/*
 * Turns nodes to a given angle by the shorter way, or by a given amount as it stands, and checks
 * both rotation axes on the way and at the end. Angles are not wrapped back into one turn, so the
 * expected values may lie beyond 360 or below zero.
 */
#include "engine/actions/GxRotateTo.h"

#include <gtest/gtest.h>

#include "engine/actions/GxRotateBy.h"
#include "tests/support/GxActionTest.h"

namespace gx::test {
namespace {

class GxRotateToTest : public GxActionTest {};

TEST_F(GxRotateToTest, TurnsTheShortWay) {
    struct Case {
        float from;
        float to;
        float halfway;
        float end;
    };
    // The start is first brought within one turn, keeping its sign, and the shorter difference is
    // then added. From 350 to 10 the difference is -340, which becomes +20, so the node ends at
    // 370 and not at 10.
    const Case cases[] = {
        {350.0f, 10.0f, 360.0f, 370.0f},     // +20
        {10.0f, 350.0f, 0.0f, -10.0f},       // -20
        {-370.0f, 10.0f, 0.0f, 10.0f},       // -370 is -10: +20
        {720.0f, 90.0f, 45.0f, 90.0f},       // 720 is 0: +90
        {0.0f, 180.0f, 90.0f, 180.0f},       // a half turn goes up
        {-90.0f, 180.0f, -135.0f, -180.0f},  // 270 would be the long way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        GxNode* n = node();
        n->setRotation(c.from);
        run(GxRotateTo::create(1.0f, c.to), n);
        step(0.0f);
        step(0.5f);
        EXPECT_FLOAT_EQ(n->getRotationX(), c.halfway);
        EXPECT_FLOAT_EQ(n->getRotationY(), c.halfway);
        step(0.5f);
        EXPECT_FLOAT_EQ(n->getRotationX(), c.end);
        EXPECT_FALSE(running(n));
    }
}

TEST_F(GxRotateToTest, TheTwoAxesTurnApartAndThereIsNoReverse) {
    GxNode* n = node();
    n->setRotationX(30.0f);
    n->setRotationY(-30.0f);
    auto* rotate = new GxRotateTo();
    rotate->initWithDuration(1.0f, 60.0f, 300.0f);
    run(rotate, n);
    // The action came from new, so the test gives up its own reference once run() has taken the
    // action over.
    rotate->release();
    step(0.0f);
    step(1.0f);
    EXPECT_FLOAT_EQ(n->getRotationX(), 60.0f);
    // From -30 to 300 is +330, the long way, so the y axis turns by -30 instead and ends at -60.
    EXPECT_FLOAT_EQ(n->getRotationY(), -60.0f);
    EXPECT_EQ(GxRotateTo::create(1.0f, 5.0f)->reverse(), nullptr);
}

TEST_F(GxRotateToTest, RotateByTurnsFromWhereTheNodeIsAndReversesBack) {
    GxNode* n = node();
    n->setRotation(30.0f);
    GxRotateBy* rotate = run(GxRotateBy::create(1.0f, 400.0f, -90.0f), n);
    step(0.0f);
    step(1.0f);
    // A turn by an amount is not shortened: 30 + 400 = 430. The reverse then takes 400 off again
    // and adds 90 to y.
    EXPECT_FLOAT_EQ(n->getRotationX(), 430.0f);
    EXPECT_FLOAT_EQ(n->getRotationY(), -60.0f);
    run(rotate->reverse(), n);
    step(0.0f);
    step(1.0f);
    EXPECT_FLOAT_EQ(n->getRotationX(), 30.0f);
    EXPECT_FLOAT_EQ(n->getRotationY(), 30.0f);
}

TEST_F(GxRotateToTest, CopiesTurnAlike) {
    expectCopyActsAlike(GxRotateTo::create(1.0f, 10.0f));
    expectCopyActsAlike(GxRotateBy::create(1.0f, 10.0f));
    expectCopyActsAlike(GxRotateBy::create(1.0f, 10.0f, -45.0f));
}

}  // namespace
}  // namespace gx::test
