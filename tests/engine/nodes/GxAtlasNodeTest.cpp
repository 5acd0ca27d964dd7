/*
 * Checks how an atlas node takes its blend function, opacity mode and displayed colour from the
 * texture it is given. The helpers hand out autoreleased textures and nodes, so the tests release
 * nothing themselves, and the view is attached after the base fixture is set up and before a
 * texture is made. One test swaps the texture under a live node; the other follows a tint through
 * changes of opacity, colour and premultiplication.
 */
#include "engine/nodes/GxAtlasNode.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/gl/GxShaderCache.h"
#include "engine/platform/linux/GxImage.h"
#include "engine/services/GxFpsImages.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureAtlas.h"
#include "tests/support/GxDirectorFixture.h"

namespace gx::test {
namespace {

bool sameColor(const gxColor3B& a, const gxColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

class GxAtlasNodeTest : public GxDirectorFixture {
protected:
    void SetUp() override {
        GxDirectorFixture::SetUp();
        attachView();
    }

    // Premultiplied: the statistics digits (a PNG with alpha, 256 x 32). Not: 4 x 4 raw white pixels.
    static GxTexture2D* texture(bool premultiplied) {
        auto* texture = new GxTexture2D();
        texture->autorelease();
        if (premultiplied) {
            auto* image = new GxImage();
            EXPECT_TRUE(image->initWithImageData(gx_fps_images_png, gx_fps_images_len(), kGxImageFormatPNG));
            EXPECT_TRUE(texture->initWithImage(image));
            image->release();
        } else {
            // Sixteen entries cover the 4 x 4 texels, with four bytes per entry to match RGBA8888.
            const std::vector<gxColor4B> pixels(16, gxColor4B{255, 255, 255, 255});
            EXPECT_TRUE(
                texture->initWithData(pixels.data(), kGxTexture2DPixelFormatRGBA8888, 4, 4, GxSize(4, 4)));
        }
        return texture;
    }

    static GxAtlasNode* node(GxTexture2D* texture) {
        auto* node = new GxAtlasNode();
        node->autorelease();
        // Tiles are 2 x 2 pixels and the node draws four quads, which the counts checked in the
        // first test rely on.
        EXPECT_TRUE(node->initWithTexture(texture, 2, 2, 4));
        return node;
    }
};

TEST_F(GxAtlasNodeTest, TheTextureDecidesBlendingAndPremultiplication) {
    GxAtlasNode* atlasNode = node(texture(true));
    ASSERT_TRUE(atlasNode->getTexture()->hasPremultipliedAlpha());
    EXPECT_TRUE(atlasNode->isOpacityModifyRGB());
    EXPECT_EQ(atlasNode->getBlendFunc().src, static_cast<GLenum>(GL_ONE));
    // The 256 x 32 digits cut into 2 x 2 tiles give 256 / 2 = 128 per row and 32 / 2 = 16 per
    // column.
    EXPECT_EQ(atlasNode->getItemsPerRow(), 128u);
    EXPECT_EQ(atlasNode->getItemsPerColumn(), 16u);
    EXPECT_EQ(atlasNode->getQuadsToDraw(), 4u);
    EXPECT_EQ(atlasNode->getShaderProgram(),
              GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTextureUColor));

    // Raw white pixels carry no premultiplied alpha, so the swap must turn the opacity mode off
    // and move the source factor from GL_ONE to GL_SRC_ALPHA, which does the multiplication at
    // blending time.
    atlasNode->setTexture(texture(false));
    EXPECT_EQ(atlasNode->getTexture()->getPixelsWide(), 4u);
    EXPECT_FALSE(atlasNode->isOpacityModifyRGB());
    EXPECT_EQ(atlasNode->getBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(atlasNode->getBlendFunc().dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));

    // The colour shift does not change the program.
    atlasNode->setColorShiftEnabled(true);
    EXPECT_EQ(atlasNode->getShaderProgram(),
              GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTextureUColor));
}

TEST_F(GxAtlasNodeTest, WithPremultiplicationTheOpacityDarkensTheTintButNotTheColour) {
    GxAtlasNode* atlasNode = node(texture(true));
    atlasNode->setOpacity(128);
    EXPECT_TRUE(sameColor(atlasNode->getColor(), gxColor3B{255, 255, 255}));
    // The displayed tint is the set colour scaled by opacity: 255 x 128 / 255 = 128 in each
    // channel.
    EXPECT_TRUE(sameColor(atlasNode->getDisplayedColor(), gxColor3B{128, 128, 128}));
    EXPECT_EQ(atlasNode->getDisplayedOpacity(), 128);

    atlasNode->setColor(gxColor3B{255, 0, 64});
    EXPECT_TRUE(sameColor(atlasNode->getColor(), gxColor3B{255, 0, 64}));
    // Blue is 64 x 128 / 255 = 32.1, cut to 32; red gives 128 and zero stays zero.
    EXPECT_TRUE(sameColor(atlasNode->getDisplayedColor(), gxColor3B{128, 0, 32}));

    // Switching premultiplication off shows the colour as it was set.
    atlasNode->setOpacityModifyRGB(false);
    EXPECT_TRUE(sameColor(atlasNode->getColor(), gxColor3B{255, 0, 64}));
    EXPECT_TRUE(sameColor(atlasNode->getDisplayedColor(), gxColor3B{255, 0, 64}));
}

}  // namespace
}  // namespace gx::test
