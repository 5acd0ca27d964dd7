/*
 * Scales nodes to a fixed size or by a factor, reading the starting scale from the node when the
 * action starts.
 */
#include "engine/actions/GxScaleTo.h"

#include <gtest/gtest.h>

#include "engine/actions/GxScaleBy.h"
#include "tests/support/GxActionTest.h"

namespace gx::test {
namespace {

class GxScaleToTest : public GxActionTest {};

TEST_F(GxScaleToTest, ScalesFromTheScaleAtStart) {
    GxNode* n = node();
    n->setScaleX(2.0f);
    n->setScaleY(4.0f);
    run(GxScaleTo::create(1.0f, 0.5f), n);
    step(0.0f);
    step(0.5f);
    // Each axis goes in a straight line from its own start: 2 to 0.5 is 1.25 halfway, and 4 to 0.5
    // is 2.25.
    EXPECT_FLOAT_EQ(n->getScaleX(), 1.25f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 2.25f);
    step(0.5f);
    EXPECT_FLOAT_EQ(n->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
    EXPECT_EQ(GxScaleTo::create(1.0f, 2.0f)->reverse(), nullptr);
}

TEST_F(GxScaleToTest, ScaleByMultipliesAndItsReverseDivides) {
    GxNode* n = node();
    n->setScale(1.5f);
    GxScaleBy* scale = run(GxScaleBy::create(1.0f, 2.0f), n);
    step(0.0f);
    step(1.0f);
    EXPECT_FLOAT_EQ(n->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 3.0f);
    // The reverse scales by 1 / 2, so 3 returns to 1.5 on both axes, which the next part takes as
    // its start.
    run(scale->reverse(), n);
    step(0.0f);
    step(1.0f);
    EXPECT_FLOAT_EQ(n->getScaleX(), 1.5f);

    run(GxScaleBy::create(1.0f, 2.0f, -1.0f), n);
    step(0.0f);
    step(1.0f);
    EXPECT_FLOAT_EQ(n->getScaleX(), 3.0f);
    // A negative factor mirrors the axis: 1.5 * -1 = -1.5.
    EXPECT_FLOAT_EQ(n->getScaleY(), -1.5f);
}

TEST_F(GxScaleToTest, CopiesScaleAlike) {
    expectCopyActsAlike(GxScaleTo::create(1.0f, 3.0f));
    expectCopyActsAlike(GxScaleBy::create(1.0f, 3.0f));
    expectCopyActsAlike(GxScaleBy::create(1.0f, 3.0f, 0.5f));
}

}  // namespace
}  // namespace gx::test
