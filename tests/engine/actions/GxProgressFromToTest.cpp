/*
 * Drives the percentage of a progress timer from one value to another with an interval action and
 * checks it step by step. The fixture puts a timer in the scene, and the tests run actions on it
 * and advance the action manager by hand. Reversed and copied actions are checked for their
 * values, and a node that is no timer must let the action run out without effect.
 */
#include "engine/actions/GxProgressFromTo.h"

#include <gtest/gtest.h>

#include "engine/GxDirector.h"
#include "engine/actions/GxActionManager.h"
#include "engine/base/GxRetainRef.h"
#include "engine/progress/GxProgressTimer.h"
#include "engine/sprites/GxSprite.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {
namespace {

class GxProgressFromToTest : public GxSpriteFixture {
protected:
    void SetUp() override {
        GxSpriteFixture::SetUp();
        m_timer = GxProgressTimer::create(GxSprite::create());
        scene()->addChild(m_timer);
        frame();
    }

    // One step of the action manager: the first shows the start, each later one dt seconds on.
    void step(float dt) { director()->getActionManager()->update(dt); }

    GxProgressTimer* m_timer = nullptr;
};

TEST_F(GxProgressFromToTest, DrivesThePercentageFromStartToEnd) {
    // The tag lets the test ask for the action once it has finished, when null shows that it is no
    // longer on the node.
    m_timer->runAction(GxProgressFromTo::create(2.0f, 100.0f, 0.0f))->setTag(7);
    step(0.0f);
    EXPECT_FLOAT_EQ(m_timer->getPercentage(), 100.0f);
    EXPECT_FALSE(m_timer->getVertexData().empty());
    step(1.0f);
    // Halfway through 2 s, going down from 100 to 0 gives 50; the end may be lower than the start.
    EXPECT_FLOAT_EQ(m_timer->getPercentage(), 50.0f);
    step(1.0f);
    EXPECT_FLOAT_EQ(m_timer->getPercentage(), 0.0f);
    EXPECT_EQ(m_timer->getActionByTag(7), nullptr) << "done";
}

TEST_F(GxProgressFromToTest, TheReverseAndTheCopyCarryTheValues) {
    GxProgressFromTo* action = GxProgressFromTo::create(2.0f, 100.0f, 0.0f);
    auto* reverse = static_cast<GxProgressFromTo*>(action->reverse());
    ASSERT_NE(reverse, nullptr);
    EXPECT_FLOAT_EQ(reverse->getDuration(), 2.0f);
    EXPECT_FLOAT_EQ(reverse->getFrom(), 0.0f);
    EXPECT_FLOAT_EQ(reverse->getTo(), 100.0f);
    GxRetainRef copy(action->copy());
    // The copy comes with a reference for its caller and GxRetainRef takes another. Dropping the
    // first leaves the holder as owner, so the copy is freed when the test ends.
    copy->release();
    auto* copied = static_cast<GxProgressFromTo*>(copy.get());
    EXPECT_FLOAT_EQ(copied->getDuration(), 2.0f);
    EXPECT_FLOAT_EQ(copied->getFrom(), 100.0f);
    EXPECT_FLOAT_EQ(copied->getTo(), 0.0f);

    m_timer->runAction(reverse);
    step(0.0f);
    step(0.5f);
    // A quarter of the 2 s has passed, so going up from 0 to 100 stands at 25.
    EXPECT_FLOAT_EQ(m_timer->getPercentage(), 25.0f);
}

TEST_F(GxProgressFromToTest, OnANodeThatIsNoTimerItDoesNothing) {
    GxNode* node = GxNode::create();
    scene()->addChild(node);
    node->runAction(GxProgressFromTo::create(1.0f, 0.0f, 100.0f))->setTag(7);
    step(0.0f);
    // Two halves make up the full second: time runs on for a node without a percentage, and the
    // action ends as usual.
    step(0.5f);
    step(0.5f);
    EXPECT_EQ(node->getActionByTag(7), nullptr) << "finished harmlessly";
}

}  // namespace
}  // namespace gx::test
