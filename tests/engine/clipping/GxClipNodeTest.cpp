/*
 * Draws clip nodes into the test window and reads pixels back to check which part of their
 * children shows. Most tests build a box with clip(), hang a window-sized layer under it with
 * fullWindow(), and probe pixels around the box edges inside the drawFrame callback. Scissor state
 * belongs to the GL context and outlives a visit, so some tests also check that it is put back.
 * The size suite counts draw calls instead of pixels.
 */
#include "engine/clipping/GxClipNode.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/GxDirector.h"
#include "engine/nodes/GxLayerColor.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {
namespace {

constexpr gxColor4B kWhite{255, 255, 255, 255};

std::array<GLint, 4> scissorBox() {
    std::array<GLint, 4> box{};
    glGetIntegerv(GL_SCISSOR_BOX, box.data());
    return box;
}

// A white layer over the whole window, wherever its parent sits.
GxLayerColor* fullWindow(GxNode* parent, gxColor4B color = kWhite) {
    GxLayerColor* layer = GxLayerColor::create(color, kGxGLTestWidth, kGxGLTestHeight);
    // The position is worked out once, from the parent's transform at this moment: under an
    // unscaled parent at (8, 8) it is (-8, -8). Moving or scaling the parent later moves the layer
    // too.
    layer->setPosition(parent->convertToNodeSpace(GxPointZero));
    parent->addChild(layer);
    return layer;
}

class GxClipNodeTest : public GxSpriteFixture {
protected:
    void TearDown() override {
        // A test that fails halfway could leave the scissor on, and it would then clip the drawing
        // of later tests.
        glDisable(GL_SCISSOR_TEST);
        GxSpriteFixture::TearDown();
    }

    // A clip node whose box, centred on its clip centre, covers x0..x1, y0..y1 of the window.
    GxClipNode* clip(GxNode* parent, float x0, float y0, float x1, float y1) {
        GxClipNode* node = GxClipNode::create(GxSize(x1 - x0, y1 - y0));
        // For the box 8..40 by 8..24 the size is 32 x 16 and the centre (16, 8), so the box starts
        // exactly at the node's origin.
        node->setClipCenter(GxPoint((x1 - x0) / 2.0f, (y1 - y0) / 2.0f));
        node->setPosition(parent->convertToNodeSpace(GxPoint(x0, y0)));
        parent->addChild(node);
        return node;
    }
};

TEST_F(GxClipNodeTest, ChildrenShowOnlyInsideTheBoxFromTheNodesOrigin) {
    GxClipNode* node = clip(scene(), 8.0f, 8.0f, 40.0f, 24.0f);
    fullWindow(node);
    drawFrame([&] {
        // The box holds pixels 8 to 39 across and 8 to 23 up; columns 7 and 40 and row 24 are the
        // first ones outside.
        EXPECT_TRUE(pixelNear(8, 8, kWhite));
        EXPECT_TRUE(pixelNear(39, 23, kWhite));
        EXPECT_TRUE(pixelNear(7, 16, kBlack));
        EXPECT_TRUE(pixelNear(40, 16, kBlack));
        EXPECT_TRUE(pixelNear(20, 24, kBlack));
    });
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "off again after the clip node";
}

TEST_F(GxClipNodeTest, TheBoxFollowsTheNodesTransform) {
    GxClipNode* node = clip(scene(), 8.0f, 8.0f, 24.0f, 16.0f);
    fullWindow(node);
    // The 16 x 8 box becomes 32 x 16 and ends at (40, 24), so (38, 22) lies inside only if the
    // scale counts.
    node->setScale(2.0f);
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(38, 22, kWhite)) << "twice as large from the origin";
        EXPECT_TRUE(pixelNear(41, 20, kBlack));
    });
    // The box now runs from x = 8 back to -8. The mirrored layer starts at x = 16 and runs left,
    // so it covers pixel 12 as well, and only the clipping keeps that pixel black.
    node->setScaleX(-1.0f);
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(0, 10, kWhite)) << "mirrored: the box lies left of the origin";
        EXPECT_TRUE(pixelNear(12, 10, kBlack));
    });
}

struct SizeCase {
    const char* name;
    GxSize size;
    bool shows;
};

class GxClipNodeSizeTest : public GxClipNodeTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(GxClipNodeSizeTest, ASizeUnderATenthHidesEverything) {
    GxClipNode* node = GxClipNode::create(GetParam().size);
    node->setPosition(GxPoint(0.0f, 0.0f));
    scene()->addChild(node);
    // A box a tenth of a point wide may cover no pixel centre, so pixels could not tell it from a
    // hidden node; the number of draws can.
    fullWindow(node);
    // A hidden clip node draws no child at all, not even one outside its box.
    EXPECT_EQ(drawCallsOfFrame(), GetParam().shows ? 1u : 0u);
}

// Each dimension is tried alone. Every comparison with NaN is false, so a plain "less than a
// tenth" check would let it through.
const SizeCase kSizes[] = {
    {"ZeroWidth", {0.0f, 20.0f}, false},
    {"JustUnderATenth", {20.0f, 0.099f}, false},
    {"NotANumber", {std::nanf(""), 20.0f}, false},
    {"ATenth", {0.1f, 20.0f}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, GxClipNodeSizeTest, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxClipNodeTest, ANestedClipNodeClipsWithinTheOuterOneAndPutsItBack) {
    GxClipNode* outer = clip(scene(), 8.0f, 8.0f, 40.0f, 40.0f);
    GxClipNode* inner = clip(outer, 24.0f, 24.0f, 56.0f, 56.0f);
    fullWindow(inner);
    // After the inner clip node, still inside the outer one: it must stay clipped to the outer box.
    GxLayerColor* later = fullWindow(outer, kRed);
    later->setZOrder(1);
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(30, 30, kRed)) << "the later sibling covers the inner picture";
        EXPECT_TRUE(pixelNear(10, 10, kRed));
        EXPECT_TRUE(pixelNear(45, 45, kBlack)) << "inside the inner box, outside the outer one";
        EXPECT_TRUE(pixelNear(45, 20, kBlack)) << "the later sibling stays inside the outer box";
    });

    // With the red layer gone the inner picture is visible: 24..56 cut by 8..40 leaves pixels 24
    // to 39.
    later->setVisible(false);
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(30, 30, kWhite));
        EXPECT_TRUE(pixelNear(39, 39, kWhite));
        EXPECT_TRUE(pixelNear(20, 30, kBlack)) << "outside the inner box";
        EXPECT_TRUE(pixelNear(45, 45, kBlack));
    });
}

TEST_F(GxClipNodeTest, BoxesThatDoNotMeetShowNothing) {
    GxClipNode* outer = clip(scene(), 0.0f, 0.0f, 16.0f, 16.0f);
    // The overlap would have a size of 16 - 32 = -16. glScissor rejects negative sizes and keeps
    // the previous box, so this case needs handling of its own.
    GxClipNode* inner = clip(outer, 32.0f, 32.0f, 48.0f, 48.0f);
    fullWindow(inner);
    drawFrame([&] {
        EXPECT_TRUE(pixelNear(40, 40, kBlack));
        EXPECT_TRUE(pixelNear(8, 8, kBlack));
    });
}

TEST_F(GxClipNodeTest, AnEnclosingScissorIsPutBackExactly) {
    GxClipNode* node = GxClipNode::create(GxSize(16.0f, 16.0f));
    fullWindow(node);
    glEnable(GL_SCISSOR_TEST);
    // The four values differ from each other and from the node's 16 and 20, so a swapped or
    // recomputed field cannot pass by chance.
    glScissor(3, 5, 41, 37);
    node->setPosition(20.0f, 20.0f);
    node->visit();
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(scissorBox(), (std::array<GLint, 4>{3, 5, 41, 37}));
}

}  // namespace
}  // namespace gx::test
