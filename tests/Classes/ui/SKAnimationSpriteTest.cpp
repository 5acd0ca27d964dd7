/*
 * Runs a skeleton sprite over the "box" files that the base fixture writes, and checks creation,
 * visibility and pose around a one-shot animation. The tests start an animation, step the
 * scheduler by hand without drawing, then read the visibility flag and the box bone's x, so the
 * timing depends on the clip lengths.
 */
#include "Classes/ui/SKAnimationSprite.h"

#include <gtest/gtest.h>

#include "Classes/shell/SkeletonRefAnimation.h"
#include "extensions/spine/spBone.h"
#include "extensions/spine/spSkeleton.h"
#include "tests/Classes/ui/SkeletonSpriteFixture.h"

namespace gx::test {
namespace {

class SKAnimationSpriteTest : public SkeletonSpriteFixture {
protected:
    SKAnimationSprite* make() {
        SKAnimationSprite* sprite = SKAnimationSprite::create("box", "box");
        EXPECT_NE(sprite, nullptr);
        m_scene->addChild(sprite);
        return sprite;
    }
    // The box bone's x as posed now (30 as set up; "once" moves it 50 points on).
    static float boxX(SKAnimationSprite* sprite) {
        // Reads the bone's own x in the skeleton, so the sprite's position in the scene does not
        // affect it.
        return sprite->getSkeleton()->getSkeleton()->findBone("box")->x;
    }
};

TEST_F(SKAnimationSpriteTest, ItNeedsBothNamesAndItsFiles) {
    EXPECT_EQ(SKAnimationSprite::create("", "box"), nullptr);
    EXPECT_EQ(SKAnimationSprite::create("box", ""), nullptr);
    EXPECT_EQ(SKAnimationSprite::create("missing", "box"), nullptr);
    SKAnimationSprite* sprite = SKAnimationSprite::create("box", "box");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSkeletonFile(), "Skeleton/box.json");
    EXPECT_EQ(sprite->getAtlasFile(), "SkeletonAtlas/box/skeleton.atlas");
    EXPECT_TRUE(sprite->isHideOnEnd());
    EXPECT_TRUE(sprite->isResetOnEnd());
}

// Invisible until its animation starts, shown while it plays, and after a one-shot's end hidden and set
// up again.
TEST_F(SKAnimationSpriteTest, AOneShotShowsWhileItPlaysAndIsPutAwayAfter) {
    SKAnimationSprite* sprite = make();
    EXPECT_FALSE(sprite->isVisible());
    ASSERT_TRUE(sprite->playAnimation("once", false));
    EXPECT_TRUE(sprite->isVisible());
    // Twelve steps of 1/30 s reach 0.4 s of the 0.5 s clip: about 30 + 50 * 0.8 = 70, so the bound
    // of 60 tolerates a step of lag.
    advance(0.4f);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_GT(boxX(sprite), 60.0f);
    advance(0.2f);
    EXPECT_FALSE(sprite->isVisible()) << "ended in the update after it completed";
    EXPECT_FLOAT_EQ(boxX(sprite), 30.0f) << "in its setup pose";
}

TEST_F(SKAnimationSpriteTest, WithoutItsFlagsItStaysInItsLastPose) {
    SKAnimationSprite* sprite = make();
    sprite->setHideOnEnd(false);
    sprite->setResetOnEnd(false);
    int ends = 0;
    sprite->addAnimationEventCallback(
        NewSKBaseSprite::kEventEnd, [&ends](NewSKBaseSprite*) { ++ends; }, false);
    ASSERT_TRUE(sprite->playAnimationNumber(1, false));
    // Replacing the first animation uses up the non-repeating callback, so the count stays 1 when
    // "once" ends later.
    sprite->playAnimation("once", false);
    EXPECT_EQ(ends, 1) << "the first one was replaced";
    advance(1.0f);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_FLOAT_EQ(boxX(sprite), 80.0f);
}

}  // namespace
}  // namespace gx::test
