/*
 * Checks the triangles a progress timer builds for a percentage, and the pixels they leave on the
 * screen. placed() puts a timer on the scene, and the two parameterised suites run tables of cases
 * through it: one compares vertices in the picture's unit square, the other samples a colour in
 * each quadrant. Vertices are rebuilt when the percentage changes, not when the midpoint does, and
 * a change of type drops them. The tests therefore set the percentage last. The single tests at
 * the end cover these rules together with clamping, colour and the shader.
 */
#include "engine/progress/GxProgressTimer.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/sprites/GxSprite.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {
namespace {

// The 4 x 2 picture of the sprite fixtures, eight pixels a point, its lower-left corner at (8, 8).
constexpr float kScale = 8.0f;
// The picture is 32 x 16 pixels on the screen, from 8 to 40 across and from 8 to 24 up.
constexpr float kLeft = 8.0f;
constexpr float kBottom = 8.0f;

class GxProgressTimerTest : public GxSpriteFixture {
protected:
    void SetUp() override {
        GxSpriteFixture::SetUp();
        frames()->addSpriteFramesWithFile("sheets/format2.plist");
        // Nearest sampling keeps each enlarged texel one flat colour. Smoothing would blend
        // neighbours and upset the colour checks.
        cache()->textureForKey("sheets/atlas.png")->setAliasTexParameters();
    }

    GxProgressTimer* placed(const char* frameName) {
        GxProgressTimer* timer =
            GxProgressTimer::create(GxSprite::createWithSpriteFrame(frames()->spriteFrameByName(frameName)));
        // With the anchor at the lower-left corner, the position is that corner and the scale
        // grows the picture up and to the right from it.
        timer->setAnchorPoint(GxPointZero);
        timer->setPosition(kLeft, kBottom);
        timer->setScale(kScale);
        scene()->addChild(timer);
        return timer;
    }

    // The window pixel of a point of the picture's unit square.
    static int pixelX(float alphaX) { return static_cast<int>(kLeft + alphaX * 4.0f * kScale); }
    // For example, 0.75 gives 8 + 0.75 * 2 * 8 = 20.
    static int pixelY(float alphaY) { return static_cast<int>(kBottom + alphaY * 2.0f * kScale); }

    // Each quadrant's colour, sampled near its outer corner (clear of any boundary a case draws).
    void expectQuadrants(gxColor4B bottomLeft, gxColor4B bottomRight, gxColor4B topLeft, gxColor4B topRight) {
        // The four samples fall on pixels 12 and 36 across and 12 and 20 up, while the quadrants
        // meet at (24, 16).
        EXPECT_TRUE(pixelNear(pixelX(0.125f), pixelY(0.25f), bottomLeft));
        EXPECT_TRUE(pixelNear(pixelX(0.875f), pixelY(0.25f), bottomRight));
        EXPECT_TRUE(pixelNear(pixelX(0.125f), pixelY(0.75f), topLeft));
        EXPECT_TRUE(pixelNear(pixelX(0.875f), pixelY(0.75f), topRight));
    }
};

// The vertices' positions in the picture's unit square.
std::vector<GxPoint> alphaPositions(const GxProgressTimer* timer) {
    std::vector<GxPoint> points;
    for (const gxV2F_C4B_T2F& vertex : timer->getVertexData()) {
        // Vertices are in the timer's own points, before its scale. The divisors are the size of a
        // 4 x 2 frame, so this holds for no other frame size.
        points.emplace_back(vertex.vertices.x / 4.0f, vertex.vertices.y / 2.0f);
    }
    return points;
}

::testing::AssertionResult samePoints(const std::vector<GxPoint>& actual,
                                      const std::vector<GxPoint>& expected) {
    // Sizes are compared first, which keeps the index within both lists; the loop stops at the
    // first point that differs. Order counts as well as position.
    bool same = actual.size() == expected.size();
    for (size_t i = 0; same && i < actual.size(); ++i) {
        same = actual[i].fuzzyEquals(expected[i], 1e-4f);
    }
    if (same) {
        return ::testing::AssertionSuccess();
    }
    auto text = [](const std::vector<GxPoint>& points) {
        std::string out;
        for (const GxPoint& p : points) {
            out += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
        }
        return out;
    };
    return ::testing::AssertionFailure() << text(actual) << "instead of " << text(expected);
}

// One row of the geometry table: the timer's settings, and the vertices expected from them in
// order, in unit-square coordinates.
struct GeometryCase {
    const char* name;
    GxProgressTimerType type;
    GxPoint midpoint;
    GxPoint rate;
    bool reverse;
    float percentage;
    std::vector<GxPoint> vertices;
};

class GxProgressTimerGeometryTest : public GxProgressTimerTest,
                                    public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(GxProgressTimerGeometryTest, BuildsTheVertexTable) {
    const GeometryCase& c = GetParam();
    // A new timer stands at 0, so each case needs another percentage; setting 0 would build
    // nothing.
    GxProgressTimer* timer = placed("upright");
    timer->setType(c.type);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setReverseDirection(c.reverse);
    timer->setPercentage(c.percentage);
    EXPECT_TRUE(samePoints(alphaPositions(timer), c.vertices));
}

constexpr GxProgressTimerType kRadial = kGxProgressTimerTypeRadial;
constexpr GxProgressTimerType kBar = kGxProgressTimerTypeBar;
constexpr GxPoint kCentre{0.5f, 0.5f};
// With both axes changing, a bar at 50 per cent about the centre spans 0.25 to 0.75 in x and in y.
constexpr GxPoint kBothAxes{1.0f, 1.0f};
// An axis with rate 0 keeps its full extent. At 40 per cent with the midpoint at x = 1, the bar
// runs from 0.6 to 1 at full height.
constexpr GxPoint kAlongX{1.0f, 0.0f};

// Radial lists start with the midpoint and the top-edge point above it, then name the corners
// passed and the point where the sweep ends. A quarter clockwise passes (1, 1) and ends at (1,
// 0.5). The off-centre case leaves 5 per cent open, which is 18 degrees or 0.1 pi, so it ends at x
// = 0.25 + 0.5 * tan(18°), about 0.41. Bars list each strip as top left, bottom left, top right,
// bottom right. A reversed bar at 50 per cent has two strips around an empty middle half.
const GeometryCase kGeometryCases[] = {
    {"Radial25", kRadial, kCentre, kBothAxes, false, 25.0f, {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}}},
    {"Radial50",
     kRadial,
     kCentre,
     kBothAxes,
     false,
     50.0f,
     {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}}},
    {"Radial75",
     kRadial,
     kCentre,
     kBothAxes,
     false,
     75.0f,
     {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 0.5f}}},
    {"Radial100",
     kRadial,
     kCentre,
     kBothAxes,
     false,
     100.0f,
     {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0.5f, 1}}},
    {"RadialReversed25",
     kRadial,
     kCentre,
     kBothAxes,
     true,
     25.0f,
     {{0.5f, 0.5f}, {0.5f, 1}, {0, 1}, {0, 0.5f}}},
    {"RadialReversedOffCentre",
     kRadial,
     {0.25f, 0.5f},
     kBothAxes,
     true,
     95.0f,
     {{0.25f, 0.5f},
      {0.25f, 1},
      {0, 1},
      {0, 0},
      {1, 0},
      {1, 1},
      {0.25f + 0.5f * std::tan(0.1f * 3.1415927f), 1}}},
    {"BarShrinkingToTheRight", kBar, {1, 0}, kAlongX, false, 40.0f, {{0.6f, 1}, {0.6f, 0}, {1, 1}, {1, 0}}},
    {"BarGrowingFromTheLeft", kBar, {0, 0}, kAlongX, false, 40.0f, {{0, 1}, {0, 0}, {0.4f, 1}, {0.4f, 0}}},
    {"BarGrowingBothWays",
     kBar,
     kCentre,
     kBothAxes,
     false,
     50.0f,
     {{0.25f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.75f}, {0.75f, 0.25f}}},
    {"BarReversed",
     kBar,
     kCentre,
     kAlongX,
     true,
     50.0f,
     {{0, 1}, {0, 0}, {0.25f, 1}, {0.25f, 0}, {0.75f, 1}, {0.75f, 0}, {1, 1}, {1, 0}}},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GxProgressTimerGeometryTest, ::testing::ValuesIn(kGeometryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One row of the pixel table: a sprite frame, the timer's settings and the colour expected in each
// quadrant, with black where nothing is drawn.
struct PixelCase {
    const char* name;
    const char* frame;
    GxProgressTimerType type;
    GxPoint midpoint;
    GxPoint rate;
    bool reverse;
    float percentage;
    gxColor4B bottomLeft, bottomRight, topLeft, topRight;
};

class GxProgressTimerPixelTest : public GxProgressTimerTest,
                                 public ::testing::WithParamInterface<PixelCase> {};

TEST_P(GxProgressTimerPixelTest, ShowsThePartThePercentageAsksFor) {
    const PixelCase& c = GetParam();
    GxProgressTimer* timer = placed(c.frame);
    timer->setType(c.type);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setReverseDirection(c.reverse);
    timer->setPercentage(c.percentage);
    // The colours are read inside the callback, while the drawn frame can still be sampled.
    drawFrame([&] { expectQuadrants(c.bottomLeft, c.bottomRight, c.topLeft, c.topRight); });
}

// The full picture is red and green below, blue and yellow above. Half a clockwise turn covers the
// right side, so green and yellow show. The reversed bar at the end leaves out the half next to
// its midpoint at x = 0 and shows the right half, where a plain bar would show the left.
const PixelCase kPixelCases[] = {
    {"Radial25", "upright", kRadial, kCentre, kBothAxes, false, 25.0f, kBlack, kBlack, kBlack, kYellow},
    {"Radial50", "upright", kRadial, kCentre, kBothAxes, false, 50.0f, kBlack, kGreen, kBlack, kYellow},
    {"Radial100", "upright", kRadial, kCentre, kBothAxes, false, 100.0f, kRed, kGreen, kBlue, kYellow},
    {"RadialReversed25", "upright", kRadial, kCentre, kBothAxes, true, 25.0f, kBlack, kBlack, kBlue, kBlack},
    // A frame stored turned in its atlas shows the same part of the upright picture.
    {"RotatedRadial25", "rotated", kRadial, kCentre, kBothAxes, false, 25.0f, kBlack, kBlack, kBlack,
     kYellow},
    {"RotatedRadial50", "rotated", kRadial, kCentre, kBothAxes, false, 50.0f, kBlack, kGreen, kBlack,
     kYellow},
    {"BarFromTheLeft", "upright", kBar, {0, 0}, kAlongX, false, 50.0f, kRed, kBlack, kBlue, kBlack},
    {"BarFromTheRight", "upright", kBar, {1, 0}, kAlongX, false, 50.0f, kBlack, kGreen, kBlack, kYellow},
    {"RotatedBarFromTheBottom", "rotated", kBar, {0, 0}, {0, 1}, false, 50.0f, kRed, kGreen, kBlack, kBlack},
    {"BarReversed", "upright", kBar, {0, 0.5f}, kAlongX, true, 50.0f, kBlack, kGreen, kBlack, kYellow},
};

INSTANTIATE_TEST_SUITE_P(Cases, GxProgressTimerPixelTest, ::testing::ValuesIn(kPixelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxProgressTimerTest, AFreshTimerDrawsNothing) {
    GxProgressTimer* timer = placed("upright");
    EXPECT_EQ(timer->getPercentage(), 0.0f);
    EXPECT_EQ(timer->getType(), kGxProgressTimerTypeRadial);
    EXPECT_TRUE(timer->getContentSize().equals(GxSize(4.0f, 2.0f)));
    EXPECT_TRUE(timer->getVertexData().empty());
    timer->setPercentage(0.0f);
    EXPECT_TRUE(timer->getVertexData().empty()) << "0 is no change";
    EXPECT_EQ(drawCallsOfFrame([&] { expectQuadrants(kBlack, kBlack, kBlack, kBlack); }), 0u);
}

// The fan and the strips go out as triangles, so even the reversed bar's two strips are one draw.
TEST_F(GxProgressTimerTest, EachDrawIsOneCallEvenTheReversedBars) {
    GxProgressTimer* timer = placed("upright");
    timer->setPercentage(60.0f);
    EXPECT_EQ(drawCallsOfFrame(), 1u);
    timer->setType(kGxProgressTimerTypeBar);
    timer->setReverseDirection(true);
    // The change of type dropped the vertices, so a new percentage is needed before there is a bar
    // to draw.
    timer->setPercentage(50.0f);
    EXPECT_EQ(drawCallsOfFrame(), 1u);
}

TEST_F(GxProgressTimerTest, PercentagesAreClampedAndAnUnchangedOneRebuildsNothing) {
    GxProgressTimer* timer = placed("upright");
    timer->setType(kGxProgressTimerTypeBar);
    timer->setMidpoint(GxPoint(0.0f, 0.0f));
    timer->setBarChangeRate(kAlongX);
    timer->setPercentage(150.0f);
    EXPECT_EQ(timer->getPercentage(), 100.0f);
    timer->setPercentage(40.0f);
    const std::vector<GxPoint> atForty = alphaPositions(timer);
    timer->setMidpoint(GxPoint(1.0f, 0.0f));
    // Asking for 40 again is no change, so the vertices still belong to the old midpoint at x = 0.
    timer->setPercentage(40.0f);
    EXPECT_TRUE(samePoints(alphaPositions(timer), atForty)) << "a midpoint waits for the next percentage";
    timer->setPercentage(50.0f);
    // Now the new midpoint takes effect: half the width, measured from the right edge, is 0.5 to
    // 1.
    EXPECT_TRUE(samePoints(alphaPositions(timer), {{0.5f, 1}, {0.5f, 0}, {1, 1}, {1, 0}}));
    timer->setPercentage(-3.0f);
    EXPECT_EQ(timer->getPercentage(), 0.0f);
    // Each coordinate is clamped by itself: 2 becomes 1 and -1 becomes 0.
    timer->setMidpoint(GxPoint(2.0f, -1.0f));
    EXPECT_TRUE(timer->getMidpoint().equals(GxPoint(1.0f, 0.0f))) << "clamped to the unit square";
}

TEST_F(GxProgressTimerTest, ARadialRebuildMovesTheCentreEvenWithinOneQuadrant) {
    GxProgressTimer* timer = placed("upright");
    timer->setPercentage(30.0f);
    timer->setMidpoint(GxPoint(0.25f, 0.5f));
    // Both 30 and 31 per cent end on the right edge after passing one corner, so the vertex count
    // stays at 4. An update of the end point alone would leave the first two vertices at the old
    // midpoint.
    timer->setPercentage(31.0f);
    const std::vector<GxPoint> points = alphaPositions(timer);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_TRUE(points[0].fuzzyEquals(GxPoint(0.25f, 0.5f), 1e-5f));
    EXPECT_TRUE(points[1].fuzzyEquals(GxPoint(0.25f, 1.0f), 1e-5f));
}

TEST_F(GxProgressTimerTest, TypeAndSpriteChangesDropTheGeometryUntilTheNextPercentage) {
    GxProgressTimer* timer = placed("upright");
    timer->setPercentage(50.0f);
    timer->setType(kGxProgressTimerTypeBar);
    EXPECT_TRUE(timer->getVertexData().empty());
    timer->setPercentage(60.0f);
    EXPECT_EQ(timer->getVertexData().size(), 4u);
    timer->setSprite(GxSprite::createWithSpriteFrame(frames()->spriteFrameByName("trim")));
    EXPECT_TRUE(timer->getVertexData().empty());
    // The timer takes over the new sprite's content size along with the sprite.
    EXPECT_TRUE(timer->getContentSize().equals(GxSize(10.0f, 8.0f)));
    GxSprite* sprite = timer->getSprite();
    timer->setSprite(nullptr);
    // Setting null is ignored and the old sprite stays; creating a timer from null gives no timer.
    EXPECT_EQ(timer->getSprite(), sprite) << "a timer always has a sprite";
    EXPECT_EQ(GxProgressTimer::create(nullptr), nullptr);
}

TEST_F(GxProgressTimerTest, ColourAndOpacityAreTheSpritesAndReachTheVertices) {
    GxProgressTimer* timer = placed("upright");
    timer->setPercentage(100.0f);
    // Colour and opacity are set after the percentage, so they have to reach vertices that are
    // already built.
    timer->setColor(gxColor3B{255, 0, 0});
    timer->setOpacity(128);
    EXPECT_EQ(timer->getSprite()->getOpacity(), 128);
    EXPECT_EQ(timer->getColor().g, 0);
    EXPECT_EQ(timer->getOpacity(), 128);
    // Red is compared with the sprite's own quad and not with 255, so the check holds whether or
    // not the opacity is multiplied into the colour.
    const gxColor4B expected = timer->getSprite()->getQuad().tl.colors;
    EXPECT_EQ(expected.a, 128);
    for (const gxV2F_C4B_T2F& vertex : timer->getVertexData()) {
        EXPECT_EQ(vertex.colors.r, expected.r);
        EXPECT_EQ(vertex.colors.g, 0);
        EXPECT_EQ(vertex.colors.a, 128);
    }
}

TEST_F(GxProgressTimerTest, DrawsWithoutTheColourShift) {
    GxProgressTimer* timer = placed("upright");
    // Even with the shift switched on, the timer keeps the plain program for position, texture and
    // colour.
    timer->setColorShiftEnabled(true);
    EXPECT_EQ(timer->getShaderProgram(),
              GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTextureColor));
}

}  // namespace
}  // namespace gx::test
