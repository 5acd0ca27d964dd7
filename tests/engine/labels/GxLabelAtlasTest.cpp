/*
 * Checks how a label made from a grid of equal tiles picks, places, tints and draws the tile for
 * each byte of its text. The tests paint a small texture with tileTexture and build a label on it.
 * They then read either the quads of the label's texture atlas, which needs no drawing, or the
 * pixels of a rendered frame. The drawing tests scale the label up so that the sampled pixels lie
 * well inside a tile.
 */
#include "engine/labels/GxLabelAtlas.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureAtlas.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {
namespace {

// A texture of tilesWide x tilesHigh tiles of 2 x 2 pixels; tile k (row by row from the top) is coloured
// colors[k % colors.size()].
GxTexture2D* tileTexture(unsigned int tilesWide, unsigned int tilesHigh,
                         const std::vector<gxColor4B>& colors) {
    const unsigned int width = tilesWide * 2;
    const unsigned int height = tilesHigh * 2;
    std::vector<gxColor4B> pixels(width * height);
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x) {
            // Halving x and y turns a pixel into its tile: in a texture 4 tiles wide, pixel (5, 1)
            // is in tile 0 * 4 + 2, so it gets colors[2].
            pixels[y * width + x] = colors[((y / 2) * tilesWide + x / 2) % colors.size()];
        }
    }
    auto* texture = new GxTexture2D();
    texture->autorelease();
    EXPECT_TRUE(texture->initWithData(pixels.data(), kGxTexture2DPixelFormatRGBA8888, width, height,
                                      GxSize(static_cast<float>(width), static_cast<float>(height))));
    // Unfiltered sampling keeps a tile one flat colour up to its edge when a test scales the
    // label; linear filtering would mix in the neighbour's colour near the border.
    texture->setAliasTexParameters();
    return texture;
}

class GxLabelAtlasTest : public GxSpriteFixture {};

struct TileCase {
    char byte;
    unsigned int column;
    unsigned int row;
};

// Start character '.' (46), 16 tiles a row and 16 rows: each byte picks (byte - 46) mod 256.
TEST_F(GxLabelAtlasTest, EachByteTakesTheTileOfItsDistanceFromTheStartCharacter) {
    const TileCase cases[] = {
        {'.', 0, 0},
        {'0', 2, 0},
        {'>', 0, 1},    // 62: the first tile of the second row
        {'-', 15, 15},  // 45: below the start, wrapped round to tile 255
    };
    // One colour is enough, since this test reads coordinates and never draws.
    GxTexture2D* texture = tileTexture(16, 16, {kRed});
    std::string text;
    for (const TileCase& c : cases) {
        text += c.byte;
    }
    GxLabelAtlas* label = GxLabelAtlas::create(text.c_str(), texture, 2, 2, '.');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getItemsPerRow(), 16u);
    EXPECT_EQ(label->getItemsPerColumn(), 16u);
    const gxV3F_C4B_T2F_Quad* quads = label->getTextureAtlas()->getQuads();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const gxV3F_C4B_T2F_Quad& quad = quads[i];
        SCOPED_TRACE(cases[i].byte);
        // For '>' in column 0 of row 1, u runs from 0 to 1/16 and v from 1/16 to 2/16; v grows
        // downwards, so the top left corner has the smaller v.
        EXPECT_FLOAT_EQ(quad.tl.texCoords.u, cases[i].column / 16.0f);
        EXPECT_FLOAT_EQ(quad.tl.texCoords.v, cases[i].row / 16.0f);
        EXPECT_FLOAT_EQ(quad.br.texCoords.u, (cases[i].column + 1) / 16.0f);
        EXPECT_FLOAT_EQ(quad.br.texCoords.v, (cases[i].row + 1) / 16.0f);
        // Quads follow the order of the text, 2 points apart: the third character spans x 4 to 6.
        EXPECT_FLOAT_EQ(quad.bl.vertices.x, 2.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(quad.bl.vertices.y, 0.0f);
        EXPECT_FLOAT_EQ(quad.tr.vertices.x, 2.0f * static_cast<float>(i + 1));
        EXPECT_FLOAT_EQ(quad.tr.vertices.y, 2.0f);
    }
    EXPECT_TRUE(label->getContentSize().equals(GxSize(8.0f, 2.0f)));
    EXPECT_STREQ(label->getString(), text.c_str());
}

TEST_F(GxLabelAtlasTest, ALongerTextGrowsTheAtlasAndAShorterOneOnlyDrawsLess) {
    GxLabelAtlas* label = GxLabelAtlas::create("01", tileTexture(16, 1, {kRed}), 2, 2, '.');
    // The pointer is fetched once, so the growth checked below must happen in this same atlas, not
    // in a replacement.
    GxTextureAtlas* atlas = label->getTextureAtlas();
    EXPECT_EQ(atlas->getCapacity(), 2u);

    label->setString("01234");
    EXPECT_EQ(atlas->getCapacity(), 5u);
    EXPECT_EQ(atlas->getTotalQuads(), 5u);
    EXPECT_EQ(label->getQuadsToDraw(), 5u);

    label->setString("0");
    EXPECT_EQ(atlas->getCapacity(), 5u);
    // The four surplus quads stay in the atlas; only the count of quads to draw hides them.
    EXPECT_EQ(atlas->getTotalQuads(), 5u);
    EXPECT_EQ(label->getQuadsToDraw(), 1u);
    EXPECT_TRUE(label->getContentSize().equals(GxSize(2.0f, 2.0f)));

    label->setString("");
    EXPECT_EQ(label->getQuadsToDraw(), 0u);
    // The width follows the text down to 0, but the height stays that of one tile.
    EXPECT_TRUE(label->getContentSize().equals(GxSize(0.0f, 2.0f)));
    label->setString(nullptr);
    EXPECT_STREQ(label->getString(), "");
}

TEST_F(GxLabelAtlasTest, TilesThatCannotBeLaidOutFailTheLabel) {
    GxTexture2D* texture = tileTexture(4, 1, {kRed});
    // A tile size of zero or a missing texture gives no label at all.
    EXPECT_EQ(GxLabelAtlas::create("0", texture, 0, 2, '0'), nullptr);
    EXPECT_EQ(GxLabelAtlas::create("0", texture, 2, 0, '0'), nullptr);
    EXPECT_EQ(GxLabelAtlas::create("0", nullptr, 2, 2, '0'), nullptr);
    // Tiles wider than the texture: a label that draws nothing, rather than a division by zero.
    GxLabelAtlas* tooWide = GxLabelAtlas::create("0", texture, 16, 2, '0');
    ASSERT_NE(tooWide, nullptr);
    // The texture is 8 pixels wide, so 8 / 16 leaves no whole tile in a row.
    EXPECT_EQ(tooWide->getItemsPerRow(), 0u);
}

// Tiles red, green, blue, yellow from '0': "2031" draws them blue, red, yellow, green from the left.
TEST_F(GxLabelAtlasTest, DrawsTheTilesOfItsTextInOneCall) {
    GxLabelAtlas* label =
        GxLabelAtlas::create("2031", tileTexture(4, 1, {kRed, kGreen, kBlue, kYellow}), 2, 2, '0');
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(GxPointZero);
    // Tiles of 2 points become 8, so tile i covers x 8i to 8i + 8 and y 0 to 8, and the samples
    // below hit its centre.
    label->setScale(4.0f);
    scene()->addChild(label);
    const unsigned int draws = drawCallsOfFrame([&] {
        const gxColor4B expected[] = {kBlue, kRed, kYellow, kGreen};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(pixelNear(8 * i + 4, 4, expected[i])) << "tile " << i;
        }
        // x 36 is where a fifth tile would be and y 12 is above the row, so both must show the
        // background.
        EXPECT_TRUE(pixelNear(36, 4, kBlack));
        EXPECT_TRUE(pixelNear(4, 12, kBlack));
    });
    EXPECT_EQ(draws, 1u);
}

// The tint multiplies the texture once, whether the colour came before or after the text.
TEST_F(GxLabelAtlasTest, TheColourTintsTheTilesOnce) {
    GxLabelAtlas* label =
        GxLabelAtlas::create("0", tileTexture(1, 1, {gxColor4B{255, 255, 255, 255}}), 2, 2, '0');
    label->setAnchorPoint(GxPointZero);
    label->setScale(8.0f);
    label->setColor(gxColor3B{128, 255, 64});
    // The second tile first appears here, after the colour was set, and must carry the tint as
    // well. On a white texture the pixel equals the tint; applied twice, red would come out near
    // 128 * 128 / 255 = 64.
    label->setString("00");
    scene()->addChild(label);
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(8, 8, gxColor4B{128, 255, 64, 255}));
        EXPECT_TRUE(pixelNear(24, 8, gxColor4B{128, 255, 64, 255}));
    });
}

}  // namespace
}  // namespace gx::test
