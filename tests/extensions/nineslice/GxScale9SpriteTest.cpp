/*
 * Checks how GxScale9Sprite cuts a picture into nine pieces, places and stretches them, and
 * carries colour, shifts and size through a new slicing. The pieces are children of a batch node
 * and are found there by tag, so the tests can compare texture rectangles directly. Positions and
 * scales are read after a visit, which layOut performs without drawing. The pixel test draws a
 * coloured grid instead and samples one point in each piece.
 */
#include "extensions/nineslice/GxScale9Sprite.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteBatchNode.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureAtlas.h"
#include "tests/support/GxSameRect.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {
namespace {

using extension::GxScale9Sprite;

// The pieces by their tags in the batch node.
enum Piece {
    // The values serve as child tags, as indexes into kGridColor and as the range pieces() walks,
    // so they must stay consecutive and in step with the colour table.
    kCentre = 0,
    kTop = 1,
    kLeft = 2,
    kRight = 3,
    kBottom = 4,
    kTopRight = 5,
    kTopLeft = 6,
    kBottomRight = 7,
    kBottomLeft = 8
};

// The colours of the grid in sheets/nine.png (scripts/sprite-fixtures.py), by piece.
constexpr gxColor4B kGridColor[] = {
    {255, 0, 255, 255},    // centre: magenta
    {0, 255, 0, 255},      // top: green
    {255, 255, 0, 255},    // left: yellow
    {0, 255, 255, 255},    // right: cyan
    {128, 128, 128, 255},  // bottom: grey
    {0, 0, 255, 255},      // top right: blue
    {255, 0, 0, 255},      // top left: red
    {255, 128, 0, 255},    // bottom right: orange
    {255, 255, 255, 255},  // bottom left: white
};

class GxScale9SpriteTest : public GxSpriteFixture {
protected:
    void SetUp() override {
        GxSpriteFixture::SetUp();
        frames()->addSpriteFramesWithFile("sheets/nine.plist");
        // Nearest sampling keeps the borders between the grid's colours hard; blending would tint
        // the samples near them. The sheet has to be loaded first, because this looks its texture
        // up in the cache.
        cache()->textureForKey("sheets/nine.png")->setAliasTexParameters();
    }

    GxSpriteFrame* frame(const char* name) { return frames()->spriteFrameByName(name); }

    // Needs a sprite that has been sliced: an empty one has no batch node. The cast is not checked
    // and relies on the tagged children being sprites.
    static GxSprite* piece(GxScale9Sprite* sprite, Piece which) {
        return static_cast<GxSprite*>(sprite->getBatchNode()->getChildByTag(which));
    }

    // Lays the pieces out as a visit would, without drawing.
    static void layOut(GxScale9Sprite* sprite) {
        // The visit places the pieces even while the sprite is hidden. The sprite ends up visible,
        // whatever it was before.
        sprite->setVisible(false);
        sprite->visit();
        sprite->setVisible(true);
    }

    static std::vector<GxSprite*> pieces(GxScale9Sprite* sprite) {
        std::vector<GxSprite*> all;
        for (int tag = kCentre; tag <= kBottomLeft; ++tag) {
            all.push_back(piece(sprite, static_cast<Piece>(tag)));
        }
        return all;
    }
};

// A 90 x 60 frame in thirds of 30 x 20, shown at 200 x 100.
TEST_F(GxScale9SpriteTest, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
    GxScale9Sprite* sprite = GxScale9Sprite::createWithSpriteFrame(frame("nineBig"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getOriginalSize().equals(GxSize(90, 60)));
    EXPECT_TRUE(sprite->getAnchorPoint().equals(GxPoint(0.5f, 0.5f)));
    sprite->setContentSize(GxSize(200, 100));
    layOut(sprite);

    struct Expected {
        Piece piece;
        GxRect textureRect;
        GxPoint position;
        float scaleX;
        float scaleY;
    };
    // Two corners take 60 of the 200 points, which leaves 140 for a middle 30 wide. Upwards, 100 -
    // 40 leaves 60 for a middle 20 high, hence the 3 below. The right column starts at 200 - 30 =
    // 170 and the top row at 100 - 20 = 80.
    const float stretchX = 140.0f / 30.0f;
    // The frame starts at (20, 0) in its texture. Texture rectangles count y downwards and
    // positions count it upwards, so the bottom row has texture y 40 but position y 0.
    const Expected expected[] = {
        {kBottomLeft, {20, 40, 30, 20}, {0, 0}, 1, 1},      {kBottom, {50, 40, 30, 20}, {30, 0}, stretchX, 1},
        {kBottomRight, {80, 40, 30, 20}, {170, 0}, 1, 1},   {kLeft, {20, 20, 30, 20}, {0, 20}, 1, 3},
        {kCentre, {50, 20, 30, 20}, {30, 20}, stretchX, 3}, {kRight, {80, 20, 30, 20}, {170, 20}, 1, 3},
        {kTopLeft, {20, 0, 30, 20}, {0, 80}, 1, 1},         {kTop, {50, 0, 30, 20}, {30, 80}, stretchX, 1},
        {kTopRight, {80, 0, 30, 20}, {170, 80}, 1, 1},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.piece);
        GxSprite* p = piece(sprite, e.piece);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(sameRect(p->getTextureRect(), e.textureRect));
        EXPECT_FALSE(p->isTextureRectRotated());
        // With the anchor at zero, the positions compared next are the pieces' lower left corners.
        EXPECT_TRUE(p->getAnchorPoint().equals(GxPointZero));
        EXPECT_NEAR(p->getPositionX(), e.position.x, 1e-4f);
        EXPECT_NEAR(p->getPositionY(), e.position.y, 1e-4f);
        EXPECT_NEAR(p->getScaleX(), e.scaleX, 1e-5f);
        EXPECT_NEAR(p->getScaleY(), e.scaleY, 1e-5f);
    }

    // At its own size the picture is the plain frame.
    sprite->setContentSize(sprite->getOriginalSize());
    // Laid out again so that the scales read below belong to the new size.
    layOut(sprite);
    for (GxSprite* p : pieces(sprite)) {
        EXPECT_FLOAT_EQ(p->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(p->getScaleY(), 1.0f);
    }
}

// The 9 x 6 frame stored turned at (10, 0): each piece is cut in the picture's own coordinates and found
// turned in the texture, its top along the right edge of the stored rectangle.
TEST_F(GxScale9SpriteTest, RotatedFramesAreCutUpright) {
    GxScale9Sprite* sprite = GxScale9Sprite::createWithSpriteFrame(frame("nineRotated"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getOriginalSize().equals(GxSize(9, 6)));
    // The sizes stay 3 x 2 as in the upright picture, though the stored rectangle is 6 wide and 9
    // high. The picture's x runs along texture y, so the right column lies at y 6. Its rows run
    // back from the right edge at x 16: the top one starts at 16 - 2 = 14, the middle one at 12
    // and the bottom one at 10.
    const std::pair<Piece, GxRect> expected[] = {
        {kTopLeft, {14, 0, 3, 2}},    {kTop, {14, 3, 3, 2}},    {kTopRight, {14, 6, 3, 2}},
        {kLeft, {12, 0, 3, 2}},       {kCentre, {12, 3, 3, 2}}, {kRight, {12, 6, 3, 2}},
        {kBottomLeft, {10, 0, 3, 2}}, {kBottom, {10, 3, 3, 2}}, {kBottomRight, {10, 6, 3, 2}},
    };
    for (const auto& [which, rect] : expected) {
        SCOPED_TRACE(which);
        EXPECT_TRUE(sameRect(piece(sprite, which)->getTextureRect(), rect));
        EXPECT_TRUE(piece(sprite, which)->isTextureRectRotated());
    }

    // Margins map onto the picture the same way as for an upright frame.
    sprite->setInsetLeft(1.0f);
    EXPECT_TRUE(sameRect(sprite->getCapInsets(), GxRect(1, 0, 8, 6)));
    // With only a left margin the piece takes the full height of 6, so its x is 16 - 6 = 10.
    EXPECT_TRUE(sameRect(piece(sprite, kLeft)->getTextureRect(), GxRect(10, 0, 1, 6)));

    // Replaced by an upright frame, it is cut upright.
    sprite->setSpriteFrame(frame("nine"));
    // The new frame also drops the margin set above: the centre is the middle third again.
    EXPECT_FALSE(piece(sprite, kCentre)->isTextureRectRotated());
    EXPECT_TRUE(sameRect(piece(sprite, kCentre)->getTextureRect(), GxRect(3, 2, 3, 2)));
}

// Adds the frame's name as a parameter to the sprite fixture, so the upright and the turned frame
// must pass the same samples.
class GxScale9SpritePixelTest : public GxScale9SpriteTest,
                                public ::testing::WithParamInterface<const char*> {};

// The 9 x 6 grid at 60 x 40: corners 3 x 2 at the corners, the rest stretched between them.
TEST_P(GxScale9SpritePixelTest, DrawsTheStretchedPictureInOneCall) {
    GxScale9Sprite* sprite = GxScale9Sprite::createWithSpriteFrame(frame(GetParam()));
    // Puts the sprite's lower left corner at its position, so the sample points below are also
    // points within the sprite.
    sprite->setAnchorPoint(GxPointZero);
    sprite->setPreferredSize(GxSize(60, 40));
    EXPECT_TRUE(sprite->getPreferredSize().equals(GxSize(60, 40)));
    scene()->addChild(sprite);
    const unsigned int draws = drawCallsOfFrame([&] {
        // A corner is 3 x 2, so the right column begins at x 57 and the top row at y 38; x 58 and
        // y 39 fall inside them. The other points lie in the left column, the bottom row or the
        // stretched middle.
        const std::pair<Piece, std::pair<int, int>> samples[] = {
            {kBottomLeft, {1, 1}}, {kBottom, {30, 1}},  {kBottomRight, {58, 1}},
            {kLeft, {1, 20}},      {kCentre, {30, 20}}, {kRight, {58, 20}},
            {kTopLeft, {1, 39}},   {kTop, {30, 39}},    {kTopRight, {58, 39}},
        };
        for (const auto& [which, at] : samples) {
            EXPECT_TRUE(pixelNear(at.first, at.second, kGridColor[which])) << "piece " << which;
        }
        // Just past the upper right corner at (60, 40), so a picture drawn too large would show
        // here.
        EXPECT_TRUE(pixelNear(61, 41, kBlack));
    });
    // The nine pieces go out together through the batch node instead of one call each.
    EXPECT_EQ(draws, 1u);
}

INSTANTIATE_TEST_SUITE_P(Frames, GxScale9SpritePixelTest, ::testing::Values("nine", "nineRotated"));

TEST_F(GxScale9SpriteTest, CapInsetsPickTheMiddleAndTheRectArgumentIsNotUsed) {
    // The first rectangle covers the whole picture and the second a part of it; both must give the
    // same slices.
    for (const GxRect& rect : {GxRect(0, 0, 94, 98), GxRect(10, 10, 20, 20)}) {
        GxScale9Sprite* sprite = GxScale9Sprite::create("panel.png", rect, GxRect(47, 58, 1, 1));
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->getOriginalSize().equals(GxSize(94, 98)));
        EXPECT_TRUE(sameRect(piece(sprite, kTopLeft)->getTextureRect(), GxRect(0, 0, 47, 58)));
        EXPECT_TRUE(sameRect(piece(sprite, kCentre)->getTextureRect(), GxRect(47, 58, 1, 1)));
        // The centre ends at 47 + 1 = 48 and 58 + 1 = 59, which leaves 94 - 48 = 46 by 98 - 59 =
        // 39 for this corner.
        EXPECT_TRUE(sameRect(piece(sprite, kBottomRight)->getTextureRect(), GxRect(48, 59, 46, 39)));
    }
}

TEST_F(GxScale9SpriteTest, MarginsAndInsetsSliceAgainButKeepTheSize) {
    GxScale9Sprite* sprite = GxScale9Sprite::createWithSpriteFrame(frame("nineBig"));
    sprite->setContentSize(GxSize(120, 80));
    sprite->setInsetLeft(10.0f);
    // One margin set alone leaves the others at zero, so the centre is 90 - 10 = 80 wide and takes
    // the full height. That is why the top row below has no height.
    EXPECT_TRUE(sameRect(sprite->getCapInsets(), GxRect(10, 0, 80, 60)));
    EXPECT_TRUE(sameRect(piece(sprite, kLeft)->getTextureRect(), GxRect(20, 0, 10, 60)));
    EXPECT_EQ(piece(sprite, kTop)->getTextureRect().size.height, 0.0f);
    EXPECT_TRUE(sprite->getContentSize().equals(GxSize(120, 80)));

    sprite->setCapInsets(GxRect(5, 5, 80, 50));
    EXPECT_TRUE(sprite->getContentSize().equals(GxSize(120, 80)));
    // The centre ends at 5 + 80 = 85 and 5 + 50 = 55, leaving 5 x 5. The frame's offset of 20
    // turns x 85 into 105.
    EXPECT_TRUE(sameRect(piece(sprite, kBottomRight)->getTextureRect(), GxRect(105, 55, 5, 5)));

    // Insets past the picture end at its edges.
    sprite->setCapInsets(GxRect(80, 50, 30, 30));
    // Starting at (80, 50) in a 90 x 60 picture, only 10 x 10 of the requested 30 x 30 is left,
    // and nothing remains for the right column.
    EXPECT_TRUE(sameRect(piece(sprite, kCentre)->getTextureRect(), GxRect(100, 50, 10, 10)));
    EXPECT_EQ(piece(sprite, kRight)->getTextureRect().size.width, 0.0f);

    // A centre of no size stretches nothing, and the far corners still reach the far edges.
    sprite->setCapInsets(GxRect(30, 20, 0, 0));
    layOut(sprite);
    // The space left over cannot be divided by a centre of width 0, so the scale has to be 0 and
    // not infinite.
    EXPECT_EQ(piece(sprite, kCentre)->getScaleX(), 0.0f);
    // The left column keeps 30 of the picture's 90, so the right one is 60 wide and starts 60
    // before the edge. The top row is 20 high.
    EXPECT_FLOAT_EQ(piece(sprite, kTopRight)->getPositionX(), 120.0f - 60.0f);
    EXPECT_FLOAT_EQ(piece(sprite, kTopRight)->getPositionY(), 80.0f - 20.0f);

    // Unlike a change of margins, a new frame clears the insets and takes over the frame's own
    // size.
    sprite->setSpriteFrame(frame("nine"));
    EXPECT_EQ(sprite->getInsetLeft(), 0.0f);
    EXPECT_TRUE(sprite->getContentSize().equals(GxSize(9, 6)));
    EXPECT_TRUE(sprite->getOriginalSize().equals(GxSize(9, 6)));
}

TEST_F(GxScale9SpriteTest, ColourReachesEveryPieceOfEverySlicing) {
    GxScale9Sprite* sprite = GxScale9Sprite::createWithSpriteFrame(frame("nine"));
    sprite->setColor(gxColor3B{255, 0, 0});
    sprite->setOpacity(100);
    // Slices again after the colour and opacity were set, so the new pieces have to receive both.
    sprite->setSpriteFrame(frame("nineBig"));
    for (GxSprite* p : pieces(sprite)) {
        EXPECT_EQ(p->getColor().g, 0);
        EXPECT_EQ(p->getOpacity(), 100);
    }
    EXPECT_EQ(sprite->getColor().g, 0);
    EXPECT_EQ(sprite->getDisplayedColor().g, 255) << "the node's own colour does not cascade";

    // An empty nine-slice sprite only keeps the colour: its first slicing does not take it.
    GxScale9Sprite* empty = GxScale9Sprite::create();
    EXPECT_EQ(empty->getBatchNode(), nullptr);
    empty->setColor(gxColor3B{0, 0, 255});
    // Insets may be set before there is anything to slice, but they do not survive the first
    // frame, as the last check shows.
    empty->setCapInsets(GxRect(1, 1, 1, 1));
    empty->setInsetLeft(2.0f);
    empty->setSpriteFrame(frame("nine"));
    ASSERT_NE(empty->getBatchNode(), nullptr);
    // Blue would have given a red part of 0; 255 shows that the piece kept its default white.
    EXPECT_EQ(piece(empty, kCentre)->getColor().r, 255);
    EXPECT_EQ(empty->getInsetLeft(), 0.0f);
}

TEST_F(GxScale9SpriteTest, TheColourShiftGoesToTheBatchNodeAndStaysThroughNewFrames) {
    GxScale9Sprite* sprite = GxScale9Sprite::create();
    // There is no batch node yet, so the sprite itself has to keep the shift and hand it over once
    // a frame creates one.
    sprite->setHueShift(90.0f);
    sprite->setColorShiftEnabled(true);
    sprite->setSpriteFrame(frame("nine"));
    GxSpriteBatchNode* batch = sprite->getBatchNode();
    EXPECT_EQ(batch->getHueShift(), 90.0f);
    EXPECT_TRUE(batch->isColorShiftEnabled());
    EXPECT_EQ(batch->getTextureAtlas()->getHue(), 90.0f);

    sprite->setSaturationShift(-50.0f);
    sprite->setSpriteFrame(frame("nineBig"));
    // The new frame brought a new batch node here, so a pointer from getBatchNode() must be
    // fetched again after setSpriteFrame.
    EXPECT_NE(sprite->getBatchNode(), batch);
    EXPECT_EQ(sprite->getBatchNode()->getSaturationShift(), -50.0f);
    EXPECT_TRUE(sprite->getBatchNode()->isColorShiftEnabled());
}

TEST_F(GxScale9SpriteTest, UnknownPicturesFallBackOrFail) {
    ::testing::internal::CaptureStdout();
    GxScale9Sprite* white = GxScale9Sprite::create("no-such-picture.png");
    ::testing::internal::GetCapturedStdout();
    ASSERT_NE(white, nullptr);
    EXPECT_TRUE(white->getOriginalSize().equals(GxSize(2, 2)));

    auto* byName = new GxScale9Sprite();
    EXPECT_FALSE(byName->initWithSpriteFrameName("no-such-frame"));
    // A failed init leaves the object fit for another try. It came from new, so the test has to
    // release it.
    EXPECT_TRUE(byName->initWithSpriteFrameName("nine"));
    byName->release();
    // A null frame has no fallback picture: the result is null, and callers must check for it.
    EXPECT_EQ(GxScale9Sprite::createWithSpriteFrame(nullptr), nullptr);
}

}  // namespace
}  // namespace gx::test
