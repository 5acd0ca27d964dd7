/*
 * Checks sprites on two levels: the quad that a sprite computes (vertices, texture coordinates,
 * colours) and the pixels that reach the screen when the scene is drawn. The fixture loads one
 * sheet whose frames show a small four-colour picture upright, rotated and trimmed, so a wrong
 * turn, flip or offset puts a known colour in the wrong place. Other tests cover how a sprite
 * finds its texture, which blending and program it takes, and how child sprites are ordered. Pixel
 * checks run inside the callback given to drawFrame(), after the sprites have been added to the
 * scene.
 */
#include "engine/sprites/GxSprite.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/base/GxArray.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/sprites/GxSpriteBatchNode.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "engine/textures/GxTexture2D.h"
#include "tests/support/GxGLCallCounter.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {
namespace {

// An absolute tolerance is enough here: the smallest step between expected values is one texel of
// the 16-wide atlas, 1/16 = 0.0625, far above 1e-5.
bool near(float a, float b) {
    return std::fabs(a - b) < 1e-5f;
}

::testing::AssertionResult vertexAt(const gxV3F_C4B_T2F& vertex, float x, float y) {
    if (near(vertex.vertices.x, x) && near(vertex.vertices.y, y)) {
        return ::testing::AssertionSuccess();
    }
    // Returning an AssertionResult instead of a bool lets a failed EXPECT_TRUE print the actual
    // and the expected position.
    return ::testing::AssertionFailure() << "(" << vertex.vertices.x << ", " << vertex.vertices.y
                                         << ") instead of (" << x << ", " << y << ")";
}

::testing::AssertionResult texCoordAt(const gxV3F_C4B_T2F& vertex, float u, float v) {
    if (near(vertex.texCoords.u, u) && near(vertex.texCoords.v, v)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << vertex.texCoords.u << ", " << vertex.texCoords.v
                                         << ") instead of (" << u << ", " << v << ")";
}

// Exact comparison of all four channels: the expected values are whole bytes, so a rounding
// difference of one counts as a failure.
bool sameColor(const gxColor4B& a, const gxColor4B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class GxSpriteTest : public GxSpriteFixture {
protected:
    void SetUp() override {
        GxSpriteFixture::SetUp();
        // The sheet has to be loaded first, because the following statement expects its atlas to
        // be in the texture cache already.
        frames()->addSpriteFramesWithFile("sheets/format2.plist");
        // Nearest texels: a quadrant's colour is exact right up to its edge.
        cache()->textureForKey("sheets/atlas.png")->setAliasTexParameters();
    }

    // A sprite of the named frame, its lower-left corner at (x, y), every point eight pixels wide.
    GxSprite* placed(const char* frameName, float x, float y) {
        GxSprite* sprite = GxSprite::createWithSpriteFrame(frames()->spriteFrameByName(frameName));
        // With the anchor at the corner, position and scaling both start from the lower-left
        // point; a centred anchor would shift the picture by half its scaled size.
        sprite->setAnchorPoint(GxPointZero);
        sprite->setPosition(x, y);
        sprite->setScale(8.0f);
        // One and zero make the sprite overwrite what is below it, so a pixel read back is the
        // texel's own colour with no background mixed in.
        sprite->setBlendFunc(gxBlendFunc{GL_ONE, GL_ZERO});
        return sprite;
    }

    // The four quadrants of a 4 x 2 picture drawn by placed() at (x, y).
    void expectPicture(float x, float y, gxColor4B bottomLeft, gxColor4B bottomRight, gxColor4B topLeft,
                       gxColor4B topRight) {
        // At scale 8 the 4 x 2 picture covers 32 x 16 pixels and each quadrant 16 x 8. The samples
        // are the quadrant centres, 8 and 24 across, 4 and 12 up, as far as possible from the
        // edges where neighbouring colours meet.
        const int left = static_cast<int>(x) + 8;
        const int right = static_cast<int>(x) + 24;
        const int bottom = static_cast<int>(y) + 4;
        const int top = static_cast<int>(y) + 12;
        EXPECT_TRUE(pixelNear(left, bottom, bottomLeft));
        EXPECT_TRUE(pixelNear(right, bottom, bottomRight));
        EXPECT_TRUE(pixelNear(left, top, topLeft));
        EXPECT_TRUE(pixelNear(right, top, topRight));
    }
};

TEST_F(GxSpriteTest, ANameResolvesToAFrameThenAnImageThenTheWhiteTexture) {
    GxSprite* fromFrame = GxSprite::create("dual.png");
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_TRUE(fromFrame->isFrameDisplayed(frames()->spriteFrameByName("dual.png")));
    EXPECT_TRUE(fromFrame->getContentSize().equals(GxSize(4, 2)));

    GxSprite* fromImage = GxSprite::create("wide.png");
    ASSERT_NE(fromImage, nullptr);
    EXPECT_EQ(fromImage->getTexture(), cache()->textureForKey("wide.png"));
    EXPECT_TRUE(fromImage->getTextureRect().equals(GxRect(0, 0, 100, 50)));

    ::testing::internal::CaptureStdout();
    GxSprite* fallback = GxSprite::create("sprite_test_nowhere.png");
    ::testing::internal::GetCapturedStdout();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->getTexture(), cache()->textureForKey(kGxWhiteImageKey));
    // The fallback shows the whole 2 x 2 white texture, unlike a sprite created without arguments,
    // which has the same texture but an empty rect.
    EXPECT_TRUE(fallback->getTextureRect().equals(GxRect(0, 0, 2, 2)));
    EXPECT_TRUE(fallback->getContentSize().equals(GxSize(2, 2)));
}

TEST_F(GxSpriteTest, CreationFailsOnlyWithoutTextureOrFrame) {
    GxSprite* blank = GxSprite::create();
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->getTexture(), cache()->textureForKey(kGxWhiteImageKey));
    EXPECT_TRUE(blank->getTextureRect().equals(GxRectZero));
    EXPECT_TRUE(blank->getAnchorPoint().equals(GxPoint(0.5f, 0.5f)));
    EXPECT_EQ(blank->getAtlasIndex(), kGxSpriteIndexNotInitialized);

    EXPECT_EQ(GxSprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(GxSprite::createWithTexture(nullptr), nullptr);
    auto* sprite = new GxSprite();
    // A failed init leaves the object alive and usable, so the same sprite can be initialised
    // again. It was made with new, so the test releases it by hand.
    EXPECT_FALSE(sprite->initWithSpriteFrameName("no such frame"));
    EXPECT_TRUE(sprite->initWithSpriteFrameName("upright"));
    sprite->release();

    GxSprite* whole = GxSprite::createWithTexture(cache()->addImage("wide.png"));
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(whole->getContentSize().equals(GxSize(100, 50)));
}

// A rotated frame lies turned in the texture: its texture coordinates turn back, its size is upright.
TEST_F(GxSpriteTest, ARotatedFrameIsShownUpright) {
    GxSprite* sprite = GxSprite::createWithSpriteFrame(frames()->spriteFrameByName("rotated"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_TRUE(sprite->getContentSize().equals(GxSize(4, 2)));
    const gxV3F_C4B_T2F_Quad& quad = sprite->getQuad();
    // 16 x 8 texture; the frame covers columns 4-5 and rows 0-3.
    EXPECT_TRUE(texCoordAt(quad.bl, 0.25f, 0.0f));
    // The 4 x 2 picture is stored as 2 columns by 4 rows, so going right in the picture goes down
    // the texture: from bl to br, u stays at 4/16 = 0.25 while v runs from 0 to 4/8 = 0.5. Going
    // up in the picture moves from column 4 to the far edge of column 5, u = 6/16 = 0.375.
    EXPECT_TRUE(texCoordAt(quad.br, 0.25f, 0.5f));
    EXPECT_TRUE(texCoordAt(quad.tl, 0.375f, 0.0f));
    EXPECT_TRUE(texCoordAt(quad.tr, 0.375f, 0.5f));
    EXPECT_TRUE(vertexAt(quad.bl, 0, 0));
    EXPECT_TRUE(vertexAt(quad.tr, 4, 2));
}

TEST_F(GxSpriteTest, UprightAndRotatedFramesDrawTheSamePicture) {
    scene()->addChild(placed("upright", 0, 0));
    scene()->addChild(placed("rotated", 32, 32));
    // The counter is global and keeps running across tests, so only the difference from this
    // reading says anything about the frame drawn below.
    const unsigned int before = g_uNumberOfDraws;
    drawFrame([&] {
        expectPicture(0, 0, kRed, kGreen, kBlue, kYellow);
        expectPicture(32, 32, kRed, kGreen, kBlue, kYellow);
        EXPECT_TRUE(pixelNear(48, 8, kBlack)) << "nothing outside the sprites";
        EXPECT_EQ(g_uNumberOfDraws - before, 1u) << "standalone sprites of one texture share a draw call";
    });
}

TEST_F(GxSpriteTest, FlippingMirrorsThePicture) {
    GxSprite* upright = placed("upright", 0, 0);
    upright->setFlipX(true);
    GxSprite* rotated = placed("rotated", 32, 32);
    rotated->setFlipX(true);
    rotated->setFlipY(true);
    scene()->addChild(upright);
    scene()->addChild(rotated);
    drawFrame([&] {
        // A horizontal flip swaps the left and right colours in both rows: red, green becomes
        // green, red and blue, yellow becomes yellow, blue.
        expectPicture(0, 0, kGreen, kRed, kYellow, kBlue);
        // With both flips each corner shows the colour of the opposite one. The rotated frame must
        // flip along the axes of the picture as seen, not along those of the texture it is stored
        // in.
        expectPicture(32, 32, kYellow, kBlue, kGreen, kRed);
    });
}

// The trimmed 2 x 2 rect sits in its 10 x 8 untrimmed size at the centre moved by the offset (3, -2);
// flipping mirrors the offset.
struct TrimCase {
    const char* name;
    bool flipX;
    bool flipY;
    // Lower-left corner of the trimmed rect within the untrimmed size. Unflipped it is (10 - 2) /
    // 2 + 3 = 7 and (8 - 2) / 2 - 2 = 1; a flip changes the sign of the offset on its axis, giving
    // 4 - 3 = 1 across or 3 + 2 = 5 up.
    GxPoint corner;
    // The u coordinate expected at the quad's left edge: 0 unflipped, 2/16 = 0.125 when flipped in
    // x.
    float left;
    // The v coordinate expected at the quad's top edge. Rows count downwards from the top, so it
    // is 4/8 = 0.5 unflipped and 6/8 = 0.75 when flipped in y.
    float top;
};

// Builds on the sprite fixture, so each case starts with the sheet freshly loaded by SetUp().
class GxSpriteTrimTest : public GxSpriteTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(GxSpriteTrimTest, ATrimmedFrameSitsAtItsOffset) {
    const TrimCase& c = GetParam();
    GxSprite* sprite = GxSprite::createWithSpriteFrame(frames()->spriteFrameByName("trim"));
    sprite->setFlipX(c.flipX);
    sprite->setFlipY(c.flipY);
    EXPECT_TRUE(sprite->getContentSize().equals(GxSize(10, 8)));
    EXPECT_TRUE(sprite->getOffsetPosition().equals(c.corner));
    const gxV3F_C4B_T2F_Quad& quad = sprite->getQuad();
    EXPECT_TRUE(vertexAt(quad.bl, c.corner.x, c.corner.y));
    EXPECT_TRUE(vertexAt(quad.tr, c.corner.x + 2, c.corner.y + 2));
    // Columns 0-1, rows 4-5 of the 16 x 8 texture.
    const float right = c.left == 0.0f ? 0.125f : 0.0f;
    // The opposite edge follows from the given one, since a flip only exchanges the two: a top of
    // 0.5 means a bottom of 0.75, and the reverse.
    const float bottom = c.top == 0.5f ? 0.75f : 0.5f;
    EXPECT_TRUE(texCoordAt(quad.bl, c.left, bottom));
    EXPECT_TRUE(texCoordAt(quad.tr, right, c.top));
}

// The name field becomes the end of the test's name, so it must be unique in the list and made of
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Flips, GxSpriteTrimTest,
                         ::testing::Values(TrimCase{"None", false, false, GxPoint(7, 1), 0.0f, 0.5f},
                                           TrimCase{"X", true, false, GxPoint(1, 1), 0.125f, 0.5f},
                                           TrimCase{"Y", false, true, GxPoint(7, 5), 0.0f, 0.75f},
                                           TrimCase{"Both", true, true, GxPoint(1, 5), 0.125f, 0.75f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GxSpriteTest, ATrimmedFrameDrawsAtItsOffset) {
    GxSprite* sprite = placed("trim", 0, 0);
    // Replaces the factor 8 set by placed(): the corner (7, 1) lands on pixel (28, 4) and the 2 x
    // 2 rect grows to 8 x 8 pixels.
    sprite->setScale(4.0f);
    scene()->addChild(sprite);
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(32, 8, kBlue)) << "the rect spans x 28-36, y 4-12";
        // This point and the next lie inside the sprite's 40 x 32 pixel content area but outside
        // the trimmed rect, so the trimmed margin must draw nothing.
        EXPECT_TRUE(pixelNear(24, 8, kBlack));
        EXPECT_TRUE(pixelNear(32, 14, kBlack));
    });
}

// Vertex colours are premultiplied by the displayed opacity when the texture is premultiplied.
struct ColorCase {
    const char* name;
    bool premultipliedTexture;
    gxColor3B color;
    std::uint8_t opacity;
    gxColor4B expected;
};

class GxSpriteColorTest : public GxSpriteTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(GxSpriteColorTest, VertexColoursFollowColourOpacityAndPremultiplication) {
    const ColorCase& c = GetParam();
    GxTexture2D* texture = cache()->addImage("sheets/atlas.png");
    // The atlas is the premultiplied case; the straight case needs a texture built from raw
    // texels, which is not marked as premultiplied.
    if (!c.premultipliedTexture) {
        texture = new GxTexture2D();
        const std::vector<gxColor4B> texels(4, kRed);
        ASSERT_TRUE(
            texture->initWithData(texels.data(), kGxTexture2DPixelFormatRGBA8888, 2, 2, GxSize(2, 2)));
        // Hands the reference from new to the autorelease pool, so the test needs no release of
        // its own.
        texture->autorelease();
    }
    ASSERT_EQ(texture->hasPremultipliedAlpha(), c.premultipliedTexture);
    GxSprite* sprite = GxSprite::createWithTexture(texture);
    EXPECT_EQ(sprite->isOpacityModifyRGB(), c.premultipliedTexture);
    // Premultiplied colours already contain their alpha, so the source factor must be 1;
    // multiplying by alpha a second time would darken translucent pixels.
    EXPECT_EQ(sprite->getBlendFunc().src, c.premultipliedTexture ? 1u : 770u);
    EXPECT_EQ(sprite->getBlendFunc().dst, 771u);
    sprite->setColor(c.color);
    sprite->setOpacity(c.opacity);
    const gxV3F_C4B_T2F_Quad& quad = sprite->getQuad();
    // Colours are stored per vertex, so all four are checked; one left out of an update would show
    // as a gradient across the sprite.
    for (const gxV3F_C4B_T2F* vertex : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
        EXPECT_TRUE(sameColor(vertex->colors, c.expected))
            << int(vertex->colors.r) << " " << int(vertex->colors.g) << " " << int(vertex->colors.b) << " "
            << int(vertex->colors.a);
    }
}

// For a premultiplied texture each channel is colour x opacity / 255: 200 x 51 / 255 = 40 and 100
// x 51 / 255 = 20. For a straight one the colour stays as set and only alpha takes the opacity.
INSTANTIATE_TEST_SUITE_P(
    Colours, GxSpriteColorTest,
    ::testing::Values(ColorCase{"PremultipliedHalf", true, {255, 255, 255}, 128, {128, 128, 128, 128}},
                      ColorCase{"StraightHalf", false, {255, 255, 255}, 128, {255, 255, 255, 128}},
                      ColorCase{"PremultipliedTinted", true, {200, 100, 0}, 51, {40, 20, 0, 51}},
                      ColorCase{"PremultipliedOpaque", true, {10, 20, 30}, 255, {10, 20, 30, 255}}),
    [](const auto& info) { return info.param.name; });

TEST_F(GxSpriteTest, CascadedOpacityReachesTheVertexColours) {
    auto* parent = GxSprite::create("wide.png");
    parent->setCascadeOpacityEnabled(true);
    GxSprite* child = GxSprite::create("wide.png");
    parent->addChild(child);
    // Set after the child was added, so the change has to travel down to an existing child: its
    // own full opacity times the parent's, 255 x 128 / 255 = 128, must end up in its quad too.
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getQuad().tl.colors.a, 128);
}

TEST_F(GxSpriteTest, SettingTheSameTextureAgainKeepsBlendingAndProgram) {
    GxSprite* sprite = GxSprite::create("wide.png");
    sprite->setBlendFunc(gxBlendFunc{GL_ONE, GL_ONE});
    GxGLProgram* program = sprite->getShaderProgram();
    // The null program and the additive blending above serve as markers: if setting the same
    // texture ran the full setup again, both would be replaced by defaults.
    sprite->setShaderProgram(nullptr);
    sprite->setTexture(sprite->getTexture());
    EXPECT_EQ(sprite->getBlendFunc().dst, static_cast<unsigned int>(GL_ONE));
    EXPECT_EQ(sprite->getShaderProgram(), nullptr);

    // Null selects the white texture, which differs from the current one, so this time the program
    // and the blend function are chosen anew and the markers disappear.
    sprite->setTexture(nullptr);
    EXPECT_EQ(sprite->getTexture(), cache()->textureForKey(kGxWhiteImageKey)) << "null means white";
    EXPECT_EQ(sprite->getShaderProgram(), program);
    EXPECT_EQ(sprite->getBlendFunc().dst, static_cast<unsigned int>(GL_ONE_MINUS_SRC_ALPHA));
}

TEST_F(GxSpriteTest, TheColourShiftSwitchesTheProgramAndShiftsTheHue) {
    GxShaderCache* shaders = GxShaderCache::sharedShaderCache();
    GxSprite* sprite = placed("upright", 0, 0);
    EXPECT_EQ(sprite->getShaderProgram(), shaders->programForKey(kGxShaderPositionTextureColor));
    sprite->setHueShift(120.0f);
    sprite->setColorShiftEnabled(true);
    EXPECT_EQ(sprite->getShaderProgram(), shaders->programForKey(kGxShaderPositionTextureColorShift));
    // A second sprite of the same texture without the shift: its unchanged colours show that the
    // other sprite's program and hue do not carry over to it.
    GxSprite* plain = placed("upright", 32, 32);
    scene()->addChild(sprite);
    scene()->addChild(plain);
    drawFrame([&] {
        // A third of a turn: red becomes green, green blue, blue red.
        EXPECT_TRUE(pixelNear(8, 4, kGreen, 6));
        EXPECT_TRUE(pixelNear(24, 4, kBlue, 6));
        EXPECT_TRUE(pixelNear(8, 12, kRed, 6));
        expectPicture(32, 32, kRed, kGreen, kBlue, kYellow);
    });
    // The hue is left at 120 here; switching the shift off is enough to bring the ordinary program
    // back.
    sprite->setColorShiftEnabled(false);
    EXPECT_EQ(sprite->getShaderProgram(), shaders->programForKey(kGxShaderPositionTextureColor));
}

TEST_F(GxSpriteTest, ChangingFramesChangesWhatIsShown) {
    GxSprite* sprite = placed("upright", 0, 0);
    GxSpriteFrame* trim = frames()->spriteFrameByName("trim");
    EXPECT_FALSE(sprite->isFrameDisplayed(trim));
    sprite->setDisplayFrame(trim);
    EXPECT_TRUE(sprite->isFrameDisplayed(trim));
    EXPECT_FALSE(sprite->isFrameDisplayed(frames()->spriteFrameByName("upright")));
    EXPECT_TRUE(sprite->getContentSize().equals(GxSize(10, 8)));
    // A null frame is ignored and the sprite goes on showing the previous one.
    sprite->setDisplayFrame(nullptr);
    EXPECT_TRUE(sprite->isFrameDisplayed(trim));
    sprite->setDisplayFrameWithAnimationName("walk", 0);
    EXPECT_TRUE(sprite->isFrameDisplayed(trim)) << "no animation is ever cached";

    // Compared field by field rather than by pointer, because the returned frame need only
    // describe what the sprite shows, not be the object that was set.
    GxSpriteFrame* shown = sprite->displayFrame();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getTexture(), trim->getTexture());
    EXPECT_TRUE(shown->getRectInPixels().equals(trim->getRectInPixels()));
    EXPECT_TRUE(shown->getOffsetInPixels().equals(trim->getOffsetInPixels()));
    EXPECT_TRUE(shown->getOriginalSizeInPixels().equals(GxSize(10, 8)));
    EXPECT_FALSE(shown->isRotated());

    GxSprite* other = GxSprite::create("wide.png");
    other->setDisplayFrame(trim);
    EXPECT_EQ(other->getTexture(), trim->getTexture()) << "a frame of another texture brings its texture";
    EXPECT_TRUE(other->isFrameDisplayed(trim));
}

// Client-memory drawing elsewhere (layers, draw nodes) reads from pointers, which a bound buffer would
// turn into offsets.
TEST_F(GxSpriteTest, AStandaloneSpriteLeavesNoVertexBufferBound) {
    GxSprite* sprite = placed("upright", 0, 0);
    scene()->addChild(sprite);
    GxGLCallCounter counter;
    drawFrame([&] {
        // Starts at a value that is not a valid answer, so a query that wrote nothing could not
        // pass for "no buffer bound".
        GLint bound = -1;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
        EXPECT_EQ(bound, 0);
        // Both kinds of draw call are added up, so the check holds whichever one the sprite uses,
        // as long as it is a single call.
        EXPECT_EQ(counter.count(GxGLCall::kDrawElements) + counter.count(GxGLCall::kDrawArrays), 1u);
    });
}

// A child sprite is drawn in its parent's space, before the parent when its z is negative.
TEST_F(GxSpriteTest, ChildSpritesDrawInTheirParentsSpaceAndZOrder) {
    GxSprite* parent = placed("upright", 0, 0);
    GxSprite* child = GxSprite::createWithSpriteFrame(frames()->spriteFrameByName("upright"));
    // The child is set up by hand instead of with placed(), since the parent's scale of 8 already
    // applies to it and a second factor would make it 64.
    child->setAnchorPoint(GxPointZero);
    child->setBlendFunc(gxBlendFunc{GL_ONE, GL_ZERO});
    // Two points in the parent's space are 16 pixels on screen, so the child spans x 16 to 48:
    // pixel 24 falls in its red left half and pixel 40 in its green right half, beyond the
    // parent's edge at 32.
    child->setPosition(2.0f, 0.0f);
    parent->addChild(child, 1);
    scene()->addChild(parent);
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(24, 4, kRed)) << "the child covers the parent's right half";
        EXPECT_TRUE(pixelNear(40, 4, kGreen));
    });
    // Behind the parent, the child no longer hides pixel 24, which shows the green of the parent's
    // own right half again.
    child->setZOrder(-1);
    drawFrame([&] { EXPECT_TRUE(pixelNear(24, 4, kGreen)) << "now below the parent"; });
}

TEST_F(GxSpriteTest, AnyChildMovedWithSetZOrderIsSortedAgain) {
    GxSprite* parent = GxSprite::create();
    // One child is a plain node and the other a sprite, so the test covers setZOrder() on both
    // kinds.
    GxNode* plain = GxNode::create();
    GxSprite* sprite = GxSprite::create();
    parent->addChild(plain);
    parent->addChild(sprite);
    // Sorting once up front settles the order left by addChild(), so the later sorts have work to
    // do only because setZOrder() asked for it.
    parent->sortAllChildren();
    plain->setZOrder(1);
    EXPECT_EQ(plain->getZOrder(), 1);
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren()->objectAtIndex(0), sprite);
    // With z 2 against 1 the sprite moves behind the plain node in the list again, reversing the
    // order the previous sort produced.
    sprite->setZOrder(2);
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren()->objectAtIndex(0), plain);
}

}  // namespace
}  // namespace gx::test
