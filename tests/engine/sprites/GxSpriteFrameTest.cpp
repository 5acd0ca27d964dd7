/*
 * Checks how a sprite frame describes a piece of a texture and when it holds a reference to that
 * texture. The frames are made in three ways: from a texture and a rectangle, with copy(), and
 * from a file name alone. Exact retain counts are compared around each step, so an extra or a lost
 * reference shows up as a wrong number.
 */
#include "engine/sprites/GxSpriteFrame.h"

#include <gtest/gtest.h>

#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureCache.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {
namespace {

class GxSpriteFrameTest : public GxSpriteFixture {};

TEST_F(GxSpriteFrameTest, ARectInPointsFramesTheWholeRectUntrimmed) {
    GxTexture2D* texture = cache()->addImage("sheets/atlas.png");
    ASSERT_NE(texture, nullptr);
    GxSpriteFrame* frame = GxSpriteFrame::createWithTexture(texture, GxRect(2, 1, 6, 3));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), texture);
    EXPECT_TRUE(frame->getRectInPixels().equals(GxRect(2, 1, 6, 3)));
    EXPECT_TRUE(frame->getRect().equals(GxRect(2, 1, 6, 3)));
    EXPECT_FALSE(frame->isRotated());
    EXPECT_TRUE(frame->getOffset().equals(GxPointZero));
    EXPECT_TRUE(frame->getOriginalSize().equals(GxSize(6, 3)));
    EXPECT_TRUE(frame->getOriginalSizeInPixels().equals(GxSize(6, 3)));
}

TEST_F(GxSpriteFrameTest, ACopySharesTheTextureAndNameButNotTheObject) {
    GxTexture2D* texture = cache()->addImage("sheets/atlas.png");
    GxSpriteFrame* frame =
        GxSpriteFrame::createWithTexture(texture, GxRect(4, 0, 4, 2), true, GxPoint(1, -1), GxSize(6, 4));
    frame->setFrameName("rotated");
    // Read after the frame is created, so its own hold is already counted; the copy must add
    // exactly one and give back exactly that one on release.
    const unsigned int held = texture->retainCount();

    auto* copy = static_cast<GxSpriteFrame*>(frame->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, frame);
    EXPECT_EQ(copy->retainCount(), 1u) << "the caller owns the copy";
    EXPECT_EQ(copy->getTexture(), texture);
    EXPECT_EQ(texture->retainCount(), held + 1);
    EXPECT_EQ(copy->getFrameName(), "rotated");
    EXPECT_TRUE(copy->getRectInPixels().equals(GxRect(4, 0, 4, 2)));
    EXPECT_TRUE(copy->isRotated());
    EXPECT_TRUE(copy->getOffsetInPixels().equals(GxPoint(1, -1)));
    EXPECT_TRUE(copy->getOriginalSizeInPixels().equals(GxSize(6, 4)));
    copy->release();
    EXPECT_EQ(texture->retainCount(), held);
}

// A frame named after a file loads its texture on demand and does not keep it.
TEST_F(GxSpriteFrameTest, AFrameWithoutTextureFallsBackOnItsNameAsAFile) {
    // Made with new, so the test owns the frame's only reference and the release() at the end
    // destroys it, which must also give up the texture.
    auto* frame = new GxSpriteFrame();
    frame->initWithTextureFilename("wide.png", GxRect(0, 0, 10, 10), false, GxPointZero, GxSize(10, 10));
    GxTexture2D* texture = frame->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture, cache()->textureForKey("wide.png"));
    EXPECT_EQ(texture->retainCount(), 1u) << "only the texture cache holds it";

    frame->setFrameName("");
    EXPECT_EQ(frame->getTexture(), nullptr);
    frame->setTexture(texture);
    EXPECT_EQ(texture->retainCount(), 2u);
    // Setting the texture that is already held must not retain it again; one retain too many would
    // leave the count above 1 after the frame is gone.
    frame->setTexture(texture);
    EXPECT_EQ(texture->retainCount(), 2u);
    frame->release();
    EXPECT_EQ(texture->retainCount(), 1u);
}

}  // namespace
}  // namespace gx::test
