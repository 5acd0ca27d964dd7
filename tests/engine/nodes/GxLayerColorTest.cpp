/*
 * Checks colour layers by reading back the pixels of a rendered frame, and by their state after
 * creation. A frame observer reads the pixels while a refresh is under way, so expectations inside
 * it run during that call and values needed later are collected in locals. The tests cover
 * blending, the extent of a layer, its defaults, and the moment at which colour and opacity reach
 * the vertices.
 */
#include "engine/nodes/GxLayerColor.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/GxDirector.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/EAGLView.h"
#include "tests/support/GxDirectorFixture.h"

namespace gx::test {
namespace {

class GxLayerColorTest : public GxDirectorFixture {
protected:
    void SetUp() override {
        GxDirectorFixture::SetUp();
        attachView();
        // With the 2D projection a layer's points can be compared directly with pixel positions.
        director()->setProjection(kGxDirectorProjection2D);
    }
};

TEST_F(GxLayerColorTest, AHalfTransparentBlackLayerDimsWhiteToGrey) {
    GxScene* scene = GxScene::create();
    scene->addChild(GxLayerColor::create(gxColor4B{255, 255, 255, 255}));
    // Covers only the left half, so the same frame shows dimmed and untouched white side by side.
    GxLayerColor* dim = GxLayerColor::create(gxColor4B{0, 0, 0, 128}, kGxGLTestWidth / 2, kGxGLTestHeight);
    scene->addChild(dim);
    std::vector<gxColor4B> seen;
    unsigned int draws = 0;
    gxTestEAGLView()->setFrameObserver([&] {
        draws = g_uNumberOfDraws;
        seen.push_back(readPixel(8, 32));
        // The last column the dim layer should cover, where an extent one pixel short would show
        // white.
        seen.push_back(readPixel(kGxGLTestWidth / 2 - 1, 0));
        seen.push_back(readPixel(kGxGLTestWidth / 2 + 8, 32));
        // 255 x (1 - 128/255) = 127; alpha 0.5 x 0.5 + 1 x 0.5.
        EXPECT_TRUE(pixelNear(8, 32, {127, 127, 127, 191}));
        EXPECT_TRUE(pixelNear(kGxGLTestWidth / 2 + 8, 32, {255, 255, 255, 255}));
    });
    director()->runWithScene(scene);
    // Taken after the scene is handed over, so the difference counts the draws of the refresh
    // below.
    const unsigned int before = g_uNumberOfDraws;
    refresh();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[1].r, 127, 2) << "the dim layer reaches its last column";
    EXPECT_EQ(draws - before, 2u) << "one draw call per layer";
}

TEST_F(GxLayerColorTest, ColourAndOpacityChangesReachTheVertexColours) {
    GxScene* scene = GxScene::create();
    GxLayerColor* layer = GxLayerColor::create(gxColor4B{255, 0, 0, 255}, 16, 16);
    // The 16 x 16 square spans 8 to 24 on both axes, so the samples at 10 and 20 fall inside and
    // those at 4 and 25 outside.
    layer->setPosition(8.0f, 8.0f);
    scene->addChild(layer);
    layer->setColor(gxColor3B{0, 0, 255});
    layer->setOpacity(255);
    // One and zero overwrite what is behind, so the pixels show the vertex colour unmixed.
    layer->setBlendFunc(gxBlendFunc{GL_ONE, GL_ZERO});
    gxTestEAGLView()->setFrameObserver([&] {
        EXPECT_TRUE(pixelNear(10, 10, {0, 0, 255, 255}));
        EXPECT_TRUE(pixelNear(4, 4, {0, 0, 0, 255})) << "outside: the director's clear colour";
        EXPECT_TRUE(pixelNear(20, 20, {0, 0, 255, 255}));
        EXPECT_TRUE(pixelNear(25, 25, {0, 0, 0, 255}));
    });
    director()->runWithScene(scene);
    refresh();
}

TEST_F(GxLayerColorTest, InitialisationSetsColourSizeBlendingAndProgram) {
    GxLayerColor* layer = GxLayerColor::create(gxColor4B{0, 0, 0, 178}, 960, 640);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getOpacity(), 178);
    EXPECT_EQ(layer->getDisplayedOpacity(), 178);
    EXPECT_TRUE(layer->getContentSize().equals(GxSize(960, 640)));
    EXPECT_EQ(layer->getBlendFunc().src, static_cast<unsigned int>(GL_SRC_ALPHA));
    EXPECT_EQ(layer->getBlendFunc().dst, static_cast<unsigned int>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_NE(layer->getShaderProgram(), nullptr);

    auto* plain = new GxLayerColor();
    EXPECT_EQ(plain->getBlendFunc().src, static_cast<unsigned int>(GL_ONE)) << "before initialisation";
    // Plain initialisation gives a fully transparent layer of window size.
    EXPECT_TRUE(plain->init());
    EXPECT_EQ(plain->getOpacity(), 0);
    EXPECT_TRUE(plain->getContentSize().equals(director()->getWinSize()));
    plain->release();

    GxLayerColor* window = GxLayerColor::create(gxColor4B{1, 2, 3, 4});
    EXPECT_TRUE(window->getContentSize().equals(director()->getWinSize()));
}

TEST_F(GxLayerColorTest, ACascadedOpacityShowsFromTheNextColourChange) {
    GxScene* scene = GxScene::create();
    GxLayerColor* parent = GxLayerColor::create(gxColor4B{0, 0, 0, 0}, 32, 32);
    GxLayerColor* child = GxLayerColor::create(gxColor4B{255, 255, 255, 255}, 32, 32);
    // With these factors the pixel becomes colour times alpha, whatever is behind it. White then
    // reads 255 at full opacity and 0 at none, so the red channel reveals the opacity held in the
    // vertex colours.
    child->setBlendFunc(gxBlendFunc{GL_SRC_ALPHA, GL_ZERO});
    child->setCascadeOpacityEnabled(true);
    parent->addChild(child);
    scene->addChild(parent);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(0);
    // The displayed value has already followed the parent, although the vertex colours have not,
    // as the first frame shows.
    EXPECT_EQ(child->getDisplayedOpacity(), 0);
    std::vector<gxColor4B> seen;
    gxTestEAGLView()->setFrameObserver([&] { seen.push_back(readPixel(4, 4)); });
    director()->runWithScene(scene);
    refresh();
    // The colour is the same as before; the call is made because it rebuilds the vertex colours
    // from the displayed opacity.
    child->setColor(gxColor3B{255, 255, 255});
    refresh();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].r, 255) << "the vertex colours were made before the cascade";
    EXPECT_EQ(seen[1].r, 0) << "the colour change took the displayed opacity";
}

}  // namespace
}  // namespace gx::test
