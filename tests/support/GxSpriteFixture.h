#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/gl/GxRenderer.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "tests/support/GxTextureCacheFixture.h"

namespace gx::test {

// The quadrants of the 4 x 2 picture in sheets/atlas.png, and what lies outside every sprite.
constexpr gxColor4B kRed{255, 0, 0, 255};
constexpr gxColor4B kGreen{0, 255, 0, 255};
constexpr gxColor4B kBlue{0, 0, 255, 255};
constexpr gxColor4B kYellow{255, 255, 0, 255};
constexpr gxColor4B kBlack{0, 0, 0, 255};

// The sheets and textures of tests/fixtures/sprites (see scripts/sprite-fixtures.py), copied into the
// test's own resource folder so a test may add or remove files; a fresh sprite-frame cache, and a 2D
// projection in which one point is one pixel of the 64 x 64 frame.
class GxSpriteFixture : public GxTextureCacheFixture {
protected:
    void SetUp() override {
        GxTextureCacheFixture::SetUp();
        std::filesystem::copy(std::string(GX_FIXTURES_DIR) + "/sprites", m_temp.path(),
                              std::filesystem::copy_options::recursive);
        GxSpriteFrameCache::purgeSharedSpriteFrameCache();
        director()->setProjection(kGxDirectorProjection2D);
    }

    GxSpriteFrameCache* frames() const { return GxSpriteFrameCache::sharedSpriteFrameCache(); }

    // The running scene, made and run at the first call.
    GxScene* scene() {
        if (!m_scene) {
            m_scene = GxScene::create();
            director()->runWithScene(m_scene);
        }
        return m_scene;
    }

    // Draws one frame; check runs on the finished picture before it is presented.
    void drawFrame(const std::function<void()>& check) {
        bool checked = false;
        gxTestEAGLView()->setFrameObserver([&] {
            check();
            checked = true;
        });
        frame();
        gxTestEAGLView()->setFrameObserver(nullptr);
        EXPECT_TRUE(checked);
    }

    // drawFrame, answering the draw calls the frame made.
    unsigned int drawCallsOfFrame(const std::function<void()>& check = [] {}) {
        const unsigned int before = g_uNumberOfDraws;
        unsigned int draws = 0;
        drawFrame([&] {
            draws = g_uNumberOfDraws - before;
            check();
        });
        return draws;
    }

    // A frame's draw calls and pixels.
    struct Frame {
        unsigned int draws = 0;
        std::vector<std::uint8_t> pixels;
    };

    // The second of two frames (a render texture shows what it drew the frame before), batched or each
    // node drawn alone.
    Frame drawnFrame(bool batching) {
        GxRenderer::sharedRenderer()->setBatching(batching);
        drawCallsOfFrame();
        Frame frame;
        frame.draws = drawCallsOfFrame([&] { frame.pixels = readFrame(); });
        return frame;
    }

private:
    GxScene* m_scene = nullptr;
};

}  // namespace gx::test
