/*
 * Draws points, lines and polygons with the free drawing functions, straight into the test's
 * framebuffer without a scene, and reads pixels back. Setup leaves identity matrices in place, so
 * coordinates are clip space and pixelCentre() turns pixel numbers into them. Draw colour and
 * point size are global and last from call to call, so teardown sets both again. The shader
 * program is taken by the first draw that needs it and held until gxDrawFree().
 */
#include "engine/draw/GxDrawingPrimitives.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "engine/GxDirector.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxShaderCache.h"
#include "tests/support/GxDirectorFixture.h"
#include "tests/support/GxGLCallCounter.h"

namespace gx::test {
namespace {

constexpr gxColor4B kClear{0, 0, 0, 0};
constexpr gxColor4B kOrange{255, 128, 0, 255};

// The centre of pixel (x, y) in clip space, where the identity matrices put it.
GxPoint pixelCentre(int x, int y) {
    // The added half aims at the middle of the pixel instead of the border between two. In a
    // window 64 wide, pixel 32 becomes 32.5 / 64 * 2 - 1 = 0.015625.
    return GxPoint((x + 0.5f) / kGxGLTestWidth * 2.0f - 1.0f, (y + 0.5f) / kGxGLTestHeight * 2.0f - 1.0f);
}

// The director supplies the content scale factor of the point size.
class GxDrawingPrimitivesTest : public GxDirectorFixture {
protected:
    void SetUp() override {
        GxDirectorFixture::SetUp();
        // The design resolution set a projection.
        useClipSpace();
        // Source replaces destination, so the pixels read back hold the draw colour itself.
        gxGLBlendFunc(GL_ONE, GL_ZERO);
        gxDrawColor4B(kOrange.r, kOrange.g, kOrange.b, kOrange.a);
    }

    void TearDown() override {
        gxDrawColor4B(255, 255, 255, 255);
        gxPointSize(1.0f);
        GxDirectorFixture::TearDown();
    }
};

TEST_F(GxDrawingPrimitivesTest, ALineIsOneDrawCallInTheColour) {
    // The engine's own draw count is a running total, so the test compares it with its value
    // before the line.
    const unsigned int draws = g_uNumberOfDraws;
    GxGLCallCounter counter;
    gxDrawLine(pixelCentre(0, 32), pixelCentre(63, 32));
    EXPECT_EQ(counter.count(GxGLCall::kDrawArrays), 1u);
    EXPECT_EQ(g_uNumberOfDraws, draws + 1);
    EXPECT_TRUE(pixelNear(10, 32, kOrange));
    EXPECT_TRUE(pixelNear(50, 32, kOrange));
    EXPECT_TRUE(pixelNear(10, 34, kClear));
}

TEST_F(GxDrawingPrimitivesTest, APointCoversItsSizeInPixels) {
    gxPointSize(5.0f);
    gxDrawPoint(pixelCentre(32, 32));
    // Size 5 around pixel 32 covers 30 to 34: the loop probes both ends and the middle, and 35 and
    // 29 are the first pixels outside.
    for (int d : {-2, 0, 2}) {
        EXPECT_TRUE(pixelNear(32 + d, 32, kOrange)) << d;
        EXPECT_TRUE(pixelNear(32, 32 + d, kOrange)) << d;
    }
    EXPECT_TRUE(pixelNear(35, 32, kClear));
    EXPECT_TRUE(pixelNear(32, 29, kClear));
}

struct PolyCase {
    const char* name;
    bool closed;
    bool closingEdgeDrawn;
};

class GxDrawingPrimitivesPolyTest : public GxDrawingPrimitivesTest,
                                    public ::testing::WithParamInterface<PolyCase> {};

// A square from its bottom-left corner round to its top-left: only a loop draws the left side.
TEST_P(GxDrawingPrimitivesPolyTest, OnlyALoopDrawsTheClosingEdge) {
    const GxPoint square[] = {pixelCentre(16, 16), pixelCentre(47, 16), pixelCentre(47, 47),
                              pixelCentre(16, 47)};
    gxDrawPoly(square, 4, GetParam().closed);
    // Each side is probed near its middle, since at a corner the neighbouring side could hide a
    // missing one.
    EXPECT_TRUE(pixelNear(32, 16, kOrange)) << "bottom";
    EXPECT_TRUE(pixelNear(47, 32, kOrange)) << "right";
    EXPECT_TRUE(pixelNear(32, 47, kOrange)) << "top";
    EXPECT_TRUE(pixelNear(16, 32, GetParam().closingEdgeDrawn ? kOrange : kClear)) << "left";
    EXPECT_TRUE(pixelNear(32, 32, kClear)) << "inside";
}

INSTANTIATE_TEST_SUITE_P(Kinds, GxDrawingPrimitivesPolyTest,
                         ::testing::Values(PolyCase{"Closed", true, true}, PolyCase{"Open", false, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GxDrawingPrimitivesTest, FreeingLetsGoOfTheProgramAndTheNextDrawTakesItAgain) {
    GxGLProgram* program = GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionUColor);
    // Earlier draws may already have taken the program. Freeing first makes the count below one
    // without the drawing functions' own reference.
    gxDrawFree();
    const unsigned int held = program->retainCount();
    gxDrawLine(pixelCentre(0, 10), pixelCentre(63, 10));
    EXPECT_EQ(program->retainCount(), held + 1);
    gxDrawFree();
    EXPECT_EQ(program->retainCount(), held);

    gxDrawLine(pixelCentre(0, 20), pixelCentre(63, 20));
    // The right colour shows that the program works after being taken again, not only that it is
    // retained.
    EXPECT_TRUE(pixelNear(32, 20, kOrange));
    EXPECT_EQ(program->retainCount(), held + 1);
}

}  // namespace
}  // namespace gx::test
