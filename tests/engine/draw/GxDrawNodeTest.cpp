/*
 * Checks the triangles a draw node makes from polygons, first as vertices in its buffer and then
 * as pixels on screen. Each accepted drawPolygon call appends to the same buffer, fill triangles
 * first and then the band along the edges, and the whole buffer goes out in one draw. For n points
 * there are n - 2 fill triangles and two per edge, 3n - 2 in all, which is where the expected
 * vertex counts come from.
 */
#include "engine/draw/GxDrawNode.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/nodes/GxLayerColor.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {
namespace {

constexpr gxColor4F kOpaqueRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr gxColor4F kOpaqueBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr gxColor4F kNoBorder{0.0f, 0.0f, 0.0f, 0.0f};
const std::vector<GxPoint> kSquare{{10.0f, 10.0f}, {30.0f, 10.0f}, {30.0f, 30.0f}, {10.0f, 30.0f}};

// Exact comparison, meant for colours stored in vertices; colours read from the screen go through
// pixelNear instead.
bool sameColor(gxColor4B a, gxColor4B b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class GxDrawNodeTest : public GxSpriteFixture {
protected:
    GxDrawNode* node() {
        GxDrawNode* drawNode = GxDrawNode::create();
        // The node is drawn over what the scene already holds, so a test that needs a background
        // adds it before calling this.
        scene()->addChild(drawNode);
        return drawNode;
    }
};

TEST_F(GxDrawNodeTest, ASquareIsTwoFillAndEightEdgeTriangles) {
    GxDrawNode* drawNode = node();
    drawNode->drawPolygon(kSquare.data(), 4, kOpaqueRed, 0.0f, kNoBorder);
    const std::vector<gxV2F_C4B_T2F>& vertices = drawNode->getVertices();
    // Four points give 2 fill and 8 band triangles, and 10 times 3 is 30 vertices.
    ASSERT_EQ(vertices.size(), 30u);
    for (const gxV2F_C4B_T2F& vertex : vertices) {
        EXPECT_TRUE(sameColor(vertex.colors, kRed)) << "without a border the band takes the fill colour";
    }
    // The half-point band straddles the outline.
    float left = 100.0f;
    // The two start values lie beyond the square on the opposite sides, so the first vertex
    // replaces both.
    float right = 0.0f;
    for (const gxV2F_C4B_T2F& vertex : vertices) {
        left = std::min(left, vertex.vertices.x);
        right = std::max(right, vertex.vertices.x);
    }
    EXPECT_FLOAT_EQ(left, 9.5f);
    EXPECT_FLOAT_EQ(right, 30.5f);
}

TEST_F(GxDrawNodeTest, ABorderBandIsTheBorderColourAndReachesItsWidthEachSide) {
    GxDrawNode* drawNode = node();
    drawNode->drawPolygon(kSquare.data(), 4, kOpaqueRed, 2.0f, kOpaqueBlue);
    const std::vector<gxV2F_C4B_T2F>& vertices = drawNode->getVertices();
    ASSERT_EQ(vertices.size(), 30u);
    // The first six vertices are the two fill triangles; the band starts after them.
    for (size_t i = 6; i < vertices.size(); ++i) {
        EXPECT_TRUE(sameColor(vertices[i].colors, kBlue)) << "edge vertex " << i;
    }
    float low = 100.0f;
    float high = 0.0f;
    for (size_t i = 6; i < vertices.size(); ++i) {
        low = std::min({low, vertices[i].vertices.x, vertices[i].vertices.y});
        high = std::max({high, vertices[i].vertices.x, vertices[i].vertices.y});
    }
    // The band reaches the full border width to each side of the outline: 10 - 2 = 8 and 30 + 2 =
    // 32. Its inner edge is at 12, which is why pixel 11 is blue and 13 red below.
    EXPECT_FLOAT_EQ(low, 8.0f);
    EXPECT_FLOAT_EQ(high, 32.0f);

    const unsigned int draws = drawCallsOfFrame([&] {
        EXPECT_TRUE(pixelNear(20, 20, kRed));
        EXPECT_TRUE(pixelNear(13, 20, kRed));
        EXPECT_TRUE(pixelNear(9, 20, kBlue));
        EXPECT_TRUE(pixelNear(11, 20, kBlue));
        EXPECT_TRUE(pixelNear(20, 31, kBlue));
        EXPECT_TRUE(pixelNear(6, 20, kBlack));
        EXPECT_TRUE(pixelNear(20, 34, kBlack));
    });
    EXPECT_EQ(draws, 1u);
}

TEST_F(GxDrawNodeTest, PolygonsAddUpInOneDrawAndBlendPremultiplied) {
    scene()->addChild(GxLayerColor::create(gxColor4B{255, 255, 255, 255}));
    GxDrawNode* drawNode = node();
    drawNode->drawPolygon(kSquare.data(), 4, gxColor4F{1.0f, 0.0f, 0.0f, 0.5f}, 0.0f, kNoBorder);
    const std::vector<GxPoint> right{{40.0f, 10.0f}, {60.0f, 10.0f}, {50.0f, 30.0f}};
    drawNode->drawPolygon(right.data(), 3, kOpaqueBlue, 0.0f, kNoBorder);
    // The triangle adds 1 fill and 6 band triangles, 7 times 3 = 21 vertices, behind those of the
    // square.
    EXPECT_EQ(drawNode->getVertices().size(), 30u + 21u);
    const unsigned int draws = drawCallsOfFrame([&] {
        // Half red is stored premultiplied as (0.5, 0, 0, 0.5). Over white, red becomes 0.5 + 0.5
        // = 1 and green and blue keep 0.5, about 128.
        EXPECT_TRUE(pixelNear(20, 20, gxColor4B{255, 128, 128, 255})) << "half red over white";
        EXPECT_TRUE(pixelNear(50, 15, gxColor4B{0, 0, 255, 255}));
        // This pixel is within the triangle's bounding box but left of its slanted side.
        EXPECT_TRUE(pixelNear(42, 28, gxColor4B{255, 255, 255, 255})) << "outside the triangle";
    });
    EXPECT_EQ(draws, 2u) << "the white layer and the draw node";

    // One and zero drop what lies beneath, so the premultiplied source itself shows up in the
    // frame, alpha included.
    drawNode->setBlendFunc(gxBlendFunc{GL_ONE, GL_ZERO});
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(20, 20, gxColor4B{127, 0, 0, 127})) << "replaced, premultiplied";
    });
}

TEST_F(GxDrawNodeTest, TwoPointsDrawTheSegmentBandOnly) {
    GxDrawNode* drawNode = node();
    const std::vector<GxPoint> segment{{10.0f, 32.0f}, {54.0f, 32.0f}};
    drawNode->drawPolygon(segment.data(), 2, kOpaqueRed, 2.0f, kOpaqueBlue);
    const std::vector<gxV2F_C4B_T2F>& vertices = drawNode->getVertices();
    // Two points make an edge out and an edge back: 2 edges times 2 triangles times 3 vertices,
    // with no fill. At both ends the edges run in opposite directions, where a plain miter would
    // divide by zero.
    ASSERT_EQ(vertices.size(), 12u);
    for (const gxV2F_C4B_T2F& vertex : vertices) {
        EXPECT_TRUE(std::isfinite(vertex.vertices.x) && std::isfinite(vertex.vertices.y))
            << "a polygon turning back on itself has no infinite miter";
    }
    drawFrame([&] {
        // The band covers y = 30 to 34, and the black probes stay a few pixels clear of its edges.
        EXPECT_TRUE(pixelNear(32, 32, kBlue));
        EXPECT_TRUE(pixelNear(32, 33, kBlue));
        EXPECT_TRUE(pixelNear(32, 30, kBlue));
        EXPECT_TRUE(pixelNear(32, 37, kBlack));
        EXPECT_TRUE(pixelNear(32, 27, kBlack));
    });
}

TEST_F(GxDrawNodeTest, FewerThanTwoPointsAreRefused) {
    GxDrawNode* drawNode = node();
    drawNode->drawPolygon(kSquare.data(), 1, kOpaqueRed, 0.0f, kNoBorder);
    drawNode->drawPolygon(kSquare.data(), 0, kOpaqueRed, 0.0f, kNoBorder);
    // The pointer is checked as well as the count. A refused call leaves the buffer as it was, and
    // an empty buffer causes no draw.
    drawNode->drawPolygon(nullptr, 4, kOpaqueRed, 0.0f, kNoBorder);
    EXPECT_TRUE(drawNode->getVertices().empty());
    EXPECT_EQ(drawCallsOfFrame(), 0u) << "nothing to draw";
}

TEST_F(GxDrawNodeTest, TheBufferDoublesOrGrowsByTheRequest) {
    GxDrawNode* small = node();
    EXPECT_EQ(small->getCapacity(), 512u);
    // Capacity counts vertices: 17 squares take 17 * 30 = 510 of 512. The next one needs 540, so
    // the buffer doubles.
    for (int i = 0; i < 17; ++i) {
        small->drawPolygon(kSquare.data(), 4, kOpaqueRed, 0.0f, kNoBorder);
    }
    EXPECT_EQ(small->getCapacity(), 512u) << "510 vertices fit";
    small->drawPolygon(kSquare.data(), 4, kOpaqueRed, 0.0f, kNoBorder);
    EXPECT_EQ(small->getCapacity(), 1024u);

    GxDrawNode* large = node();
    std::vector<GxPoint> circle;
    for (int i = 0; i < 200; ++i) {
        const float angle = static_cast<float>(i) * 6.2831853f / 200.0f;
        circle.emplace_back(32.0f + 20.0f * std::cos(angle), 32.0f + 20.0f * std::sin(angle));
    }
    large->drawPolygon(circle.data(), 200, kOpaqueRed, 0.0f, kNoBorder);
    EXPECT_EQ(large->getVertices().size(), 3u * (3u * 200u - 2u));
    // Doubling 512 to 1024 would not hold 1794 vertices, so the buffer grows by the size of the
    // request, to 2306.
    EXPECT_EQ(large->getCapacity(), 512u + 1794u);
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(32, 32, kRed));
        // The circle reaches y = 52 and its band 52.5, between this probe and the next.
        EXPECT_TRUE(pixelNear(32, 50, kRed));
        EXPECT_TRUE(pixelNear(32, 54, kBlack));
    });
}

}  // namespace
}  // namespace gx::test
