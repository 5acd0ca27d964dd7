#include "Classes/ui/MaskSprite.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/nodes/GxScene.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "engine/textures/GxTexture2D.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

constexpr int kSide = 200;
// The picture's quarters, clockwise from the top left as the texture stores them.
constexpr gxColor4B kQuarters[4] = {
    {200, 40, 40, 255}, {40, 200, 40, 255}, {200, 200, 40, 255}, {40, 40, 200, 255}};

// A 200 x 200 picture shown on a 200 x 200 design, which fills the 64 x 64 test frame: one pixel is
// 3.125 points. The mask sprite is compared with a plain sprite of the same frame, drawn the same way.
class MaskSpriteTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        attachView()->setDesignResolutionSize(kSide, kSide, kResolutionShowAll);
        m_scene = GxScene::create();
        director()->runWithScene(m_scene);
        std::vector<gxColor4B> texels(kSide * kSide);
        for (int row = 0; row < kSide; ++row) {
            for (int column = 0; column < kSide; ++column) {
                const int quarter =
                    row < kSide / 2 ? (column < kSide / 2 ? 0 : 1) : (column < kSide / 2 ? 3 : 2);
                texels[static_cast<size_t>(row * kSide + column)] = kQuarters[quarter];
            }
        }
        m_texture = new GxTexture2D();
        ASSERT_TRUE(m_texture->initWithData(texels.data(), kGxTexture2DPixelFormatRGBA8888, kSide, kSide,
                                            GxSize(kSide, kSide)));
        m_texture->autorelease();
    }

    GxSpriteFrame* frame(bool rotated) const {
        return GxSpriteFrame::createWithTexture(m_texture, GxRect(0, 0, kSide, kSide), rotated, GxPointZero,
                                                GxSize(kSide, kSide));
    }
    // Shows only this node, centred, and draws a frame.
    void show(GxNode* node) {
        m_scene->removeAllChildren();
        node->setPosition(GxPoint(kSide / 2.0f, kSide / 2.0f));
        m_scene->addChild(node);
        refresh(2);
    }
    // A feathered sprite of the frame: the picture is set after creation, so a colour makes it rebuild.
    CommonUtils::MaskSprite* feathered(bool rotated, const std::vector<float>& splits) {
        CommonUtils::MaskSprite* sprite = CommonUtils::MaskSprite::create("no_such_picture.png", splits);
        sprite->setDisplayFrame(frame(rotated));
        sprite->setColor(gxColor3B{255, 255, 255});
        return sprite;
    }
    // The design coordinate at the middle of pixel i.
    static float point(int i) { return (static_cast<float>(i) + 0.5f) * 3.125f; }
    static gxColor4B scaled(gxColor4B colour, float share) {
        auto channel = [share](GLubyte c) { return static_cast<GLubyte>(std::lround(c * share)); };
        return gxColor4B{channel(colour.r), channel(colour.g), channel(colour.b), 255};
    }

    GxScene* m_scene = nullptr;
    GxTexture2D* m_texture = nullptr;
};

struct Pixel {
    int x;
    int y;
    // The opacity the bands leave there: 1 in the centre.
    float opacity;
};

class MaskSpriteDrawTest : public MaskSpriteTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MaskSpriteDrawTest, TheCentreIsWholeAndTheBandsFadeToNothing) {
    const bool rotated = GetParam();
    const Pixel pixels[] = {
        // One pixel in each quarter of the centre square (points 50 to 150).
        {20, 20, 1.0f},
        {44, 20, 1.0f},
        {20, 44, 1.0f},
        {44, 44, 1.0f},
        // Half-way across the left, right, top and bottom bands.
        {8, 24, point(8) / 50.0f},
        {55, 40, (kSide - point(55)) / 50.0f},
        {24, 56, (kSide - point(56)) / 50.0f},
        {40, 7, point(7) / 50.0f},
    };
    GxSprite* plain = GxSprite::createWithSpriteFrame(frame(rotated));
    show(plain);
    std::vector<gxColor4B> whole;
    for (const Pixel& p : pixels) {
        whole.push_back(readPixel(p.x, p.y));
    }
    show(feathered(rotated, {50.0f, 50.0f, 50.0f, 50.0f}));
    for (size_t i = 0; i < whole.size(); ++i) {
        const Pixel& p = pixels[i];
        // A texture made from data is not premultiplied: the vertex opacity scales both the colour and
        // the blending, so a band shows its picture times the square of the opacity.
        EXPECT_TRUE(shownPixelNear(p.x, p.y, scaled(whole[i], p.opacity * p.opacity), 3))
            << "pixel " << p.x << ", " << p.y;
    }
    EXPECT_TRUE(shownPixelNear(0, 0, gxColor4B{0, 0, 0, 255}, 3)) << "the outer border is transparent";
    EXPECT_TRUE(shownPixelNear(63, 32, gxColor4B{0, 0, 0, 255}, 3));
}

INSTANTIATE_TEST_SUITE_P(Frames, MaskSpriteDrawTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Rotated" : "Upright"; });

TEST_F(MaskSpriteTest, SplitsUnderOnePointOrBarelyChangedAreIgnored) {
    CommonUtils::MaskSprite* sprite =
        CommonUtils::MaskSprite::create("no_such_picture.png", {0.5f, 0.2f, 0.0f, 0.9f});
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSplits(), (std::array<float, 4>{0, 0, 0, 0}));
    sprite->setDisplayFrame(frame(false));
    show(sprite);
    EXPECT_TRUE(shownPixelNear(32, 32, gxColor4B{0, 0, 0, 255}, 3)) << "no split taken: nothing to draw yet";
    sprite->setColor(gxColor3B{255, 255, 255});
    refresh(2);
    EXPECT_TRUE(shownPixelNear(20, 20, kQuarters[3], 3)) << "a colour builds the quads, without bands";

    sprite->setSplits({30.0f});
    EXPECT_EQ(sprite->getSplits(), (std::array<float, 4>{30, 0, 0, 0})) << "a short list reads what it has";
    sprite->setSplit(30.05f, 0);
    sprite->setSplit(40.0f, 4);
    sprite->setSplit(40.0f, -1);
    sprite->setSplit(std::nanf(""), 1);
    EXPECT_EQ(sprite->getSplits(), (std::array<float, 4>{30, 0, 0, 0}));
    sprite->setSplits({10.0f, 20.0f, 30.0f, 40.0f, 50.0f});
    EXPECT_EQ(sprite->getSplits(), (std::array<float, 4>{10, 20, 30, 40}));
    const gxV3F_C4B_T2F_Quad& centre = sprite->getQuads()[4];
    EXPECT_FLOAT_EQ(centre.tl.vertices.x, 10.0f);
    EXPECT_FLOAT_EQ(centre.tr.vertices.x, kSide - 20.0f);
    EXPECT_FLOAT_EQ(centre.tl.vertices.y, kSide - 30.0f);
    EXPECT_FLOAT_EQ(centre.bl.vertices.y, 40.0f);
}

}  // namespace
}  // namespace gx::test
