/*
 * Checks the three statistics labels of the director: how they are laid out for a design height,
 * when their texts change, and that changing them costs no allocation. The probe reaches the
 * director's private labels, and the tests compare their strings and geometry after a chosen
 * number of refreshes. Time advances only with those refreshes, so the number of frames decides
 * whether the half-second update has come.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GxDirector.h"
#include "engine/labels/GxLabelAtlas.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/GxEGLView.h"
#include "engine/sprites/GxSprite.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureCache.h"
#include "tests/support/GxAllocationCounter.h"
#include "tests/support/GxDirectorFixture.h"

namespace gx {

// The statistics labels are the director's own; the tests read them here.
struct GxDirectorStatsProbe {
    static GxLabelAtlas* fps(GxDirector* director) { return director->m_FPSLabel; }
    static GxLabelAtlas* spf(GxDirector* director) { return director->m_SPFLabel; }
    static GxLabelAtlas* draws(GxDirector* director) { return director->m_drawsLabel; }
};

namespace test {
namespace {

using Probe = GxDirectorStatsProbe;

class GxDirectorStatsTest : public GxDirectorFixture {
protected:
    void SetUp() override {
        GxDirectorFixture::SetUp();
        attachView();
        GxEGLView::sharedOpenGLView()->setDesignResolutionSize(960.0f, 640.0f, kResolutionShowAll);
    }
};

// Made with the view whether or not they are shown: at design height 640 they are twice their size, one
// above the other from the visible origin up.
TEST_F(GxDirectorStatsTest, TheLabelsScaleWithTheDesignHeight) {
    EXPECT_FALSE(director()->isDisplayStats());
    struct Expected {
        GxLabelAtlas* label;
        const char* text;
        float y;
    };
    const Expected expected[] = {
        {Probe::fps(director()), "00.0", 0.0f},
        {Probe::spf(director()), "0.000", 34.0f},
        {Probe::draws(director()), "000", 68.0f},
    };
    GxTexture2D* digits = GxTextureCache::sharedTextureCache()->textureForKey("gx_fps_images");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getPixelFormat(), kGxTexture2DPixelFormatRGBA4444);
    EXPECT_EQ(GxTexture2D::defaultAlphaPixelFormat(), kGxTexture2DPixelFormatRGBA8888)
        << "the default format comes back after the digits";
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.text);
        ASSERT_NE(e.label, nullptr);
        EXPECT_STREQ(e.label->getString(), e.text);
        // Design height 640 gives scale 2, and height 320 further down gives 1. The distance
        // between the labels follows it: 34 here and 17 there, which puts the third label at 2 *
        // 17 = 34.
        EXPECT_EQ(e.label->getScale(), 2.0f);
        EXPECT_TRUE(e.label->getPosition().equals(GxPoint(0.0f, e.y)));
        EXPECT_EQ(e.label->getTexture(), digits);
        EXPECT_EQ(e.label->getItemWidth(), 12u);
        EXPECT_EQ(e.label->getItemHeight(), 32u);
    }

    // Another design height makes them anew.
    GxLabelAtlas* before = Probe::fps(director());
    // The reference keeps the old label's memory in use, so the new label cannot land at the same
    // address and make the comparison fail.
    before->retain();
    GxEGLView::sharedOpenGLView()->setDesignResolutionSize(480.0f, 320.0f, kResolutionShowAll);
    EXPECT_NE(Probe::fps(director()), before);
    EXPECT_EQ(Probe::fps(director())->getScale(), 1.0f);
    EXPECT_TRUE(Probe::draws(director())->getPosition().equals(GxPoint(0.0f, 34.0f)));
    before->release();
}

TEST_F(GxDirectorStatsTest, TheTextsChangeEveryHalfSecond) {
    GxScene* scene = GxScene::create();
    scene->addChild(GxLayerColor::create(gxColor4B{255, 0, 0, 255}, 10.0f, 10.0f));
    GxSprite* sprite = GxSprite::create("gx_2x2_white_image");
    sprite->setPosition(20.0f, 20.0f);
    scene->addChild(sprite);
    director()->runWithScene(scene);
    director()->setDisplayStats(true);
    // Thirty refreshes of a sixtieth come to half a second at most, which is not yet enough to
    // change the texts. The two that follow take it past that.
    refresh(30);
    EXPECT_STREQ(Probe::fps(director())->getString(), "00.0") << "half a second has not passed";
    refresh(2);
    EXPECT_NEAR(std::stof(Probe::fps(director())->getString()), 60.0f, 2.0f);
    // The clock stands still within a frame; the colour layer and the sprite's run, the last of the scene,
    // are the frame's draw calls.
    EXPECT_STREQ(Probe::spf(director())->getString(), "0.000");
    // The number is padded with spaces to four characters.
    EXPECT_STREQ(Probe::draws(director())->getString(), "   2");
}

TEST_F(GxDirectorStatsTest, RefreshingTheTextsAllocatesNothing) {
    if (!GxAllocationCounter::isAvailable()) {
        GTEST_SKIP() << "allocations are counted through the sanitizer runtime";
    }
    director()->runWithScene(GxScene::create());
    director()->setDisplayStats(true);
    // Forty refreshes are about 0.67 s, so the texts have changed once before the counting starts,
    // and the forty counted ones include another change.
    refresh(40);
    std::size_t allocations = 0;
    {
        // The counter lives only in this block, so what the checks below allocate is not counted.
        GxAllocationCounter counter;
        refresh(40);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_STRNE(Probe::draws(director())->getString(), "000") << "the texts were refreshed meanwhile";
}

}  // namespace
}  // namespace test
}  // namespace gx
