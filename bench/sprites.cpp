// What N moving sprites cost the main thread per frame on the headless GL (Mesa llvmpipe), N = 1,000 and
// 10,000, every sprite moved every frame:
// - BM_SpritesBatched: the sprites are children of one sprite batch node; a frame moves them and visits
//   the batch node (their quads rewritten into its atlas, uploaded and drawn with one call). Its floor:
//   the hand-written loop below.
// - BM_SpritesStandalone: the same sprites as children of a plain node, each drawing itself. Its floor:
//   the same sprites under a batch node, as BM_SpritesBatched draws them.
// - BM_HandWrittenQuads: the hand-written loop alone: a minimal GLES2 loop that computes the same moved
//   quads into an array, streams it into a vertex buffer and draws it with one call, with the same program,
//   texture and blending.
// Each measured frame is followed by a frame of its floor, so their ratio holds on a busy machine.
// Counters: per_sprite, the main thread's CPU time of a frame (median) over N; to_floor, the median frame
// over the median floor frame; draws_per_frame, the GL draw calls of a frame. glFinish ends every frame,
// so the driver's own work on the calling thread is counted as well.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "bench/GxBenchContext.h"
#include "bench/GxBenchFrames.h"
#include "bench/GxBenchQuads.h"
#include "engine/GxDirector.h"
#include "engine/base/GxTypes.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxRenderer.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/nodes/GxNode.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteBatchNode.h"
#include "engine/textures/GxTexture2D.h"

namespace {

constexpr int kSide = 64;
constexpr float kSpriteSide = 2.0f;

// Where sprite i stands in a frame: a grid over the window, shifted a little every frame.
gx::GxPoint positionOf(unsigned int i, unsigned int frame) {
    const float shift = static_cast<float>(frame % 16) * 0.25f;
    return gx::GxPoint(static_cast<float>(i % 60) + shift, static_cast<float>(i / 60 % 60) + shift);
}

struct GLScene {
    gx::GxTexture2D* texture = nullptr;

    bool make() {
        if (!gx::bench::makeBenchContextCurrent(kSide, true)) {
            return false;
        }
        const std::vector<gx::gxColor4B> texels(4, gx::gxColor4B{200, 100, 50, 255});
        texture = new gx::GxTexture2D();
        return texture->initWithData(texels.data(), gx::kGxTexture2DPixelFormatRGBA8888, 2, 2,
                                     gx::GxSize(2, 2));
    }

    ~GLScene() { gx::gxReleaseNull(texture); }
};

// The hand-written floor: the same quads (a sprite's corners around its moved position, its texture
// coordinates and colour) computed into one array, streamed into a vertex buffer and drawn with one call.
class HandWrittenQuads {
public:
    HandWrittenQuads(unsigned int count, gx::GxTexture2D* texture) : m_quads(count), m_texture(texture) {
        glGenBuffers(2, m_buffers);
        gx::bench::uploadQuadIndices(m_buffers[1], count);
        m_program = gx::GxShaderCache::sharedShaderCache()->programForKey(gx::kGxShaderPositionTextureColor);
    }
    ~HandWrittenQuads() { glDeleteBuffers(2, m_buffers); }
    HandWrittenQuads(const HandWrittenQuads&) = delete;
    HandWrittenQuads& operator=(const HandWrittenQuads&) = delete;

    void frame(unsigned int frame) {
        for (std::size_t i = 0; i < m_quads.size(); ++i) {
            const gx::GxPoint p = positionOf(static_cast<unsigned int>(i), frame);
            // The anchor is the centre, as a sprite's.
            const float x1 = p.x - kSpriteSide / 2;
            const float y1 = p.y - kSpriteSide / 2;
            const float x2 = x1 + kSpriteSide;
            const float y2 = y1 + kSpriteSide;
            const gx::gxColor4B white{255, 255, 255, 255};
            m_quads[i] = {{{x1, y2, 0}, white, {0, 0}},
                          {{x1, y1, 0}, white, {0, 1}},
                          {{x2, y2, 0}, white, {1, 0}},
                          {{x2, y1, 0}, white, {1, 1}}};
        }
        const GLsizei stride = sizeof(gx::gxV3F_C4B_T2F);
        m_program->use();
        m_program->setUniformsForBuiltins();
        // The blending a sprite of this texture draws with, so that the floor does the very same drawing.
        const gx::gxBlendFunc blend = gx::gxBlendFuncForTexture(m_texture);
        gx::gxGLBlendFunc(blend.src, blend.dst);
        gx::gxGLBindTexture2D(m_texture->getName());
        gx::gxGLBindVAO(0);
        gx::gxGLEnableVertexAttribs(gx::kGxVertexAttribFlagPosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_quads.size() * sizeof(m_quads[0])),
                     m_quads.data(), GL_DYNAMIC_DRAW);
        glVertexAttribPointer(gx::kGxVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(gx::kGxVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(gx::gxV3F_C4B_T2F, colors)));
        glVertexAttribPointer(gx::kGxVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(gx::gxV3F_C4B_T2F, texCoords)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_quads.size() * 6), GL_UNSIGNED_SHORT, nullptr);
        ++gx::g_uNumberOfDraws;
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glFinish();
    }

private:
    std::vector<gx::gxV3F_C4B_T2F_Quad> m_quads;
    gx::GxTexture2D* m_texture;
    gx::GxGLProgram* m_program = nullptr;
    GLuint m_buffers[2] = {0, 0};
};

// N sprites under a root (a batch node or a plain node), moved and visited every frame.
class MovingSprites {
public:
    MovingSprites(unsigned int count, gx::GxTexture2D* texture, bool batched) {
        if (batched) {
            auto* batch = new gx::GxSpriteBatchNode();
            batch->initWithTexture(texture, count);
            m_root = batch;
        } else {
            m_root = new gx::GxNode();
        }
        for (unsigned int i = 0; i < count; ++i) {
            auto* sprite = new gx::GxSprite();
            sprite->initWithTexture(texture);
            m_root->addChild(sprite);
            sprite->release();
            m_sprites.push_back(sprite);
        }
    }
    ~MovingSprites() { m_root->release(); }
    MovingSprites(const MovingSprites&) = delete;
    MovingSprites& operator=(const MovingSprites&) = delete;

    void frame(unsigned int frame) {
        for (std::size_t i = 0; i < m_sprites.size(); ++i) {
            m_sprites[i]->setPosition(positionOf(static_cast<unsigned int>(i), frame));
        }
        m_root->visit();
        gx::gxGLFlushPendingDraws();
        glFinish();
    }

private:
    gx::GxNode* m_root = nullptr;
    std::vector<gx::GxSprite*> m_sprites;
};

// Frames of measured, each followed by a frame of floor when there is one; the main thread's CPU time of
// each. Out of line, so that a profiler can collect the measured frames alone.
template <class F>
[[gnu::noinline]] double timed(F&& frame) {
    const double start = gx::bench::threadCpuSeconds();
    frame();
    return gx::bench::threadCpuSeconds() - start;
}

template <class Measured, class Floor>
void runFrames(benchmark::State& state, unsigned int count, Measured& measured, Floor* floor) {
    unsigned int frame = 0;
    measured.frame(frame);
    if (floor) {
        floor->frame(frame);
    }
    std::vector<double> times;
    std::vector<double> floorTimes;
    unsigned int draws = 0;
    for (auto _ : state) {
        ++frame;
        const unsigned int before = gx::g_uNumberOfDraws;
        const double seconds = timed([&] { measured.frame(frame); });
        draws += gx::g_uNumberOfDraws - before;
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        if (floor) {
            floorTimes.push_back(timed([&] { floor->frame(frame); }));
        }
    }
    const double frameMedian = gx::bench::median(times);
    state.counters["per_sprite_ns"] = frameMedian * 1e9 / count;
    if (floor) {
        const double floorMedian = gx::bench::median(floorTimes);
        state.counters["floor_per_sprite_ns"] = floorMedian * 1e9 / count;
        state.counters["to_floor"] = floorMedian > 0.0 ? frameMedian / floorMedian : 0.0;
    }
    state.counters["draws_per_frame"] = static_cast<double>(draws) / static_cast<double>(state.iterations());
}

void BM_SpritesBatched(benchmark::State& state) {
    const auto count = static_cast<unsigned int>(state.range(0));
    GLScene scene;
    if (!scene.make()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    MovingSprites sprites(count, scene.texture, true);
    HandWrittenQuads floor(count, scene.texture);
    runFrames(state, count, sprites, &floor);
}
BENCHMARK(BM_SpritesBatched)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("sprites")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_SpritesStandalone(benchmark::State& state) {
    const auto count = static_cast<unsigned int>(state.range(0));
    GLScene scene;
    if (!scene.make()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    MovingSprites sprites(count, scene.texture, false);
    MovingSprites floor(count, scene.texture, true);
    runFrames(state, count, sprites, &floor);
}
BENCHMARK(BM_SpritesStandalone)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("sprites")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_HandWrittenQuads(benchmark::State& state) {
    const auto count = static_cast<unsigned int>(state.range(0));
    GLScene scene;
    if (!scene.make()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    HandWrittenQuads quads(count, scene.texture);
    runFrames<HandWrittenQuads, HandWrittenQuads>(state, count, quads, nullptr);
}
BENCHMARK(BM_HandWrittenQuads)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("sprites")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
