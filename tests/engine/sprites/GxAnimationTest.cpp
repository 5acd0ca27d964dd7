/*
 * Exercises animations and their frames: building them from sprite frames or from ready animation
 * frames, the sum of delay units, the duration that follows from it, and copying. The fixture's
 * helpers make autoreleased frames without a texture, so a test need not release them. Copies
 * belong to the caller, and each test releases its own. An animation shares its frames with its
 * copy, while a copied frame gets a sprite frame and user information of its own.
 */
#include "engine/sprites/GxAnimation.h"

#include <gtest/gtest.h>

#include "engine/base/GxArray.h"
#include "engine/base/GxDictionary.h"
#include "engine/base/GxString.h"
#include "engine/sprites/GxAnimationFrame.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "tests/support/GxPooledTest.h"

namespace gx::test {
namespace {

class GxAnimationTest : public GxPooledTest {
protected:
    // The x only makes the rectangles differ; with a null texture no image file is needed.
    static GxSpriteFrame* spriteFrame(float x) {
        return GxSpriteFrame::createWithTexture(nullptr, GxRect(x, 0, 4, 4));
    }

    static GxAnimationFrame* animationFrame(float units) {
        auto* frame = new GxAnimationFrame();
        frame->setSpriteFrame(spriteFrame(units));
        frame->setDelayUnits(units);
        // Hands the reference from new to the pool, so the array or animation that keeps the frame
        // must hold its own.
        frame->autorelease();
        return frame;
    }
};

TEST_F(GxAnimationTest, SpriteFramesLastOneUnitEach) {
    GxAnimation* animation = GxAnimation::createWithSpriteFrames(
        makeArray(spriteFrame(0), spriteFrame(4), spriteFrame(8), spriteFrame(12)), 0.1f);
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->getFrames()->count(), 4u);
    for (auto* frame : GxArrayOf<GxAnimationFrame>(animation->getFrames())) {
        EXPECT_FLOAT_EQ(frame->getDelayUnits(), 1.0f);
        EXPECT_EQ(frame->getUserInfo(), nullptr);
        EXPECT_NE(frame->getSpriteFrame(), nullptr);
    }
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 4.0f);
    // Four frames of one unit at 0.1 each: 4 x 0.1 = 0.4.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);
    EXPECT_EQ(animation->getLoops(), 1u);
    EXPECT_FALSE(animation->getRestoreOriginalFrame());
}

TEST_F(GxAnimationTest, NoSpriteFramesGiveAnEmptyAnimation) {
    GxAnimation* animation = GxAnimation::createWithSpriteFrames(nullptr, 0.1f);
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(animation->getFrames(), nullptr);
    EXPECT_EQ(animation->getFrames()->count(), 0u);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 0.0f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.0f);
}

TEST_F(GxAnimationTest, TheFramesEndAtTheFirstNullElement) {
    GxArray* frames = GxArray::create();
    frames->addObject(spriteFrame(0));
    frames->addObject(spriteFrame(4));
    // Index 2 is the end of the array here, so the null lands between the second and the third
    // frame. Only the two before it count: 2 x 0.5 = 1.0.
    frames->insertObject(nullptr, 2);
    frames->addObject(spriteFrame(8));
    GxAnimation* animation = GxAnimation::createWithSpriteFrames(frames, 0.5f);
    EXPECT_EQ(animation->getFrames()->count(), 2u);
    EXPECT_FLOAT_EQ(animation->getDuration(), 1.0f);
}

TEST_F(GxAnimationTest, AnimationFramesAddUpTheirUnitsForOneLoop) {
    GxArray* frames = makeArray(animationFrame(1), animationFrame(2), animationFrame(1));
    GxAnimation* animation = GxAnimation::create(frames, 0.5f, 2);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 4.0f);
    // The units 1 + 2 + 1 = 4 at 0.5 each give 2.0 for one pass; the two loops do not double it.
    EXPECT_FLOAT_EQ(animation->getDuration(), 2.0f);
    EXPECT_EQ(animation->getLoops(), 2u);
    EXPECT_NE(animation->getFrames(), frames) << "an array of its own";
    EXPECT_EQ(animation->getFrames()->objectAtIndex(1), frames->objectAtIndex(1)) << "the frames are shared";

    animation->setFrames(nullptr);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 4.0f) << "not computed again";
}

TEST_F(GxAnimationTest, ACopySharesTheAnimationFrames) {
    GxAnimation* animation = GxAnimation::create(makeArray(animationFrame(1), animationFrame(3)), 0.25f, 3);
    animation->setRestoreOriginalFrame(true);
    auto* copy = static_cast<GxAnimation*>(animation->copy());
    ASSERT_NE(copy, nullptr);
    // The copy is not in the autorelease pool: its single reference is the caller's, given up at
    // the end of the test.
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_NE(copy->getFrames(), animation->getFrames());
    EXPECT_EQ(copy->getFrames()->objectAtIndex(0), animation->getFrames()->objectAtIndex(0));
    EXPECT_FLOAT_EQ(copy->getTotalDelayUnits(), 4.0f);
    EXPECT_FLOAT_EQ(copy->getDelayPerUnit(), 0.25f);
    EXPECT_EQ(copy->getLoops(), 3u);
    EXPECT_TRUE(copy->getRestoreOriginalFrame());
    copy->release();
}

TEST_F(GxAnimationTest, ACopiedAnimationFrameHoldsItsOwnSpriteFrameAndUserInformation) {
    GxAnimationFrame* frame = animationFrame(2);
    GxDictionary* info = GxDictionary::create();
    info->setObject(GxString::create("hit"), "event");
    frame->setUserInfo(info);

    auto* copy = static_cast<GxAnimationFrame*>(frame->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getSpriteFrame(), frame->getSpriteFrame());
    EXPECT_TRUE(copy->getSpriteFrame()->getRect().equals(frame->getSpriteFrame()->getRect()));
    EXPECT_FLOAT_EQ(copy->getDelayUnits(), 2.0f);
    ASSERT_NE(copy->getUserInfo(), nullptr);
    EXPECT_NE(copy->getUserInfo(), info);
    ASSERT_NE(copy->getUserInfo()->stringForKey("event"), nullptr);
    EXPECT_EQ(copy->getUserInfo()->stringForKey("event")->getString(), "hit");
    copy->release();

    // Without user information the copy must have none either, not an empty dictionary.
    frame->setUserInfo(nullptr);
    auto* bare = static_cast<GxAnimationFrame*>(frame->copy());
    EXPECT_EQ(bare->getUserInfo(), nullptr);
    bare->release();
}

}  // namespace
}  // namespace gx::test
