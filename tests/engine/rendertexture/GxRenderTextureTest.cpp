/*
 * Draws into off-screen textures and checks both the pixels produced and the GL state left behind.
 * The usual path is to create a target, open it with beginWithClear, visit nodes or read pixels
 * while its frame buffer is bound, then call end and compare the bindings with values saved
 * beforehand. Pixel checks between those two calls use texture coordinates, while checks inside
 * drawFrame use the window, where the target shows through its sprite. A parameterised suite
 * covers the arguments for which create must answer null and leave the bindings alone.
 */
#include "engine/rendertexture/GxRenderTexture.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>

#include "engine/GxDirector.h"
#include "engine/base/GxRetainRef.h"
#include "engine/gl/GxBlendFactors.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/services/GxConfiguration.h"
#include "engine/sprites/GxSprite.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureSupport.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {
namespace {

constexpr gxColor4B kTransparent{0, 0, 0, 0};

// The tests compare this name with one saved earlier, so none of them depends on the screen's
// frame buffer being 0.
GLint boundFrameBuffer() {
    GLint name = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
    return name;
}

// In GL's order: x, y, width, height.
std::array<GLint, 4> viewport() {
    std::array<GLint, 4> box{};
    glGetIntegerv(GL_VIEWPORT, box.data());
    return box;
}

std::array<GLfloat, 4> clearColor() {
    std::array<GLfloat, 4> color{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, color.data());
    return color;
}

// An opaque rectangle of one colour, drawn as it is (no blending).
GxLayerColor* opaqueLayer(gxColor4B color, float x, float y, float w, float h) {
    GxLayerColor* layer = GxLayerColor::create(color, w, h);
    layer->setPosition(x, y);
    // Source times one plus destination times zero replaces the pixel, alpha included, so the
    // checks can expect the layer's exact colour.
    layer->setBlendFunc(gxBlendFunc{GL_ONE, GL_ZERO});
    return layer;
}

class GxRenderTextureTest : public GxSpriteFixture {};

TEST_F(GxRenderTextureTest, TheTextureHasTheSizeInPixelsRaisedToPowersOfTwoWhereTheGLNeedsThem) {
    GxRenderTexture* exact = GxRenderTexture::create(100, 50);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->getTexture()->getPixelsWide(), 100u);
    EXPECT_EQ(exact->getTexture()->getPixelsHigh(), 50u);
    EXPECT_TRUE(exact->getSprite()->getContentSize().equals(GxSize(100.0f, 50.0f)));
    EXPECT_EQ(exact->getSprite()->getParent(), exact);
    // The first row of a rendered texture is the bottom of the picture, while a sprite shows its
    // first row at the top. The negative scale turns the picture upright again.
    EXPECT_EQ(exact->getSprite()->getScaleY(), -1.0f);

    // A configuration that has not gathered the GPU information reports no NPOT support.
    GxConfiguration::purgeConfiguration();
    // Without NPOT support each side goes up to the next power of two: 100 becomes 128 and 50
    // becomes 64.
    GxRenderTexture* raised = GxRenderTexture::create(100, 50);
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(raised->getTexture()->getPixelsWide(), 128u);
    EXPECT_EQ(raised->getTexture()->getPixelsHigh(), 64u);
    // The content keeps the requested size, so the padding up to 128 by 64 is not counted as
    // picture.
    EXPECT_TRUE(raised->getTexture()->getContentSizeInPixels().equals(GxSize(100.0f, 50.0f)));
    // The purge threw away the gathered values. They are gathered again because the configuration
    // is shared with whatever runs next in this process.
    GxConfiguration::sharedConfiguration()->gatherGPUInfo();
}

TEST_F(GxRenderTextureTest, DrawingLandsInTheTextureAndEndPutsTheScreenBack) {
    GxRenderTexture* target = GxRenderTexture::create(32, 32);
    ASSERT_NE(target, nullptr);
    glViewport(0, 0, kGxGLTestWidth, kGxGLTestHeight);
    // GL's own default is 0 for all four values, so an end that merely reset the clear colour
    // would fail the comparison below.
    glClearColor(0.1f, 0.2f, 0.3f, 0.4f);
    const GLint screen = boundFrameBuffer();
    const std::array<GLint, 4> screenViewport = viewport();
    const std::array<GLfloat, 4> screenClear = clearColor();

    // Covers 4 up to 12 on both axes: pixel 6 is inside, and 12 is the first one past the edge.
    GxLayerColor* red = opaqueLayer(kRed, 4.0f, 4.0f, 8.0f, 8.0f);
    target->beginWithClear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NE(boundFrameBuffer(), screen);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 32, 32}));
    red->visit();
    EXPECT_TRUE(pixelNear(6, 6, kRed)) << "window points are texture pixels";
    EXPECT_TRUE(pixelNear(20, 20, kBlue)) << "the clear colour";
    EXPECT_TRUE(pixelNear(12, 12, kBlue)) << "the layer's far edge is outside";
    target->end();

    EXPECT_EQ(boundFrameBuffer(), screen);
    EXPECT_EQ(viewport(), screenViewport);
    EXPECT_EQ(clearColor(), screenClear);
}

TEST_F(GxRenderTextureTest, ReadPixelAnswersOnePixelOfWhatWasDrawnAndLeavesThePackAlignment) {
    GxRenderTexture* target = GxRenderTexture::create(32, 16);
    ASSERT_NE(target, nullptr);
    GxLayerColor* red = GxLayerColor::create(kRed, 8.0f, 4.0f);
    red->setPosition(4.0f, 2.0f);
    red->setBlendFunc(gxBlendFunc{kGxBlendOne, kGxBlendZero});
    // The value must differ from GL's default of 4, or a readPixel that reset the alignment
    // instead of restoring it would go unnoticed.
    glPixelStorei(GL_PACK_ALIGNMENT, 8);
    target->beginWithClear(0.0f, 0.0f, 1.0f, 1.0f);
    red->visit();
    // The layer fills x 4 to 11 and y 2 to 5, so (11, 5) is its last pixel and (12, 5) is already
    // background. The texture ends at (31, 15); points past it or below zero must answer
    // transparent.
    const struct {
        int x, y;
        gxColor4B expected;
    } cases[] = {
        {5, 3, kRed},          {11, 5, kRed},         {12, 5, kBlue},        {31, 15, kBlue},
        {32, 0, kTransparent}, {0, 16, kTransparent}, {-1, 0, kTransparent},
    };
    for (const auto& c : cases) {
        const gxColor4B pixel = target->readPixel(c.x, c.y);
        // The channels are widened to int so that a failure prints numbers rather than characters.
        EXPECT_EQ((std::array<int, 4>{pixel.r, pixel.g, pixel.b, pixel.a}),
                  (std::array<int, 4>{c.expected.r, c.expected.g, c.expected.b, c.expected.a}))
            << c.x << "," << c.y;
    }
    target->end();
    GLint packAlignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    EXPECT_EQ(packAlignment, 8);
    // Pixel store settings belong to the context, not to the target, so the default has to be put
    // back by hand.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

TEST_F(GxRenderTextureTest, RenderTexturesNest) {
    GxRenderTexture* outer = GxRenderTexture::create(32, 32);
    GxRenderTexture* inner = GxRenderTexture::create(16, 8);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    const GLint screen = boundFrameBuffer();
    outer->beginWithClear(0.0f, 1.0f, 0.0f, 1.0f);
    // Ending the inner texture must return to this frame buffer and not to the screen, so begin
    // has to remember whatever was bound at the time.
    const GLint outerFrameBuffer = boundFrameBuffer();
    inner->beginWithClear(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 16, 8}));
    // The last pixel of a 16 by 8 texture.
    EXPECT_TRUE(pixelNear(15, 7, kRed));
    inner->end();
    EXPECT_EQ(boundFrameBuffer(), outerFrameBuffer);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 32, 32})) << "the outer texture's viewport";
    // glClear is not limited by the viewport, so an inner clear that hit the outer texture would
    // have turned this point red, although it lies outside 16 by 8.
    EXPECT_TRUE(pixelNear(20, 20, kGreen)) << "the inner clear stayed in its own texture";
    outer->end();
    EXPECT_EQ(boundFrameBuffer(), screen);
}

TEST_F(GxRenderTextureTest, AClearWithTheFullFormClearsOnlyTheBuffersAsked) {
    GxRenderTexture* target =
        GxRenderTexture::create(8, 8, kGxTexture2DPixelFormatRGBA8888, GL_DEPTH_COMPONENT16);
    ASSERT_NE(target, nullptr);
    // Differs both from GL's default of 1 and from the 0.25 passed below, so the last check can
    // tell a restored value from either.
    glClearDepthf(0.75f);
    target->beginWithClear(1.0f, 1.0f, 1.0f, 1.0f);
    target->end();
    // The flags name only the depth buffer, so the zero colour passed along has no effect and the
    // white from the previous pass stays. This also shows that the texture keeps its contents
    // between an end and the next begin.
    target->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0, GL_DEPTH_BUFFER_BIT);
    EXPECT_TRUE(pixelNear(4, 4, gxColor4B{255, 255, 255, 255})) << "the colour was not cleared";
    target->end();
    target->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(pixelNear(4, 4, kTransparent));
    target->end();
    GLfloat depth = 0.0f;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_FLOAT_EQ(depth, 0.75f) << "the GL's clear depth stays";
}

TEST_F(GxRenderTextureTest, TheSpriteShowsThePictureUprightAndNoOtherChild) {
    GxRenderTexture* target = GxRenderTexture::create(16, 16);
    ASSERT_NE(target, nullptr);
    target->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    // Red fills the lower half of the texture and green the upper half, so a picture shown upside
    // down would swap the two checks below.
    opaqueLayer(kRed, 0.0f, 0.0f, 16.0f, 8.0f)->visit();
    opaqueLayer(kGreen, 0.0f, 8.0f, 16.0f, 8.0f)->visit();
    target->end();
    // The sprite is centred on the node's position: the picture covers 24..40 on both axes.
    target->setPosition(32.0f, 32.0f);
    // Placed at -32 under a node at 32, this layer would cover the window from 0 to 64 and paint
    // every checked point blue if it were drawn.
    target->addChild(opaqueLayer(kBlue, -32.0f, -32.0f, 64.0f, 64.0f));
    scene()->addChild(target);
    drawFrame([&] {
        // Red lands on 24 to 32 and green on 32 to 40 vertically, so 28 and 36 are the middles of
        // the two bands.
        EXPECT_TRUE(pixelNear(32, 28, kRed)) << "bottom stays bottom";
        EXPECT_TRUE(pixelNear(32, 36, kGreen));
        EXPECT_TRUE(pixelNear(10, 10, kBlack)) << "the other child is not drawn";
    });
}

TEST_F(GxRenderTextureTest, AutoDrawRendersTheChildrenIntoTheTextureEveryFrame) {
    GxRenderTexture* target = GxRenderTexture::create(16, 16);
    ASSERT_NE(target, nullptr);
    target->setAutoDraw(true);
    // Without a colour clear before each automatic pass, the square's old place would stay red
    // after it moves.
    target->setClearFlags(GL_COLOR_BUFFER_BIT);
    target->setClearColor(gxColor4F{0.0f, 0.0f, 1.0f, 1.0f});
    GxLayerColor* red = opaqueLayer(kRed, 0.0f, 0.0f, 8.0f, 8.0f);
    target->addChild(red);
    target->setPosition(32.0f, 32.0f);
    scene()->addChild(target);
    // The texture is filled after the sprite has drawn it: what shows is the previous frame's picture.
    frame();
    drawFrame([&] {
        // The child is placed in texture coordinates: its 0 to 8 shows at 24 to 32 in the window,
        // because the sprite's lower left corner is at 24. Window point 36 is texture point 12,
        // outside the square.
        EXPECT_TRUE(pixelNear(28, 28, kRed));
        EXPECT_TRUE(pixelNear(36, 36, kBlue));
    });
    red->setPosition(8.0f, 8.0f);
    // One frame draws the moved square into the texture, and the next one shows it. The square now
    // fills 8 to 16, which is 32 to 40 in the window.
    frame();
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(28, 28, kBlue));
        EXPECT_TRUE(pixelNear(36, 36, kRed));
    });
}

// Arguments that create must refuse. A width of -2 is a marker which the test replaces with one
// more than the largest texture size, as that limit is known only at run time.
struct RefusedCase {
    const char* name;
    int width;
    int height;
    GxTexture2DPixelFormat format;
    GLenum depth;
};

// Adds only the parameter interface, because ::testing::TestWithParam would bring in the Test base
// a second time beside the fixture's.
class GxRenderTextureRefusalTest : public GxRenderTextureTest,
                                   public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(GxRenderTextureRefusalTest, CreationFailsAndLeavesTheBindingsAlone) {
    const RefusedCase& c = GetParam();
    const GLint screen = boundFrameBuffer();
    const int width = c.width == -2 ? GxTextureSupport::maxTextureSize() + 1 : c.width;
    EXPECT_EQ(GxRenderTexture::create(width, c.height, c.format, c.depth), nullptr);
    EXPECT_EQ(boundFrameBuffer(), screen);
    // Starts at -1 so that a query which writes nothing cannot pass for an unbound render buffer.
    GLint renderBuffer = -1;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderBuffer);
    EXPECT_EQ(renderBuffer, 0);
}

const RefusedCase kRefused[] = {
    {"ZeroWidth", 0, 8, kGxTexture2DPixelFormatRGBA8888, 0},
    {"NegativeHeight", 8, -8, kGxTexture2DPixelFormatRGBA8888, 0},
    {"BeyondTheGLLimit", -2, 8, kGxTexture2DPixelFormatRGBA8888, 0},
    // Alpha-only textures are no colour attachment in GLES2: the frame buffer is incomplete.
    {"NotColourRenderable", 8, 8, kGxTexture2DPixelFormatA8, 0},
    {"NotADepthFormat", 8, 8, kGxTexture2DPixelFormatRGBA8888, GL_RGBA},
};

INSTANTIATE_TEST_SUITE_P(Cases, GxRenderTextureRefusalTest, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxRenderTextureTest, TheTextureOutlivesTheSprites) {
    // Holds its own reference, so the render texture survives the drain below while the sprites do
    // not.
    GxRetainRef target(GxRenderTexture::create(8, 8));
    ASSERT_TRUE(target);
    auto* renderTexture = static_cast<GxRenderTexture*>(target.get());
    GxSprite* sprite = renderTexture->getSprite();
    // Setting the sprite it already has must not release it before retaining it, or the sprite
    // could be destroyed on the way.
    renderTexture->setSprite(sprite);
    EXPECT_EQ(renderTexture->getSprite(), sprite);
    EXPECT_GE(sprite->retainCount(), 2u);
    GxSprite* other = GxSprite::createWithTexture(renderTexture->getTexture());
    renderTexture->setSprite(other);
    EXPECT_EQ(renderTexture->getSprite(), other);
    // Clearing the sprite and the child list gives up the render texture's references to both
    // sprites, and the drain then gives up the autoreleased ones.
    renderTexture->setSprite(nullptr);
    renderTexture->removeAllChildrenWithCleanup(true);
    drain();
    // Every sprite is gone; the texture stays with the render texture.
    renderTexture->beginWithClear(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(pixelNear(2, 2, kRed));
    renderTexture->end();
}

}  // namespace
}  // namespace gx::test
