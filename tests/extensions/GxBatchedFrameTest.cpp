// The renderer's batching seen on a whole frame of mixed nodes: batched or drawn one draw per node, the
// picture is the same, and the draws are the runs the batching rule (GxRenderer) makes of the scene.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/clipping/GxClipNode.h"
#include "engine/gl/GxRenderer.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/progress/GxProgressTimer.h"
#include "engine/rendertexture/GxRenderTexture.h"
#include "engine/sprites/GxSprite.h"
#include "engine/textures/GxTexture2D.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "tests/support/GxFontFixture.h"

namespace gx::test {
namespace {

using extension::GxScale9Sprite;

class GxBatchedFrameTest : public GxFontFixture {
protected:
    void SetUp() override {
        GxFontFixture::SetUp();
        frames()->addSpriteFramesWithFile("sheets/format2.plist");
        frames()->addSpriteFramesWithFile("sheets/nine.plist");
        cache()->textureForKey("sheets/atlas.png")->setAliasTexParameters();
    }

    void TearDown() override {
        GxRenderer::sharedRenderer()->setBatching(true);
        GxFontFixture::TearDown();
    }

    GxSprite* atlasSprite(float x, float y, const char* frame = "upright") {
        GxSprite* sprite = GxSprite::createWithSpriteFrame(frames()->spriteFrameByName(frame));
        sprite->setAnchorPoint(GxPointZero);
        sprite->setPosition(x, y);
        sprite->setScale(2.0f);
        return sprite;
    }
};

TEST_F(GxBatchedFrameTest, AMixedSceneLooksTheSameBatchedAndTakesOneDrawPerRunOfEqualState) {
    GxNode* root = scene();
    // Two sprites of one texture, the second turned and off the pixel grid: one run.
    root->addChild(atlasSprite(0.0f, 0.0f));
    GxSprite* turned = atlasSprite(9.5f, 1.25f, "rotated");
    turned->setRotation(30.0f);
    root->addChild(turned);
    // Another texture, then the first again: two runs.
    GxSprite* wide = GxSprite::create("wide.png");
    wide->setAnchorPoint(GxPointZero);
    wide->setPosition(18.0f, 0.0f);
    root->addChild(wide);
    root->addChild(atlasSprite(36.0f, 0.0f));
    // A label's glyphs and a nine-slice's pieces: one run each.
    GxLabelBMFont* label = GxLabelBMFont::create("AB", "fonts/test.fnt");
    label->setAnchorPoint(GxPointZero);
    label->setPosition(0.0f, 12.0f);
    root->addChild(label);
    GxScale9Sprite* nine = GxScale9Sprite::createWithSpriteFrame(frames()->spriteFrameByName("nineBig"));
    nine->setAnchorPoint(GxPointZero);
    nine->setContentSize(GxSize(20.0f, 14.0f));
    nine->setPosition(28.0f, 12.0f);
    root->addChild(nine);
    // A clip draws nothing first: the sprite its edge cuts keeps the scissor in a run of its own, and the
    // sprite after the clip joins an earlier run of its texture.
    GxClipNode* clip = GxClipNode::create(GxSize(6.0f, 6.0f));
    clip->setPosition(4.0f, 36.0f);
    clip->addChild(atlasSprite(-4.0f, -4.0f));
    root->addChild(clip);
    root->addChild(atlasSprite(12.0f, 34.0f));
    // A render texture: its sprite is one run, the two sprites drawn into it another.
    GxRenderTexture* target = GxRenderTexture::create(16, 16);
    ASSERT_NE(target, nullptr);
    target->setAutoDraw(true);
    target->setPosition(32.0f, 44.0f);
    target->addChild(atlasSprite(0.0f, 0.0f));
    target->addChild(atlasSprite(8.0f, 4.0f));
    root->addChild(target);
    root->addChild(atlasSprite(50.0f, 36.0f));
    // Three added glows over one another, of two textures: the third passes the second, since sums have
    // no order, and joins the first. Then a sprite that overlaps none of them joins the run before them.
    const gxBlendFunc adds{GL_SRC_ALPHA, GL_ONE};
    GxSprite* glow = atlasSprite(40.0f, 56.0f);
    glow->setBlendFunc(adds);
    root->addChild(glow);
    GxSprite* wideGlow = GxSprite::create("wide.png");
    wideGlow->setAnchorPoint(GxPointZero);
    wideGlow->setScale(0.1f);
    wideGlow->setPosition(42.0f, 55.5f);
    wideGlow->setBlendFunc(adds);
    root->addChild(wideGlow);
    GxSprite* lastGlow = atlasSprite(44.0f, 57.0f);
    lastGlow->setBlendFunc(adds);
    root->addChild(lastGlow);
    root->addChild(atlasSprite(2.0f, 58.0f));

    const Frame alone = drawnFrame(false);
    const Frame batched = drawnFrame(true);

    EXPECT_EQ(alone.draws, 16u) << "one draw per sprite, label, nine-slice and render texture sprite";
    EXPECT_EQ(batched.draws, 11u) << "the two first sprites, the sprite after the clip with an earlier one, "
                                     "the two inside the render texture, the first and last glow, and the "
                                     "last sprite with the one before the glows share";
    ASSERT_EQ(batched.pixels.size(), alone.pixels.size());
    EXPECT_TRUE(batched.pixels == alone.pixels) << "saved: " << savePng();
    unsigned int lit = 0;
    for (std::size_t i = 0; i < alone.pixels.size(); i += 4) {
        lit += alone.pixels[i] + alone.pixels[i + 1] + alone.pixels[i + 2] > 0 ? 1 : 0;
    }
    EXPECT_GT(lit, 400u) << "the scene shows";
}

// Runs break where the state changes and only there, whatever kind of node adds the geometry.
TEST_F(GxBatchedFrameTest, NodesOfEveryKindJoinARunOfTheirState) {
    GxNode* root = scene();
    GxSprite* picture = GxSprite::createWithSpriteFrame(frames()->spriteFrameByName("upright"));
    GxProgressTimer* timer = GxProgressTimer::create(picture);
    timer->setPercentage(60.0f);
    timer->setPosition(20.0f, 20.0f);
    timer->setScale(4.0f);
    root->addChild(atlasSprite(0.0f, 0.0f));
    root->addChild(timer);
    root->addChild(atlasSprite(40.0f, 0.0f));
    EXPECT_EQ(drawCallsOfFrame(), 1u) << "sprite, progress timer and sprite of one texture";

    GxSprite* added = atlasSprite(0.0f, 40.0f);
    added->setBlendFunc(gxBlendFunc{GL_SRC_ALPHA, GL_ONE});
    root->addChild(added);
    root->addChild(atlasSprite(4.0f, 41.0f));
    EXPECT_EQ(drawCallsOfFrame(), 2u)
        << "another blend function is a run of its own, opened below the first "
           "run, which it does not overlap, so the sprite over it joins that one";

    added->setBlendFunc(gxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    added->setColorShiftEnabled(true);
    added->setHueShift(90.0f);
    EXPECT_EQ(drawCallsOfFrame(), 2u) << "so is a colour shift";
}

// A row of cards in a clip, as a scroll view shows them: each a colour layer under a picture. Colour
// layers join runs as sprites do, and the clip only keeps the scissor for what its edge cuts: the cards
// it shows whole draw with the rest of the scene, the one it cuts in its own runs, the one beyond it
// not at all.
TEST_F(GxBatchedFrameTest, ColourLayersJoinRunsAndAClipKeepsItsScissorOnlyForWhatItsEdgeCuts) {
    GxNode* root = scene();
    GxClipNode* clip = GxClipNode::create(GxSize(44.0f, 20.0f));
    clip->setPosition(22.0f, 10.0f);
    root->addChild(clip);
    for (const float x : {2.0f, 20.0f, 38.0f, 52.0f}) {
        GxNode* card = GxNode::create();
        card->setPosition(x - 22.0f, -6.0f);
        card->addChild(GxLayerColor::create(gxColor4B{40, 90, 200, 160}, 12.0f, 12.0f));
        card->addChild(atlasSprite(2.0f, 4.0f));
        clip->addChild(card);
    }
    root->addChild(atlasSprite(2.0f, 50.0f));

    const Frame alone = drawnFrame(false);
    const Frame batched = drawnFrame(true);

    EXPECT_EQ(alone.draws, 7u) << "a layer and a picture for each card the clip shows, and the last sprite";
    EXPECT_EQ(batched.draws, 4u) << "the whole cards' layers, their pictures with the last sprite, and the "
                                    "cut card's layer and picture under the scissor";
    ASSERT_EQ(batched.pixels.size(), alone.pixels.size());
    EXPECT_TRUE(batched.pixels == alone.pixels) << "saved: " << savePng();
    const auto lit = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * kGxGLTestWidth + x) * 4;
        return batched.pixels[at] + batched.pixels[at + 1] + batched.pixels[at + 2] > 0;
    };
    EXPECT_TRUE(lit(42, 6)) << "the cut card inside the clip";
    EXPECT_FALSE(lit(46, 6)) << "the cut card beyond the clip's edge";
    EXPECT_FALSE(lit(56, 6)) << "the card beyond the clip";
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "the scissor is off again after the frame";
}

// A window's picture over the whole frame, as every window over the town has: when its texture has no
// alpha it hides the page under it, whose runs are not drawn at all; a picture of the same pixels with an
// alpha channel could show through, so the page is drawn under it.
TEST_F(GxBatchedFrameTest, AnOpaquePictureOverTheWholeFrameLeavesThePageUnderItUndrawn) {
    for (const GxTexture2DPixelFormat format :
         {kGxTexture2DPixelFormatRGB888, kGxTexture2DPixelFormatRGBA8888}) {
        SCOPED_TRACE(format == kGxTexture2DPixelFormatRGB888 ? "no alpha" : "alpha");
        GxNode* root = scene();
        root->removeAllChildren();
        root->addChild(atlasSprite(0.0f, 0.0f));
        root->addChild(GxLayerColor::create(gxColor4B{40, 90, 200, 160}, 30.0f, 30.0f));
        root->addChild(atlasSprite(20.0f, 20.0f));
        // Eight pixels of four colours, opaque in either format.
        const std::vector<std::uint8_t> texels = {200, 30,  30,  255, 30,  200, 30,  255, 30,  30,  200,
                                                  255, 200, 200, 30,  255, 30,  200, 200, 255, 200, 30,
                                                  200, 255, 90,  90,  90,  255, 250, 250, 250, 255};
        std::vector<std::uint8_t> pixels;
        for (std::size_t i = 0; i < texels.size(); i += 4) {
            const int channels = format == kGxTexture2DPixelFormatRGB888 ? 3 : 4;
            pixels.insert(pixels.end(), texels.begin() + static_cast<std::ptrdiff_t>(i),
                          texels.begin() + static_cast<std::ptrdiff_t>(i) + channels);
        }
        auto* texture = new GxTexture2D();
        ASSERT_TRUE(texture->initWithData(pixels.data(), format, 4, 2, GxSize(4.0f, 2.0f)));
        texture->autorelease();
        GxSprite* window = GxSprite::createWithTexture(texture);
        window->setAnchorPoint(GxPointZero);
        window->setPosition(-2.0f, -2.0f);
        window->setScaleX(kGxGLTestWidth / 4.0f + 1.0f);
        window->setScaleY(kGxGLTestHeight / 2.0f + 2.0f);
        root->addChild(window);
        root->addChild(atlasSprite(30.0f, 30.0f));

        const Frame alone = drawnFrame(false);
        const Frame batched = drawnFrame(true);

        EXPECT_EQ(alone.draws, 5u);
        EXPECT_EQ(batched.draws, format == kGxTexture2DPixelFormatRGB888 ? 2u : 5u)
            << "the picture and the sprite over it; with alpha, everything";
        ASSERT_EQ(batched.pixels.size(), alone.pixels.size());
        EXPECT_TRUE(batched.pixels == alone.pixels) << "saved: " << savePng();
    }
}

}  // namespace
}  // namespace gx::test
