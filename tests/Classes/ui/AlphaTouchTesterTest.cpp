#include "Classes/ui/AlphaTouchTester.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/GxEGLView.h"
#include "engine/sprites/GxSprite.h"
#include "engine/textures/GxTexture2D.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxFingers.h"

namespace gx::test {
namespace {

// A picture of four upright bands, two texels each, of alpha 0, 50, 51 and 255 from the left, drawn ten
// times its size (80 x 80 points) at (200, 200) in a holder at (100, 50): its box runs from (260, 210) to
// (340, 290) on the screen.
class AlphaTouchTesterTest : public GameFixture {
protected:
    static constexpr int kSide = 8;

    void SetUp() override {
        GameFixture::SetUp();
        m_scene = GxScene::create();
        director()->runWithScene(m_scene);
        const std::uint8_t alphas[] = {0, 50, 51, 255};
        std::vector<gxColor4B> texels(kSide * kSide);
        for (int row = 0; row < kSide; ++row) {
            for (int column = 0; column < kSide; ++column) {
                const std::uint8_t a = alphas[column / 2];
                texels[static_cast<size_t>(row * kSide + column)] = gxColor4B{a, 0, 0, a};
            }
        }
        auto* texture = new GxTexture2D();
        ASSERT_TRUE(texture->initWithData(texels.data(), kGxTexture2DPixelFormatRGBA8888, kSide, kSide,
                                          GxSize(kSide, kSide)));
        texture->autorelease();
        m_holder = GxNode::create();
        m_holder->setPosition(GxPoint(100.0f, 50.0f));
        m_scene->addChild(m_holder);
        m_picture = GxSprite::createWithTexture(texture);
        // Drawn as premultiplied, so the texture holds the alpha the test reads back.
        m_picture->setBlendFunc(gxBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
        m_picture->setScale(10.0f);
        m_picture->setPosition(GxPoint(200.0f, 200.0f));
        m_holder->addChild(m_picture);
    }

    bool hits(const GxPoint& at) {
        m_fingers.down(at);
        const bool hit = AlphaTouchTester::getInstance()->isOpaqueAt(m_picture, m_fingers.touch(0));
        m_fingers.up(at);
        return hit;
    }

    GxScene* m_scene = nullptr;
    GxNode* m_holder = nullptr;
    GxSprite* m_picture = nullptr;
    GxFingers m_fingers;

    struct Case {
        GxPoint at;
        bool hit;
    };

    void expectAnswers(const char* window) {
        const Case cases[] = {
            {GxPoint(260.5f, 289.5f), false},  // the top left corner, alpha 0
            {GxPoint(270.0f, 250.0f), false},  // alpha 0
            {GxPoint(290.0f, 250.0f), false},  // alpha 50
            {GxPoint(310.0f, 250.0f), true},   // alpha 51
            {GxPoint(330.0f, 250.0f), true},   // alpha 255
            {GxPoint(339.5f, 289.5f), true},   // the last pixel of the box
            {GxPoint(340.5f, 250.0f), false},  // dx = w
            {GxPoint(330.0f, 290.5f), false},  // dy = h
            {GxPoint(259.0f, 250.0f), false},  // a point left of the box
            {GxPoint(259.5f, 250.0f), false},  // half a point left: dx -0.5 rounds down to -1
            {GxPoint(330.0f, 209.0f), false},  // a point below it
            {GxPoint(330.0f, 209.5f), false},  // half a point below
        };
        for (const Case& c : cases) {
            EXPECT_EQ(hits(c.at), c.hit) << window << ": " << c.at.x << "," << c.at.y;
            EXPECT_TRUE(m_picture->getPosition().equals(GxPoint(200.0f, 200.0f))) << "back in its place";
        }
    }
};

TEST_F(AlphaTouchTesterTest, APixelAboveFiftyIsAHit) {
    expectAnswers("the test window");
}

TEST_F(AlphaTouchTesterTest, AWindowTwiceTheDesignSizeAnswersAlike) {
    GxEGLView* view = attachView();
    view->setFrameSize(1920.0f, 1280.0f);
    view->setDesignResolutionSize(960.0f, 640.0f, kResolutionShowAll);
    expectAnswers("1920 x 1280");
}

TEST_F(AlphaTouchTesterTest, WhatLiesBeyondTheTextureIsTransparentAndTheReadLeavesGlAsItWas) {
    // The box now runs from 900 to 980 on the screen: its opaque band lies beyond the design width.
    m_picture->setPosition(GxPoint(840.0f, 200.0f));
    GLint alignment = 0;
    GLint framebufferBefore = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferBefore);
    glPixelStorei(GL_PACK_ALIGNMENT, 8);
    EXPECT_TRUE(hits(GxPoint(950.0f, 250.0f))) << "alpha 51, inside";
    EXPECT_FALSE(hits(GxPoint(965.0f, 250.0f))) << "alpha 255, beyond 960";
    EXPECT_TRUE(m_picture->getPosition().equals(GxPoint(840.0f, 200.0f)));
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 8);
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(framebuffer, framebufferBefore) << "the window's framebuffer bound again";
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

TEST_F(AlphaTouchTesterTest, ANodeOutsideTheSceneIsNeverHit) {
    const GxRetainRef held(m_picture);
    m_picture->removeFromParent();
    EXPECT_FALSE(hits(GxPoint(330.0f, 250.0f)));
    EXPECT_FALSE(AlphaTouchTester::getInstance()->isOpaqueAt(nullptr, nullptr));
}

}  // namespace
}  // namespace gx::test
