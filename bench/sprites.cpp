// What N moving sprites cost the main thread per frame on the headless GL (Mesa llvmpipe), N = 1,000 and
// 10,000, every sprite moved every frame:
// - BM_SpritesBatched: the sprites are children of one sprite batch node; a frame moves them and visits
//   the batch node (their quads rewritten into its atlas, uploaded and drawn with one call).
// - BM_SpritesStandalone: the same sprites as children of a plain node, each drawing itself.
// - BM_HandWrittenQuads: the floor: a minimal GLES2 loop that computes the same moved quads into an array,
//   streams it into a vertex buffer and draws it with one call, with the same program and texture.
// The counters: per_sprite, the CPU time of a frame over N; draws_per_frame, the GL draw calls of a frame.
// glFinish ends every frame, so the driver's own work on the calling thread is counted as well.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/GxBenchContext.h"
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

void report(benchmark::State& state, unsigned int sprites, unsigned int draws) {
    state.counters["per_sprite"] =
        benchmark::Counter(static_cast<double>(sprites),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["draws_per_frame"] = static_cast<double>(draws) / static_cast<double>(state.iterations());
}

// N sprites under root (a batch node or a plain node), moved and visited every frame.
void runSprites(benchmark::State& state, bool batched) {
    const auto count = static_cast<unsigned int>(state.range(0));
    GLScene scene;
    if (!scene.make()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    gx::GxNode* root = nullptr;
    if (batched) {
        auto* batch = new gx::GxSpriteBatchNode();
        batch->initWithTexture(scene.texture, count);
        root = batch;
    } else {
        root = new gx::GxNode();
    }
    std::vector<gx::GxSprite*> sprites;
    for (unsigned int i = 0; i < count; ++i) {
        auto* sprite = new gx::GxSprite();
        sprite->initWithTexture(scene.texture);
        root->addChild(sprite);
        sprite->release();
        sprites.push_back(sprite);
    }
    root->visit();
    gx::gxGLFlushPendingDraws();
    glFinish();

    unsigned int frame = 0;
    unsigned int draws = 0;
    for (auto _ : state) {
        ++frame;
        for (unsigned int i = 0; i < count; ++i) {
            sprites[i]->setPosition(positionOf(i, frame));
        }
        const unsigned int before = gx::g_uNumberOfDraws;
        root->visit();
        gx::gxGLFlushPendingDraws();
        glFinish();
        draws += gx::g_uNumberOfDraws - before;
    }
    report(state, count, draws);
    root->release();
}

void BM_SpritesBatched(benchmark::State& state) {
    runSprites(state, true);
}
BENCHMARK(BM_SpritesBatched)->Arg(1000)->Arg(10000)->ArgName("sprites")->Unit(benchmark::kMicrosecond);

void BM_SpritesStandalone(benchmark::State& state) {
    runSprites(state, false);
}
BENCHMARK(BM_SpritesStandalone)->Arg(1000)->Arg(10000)->ArgName("sprites")->Unit(benchmark::kMicrosecond);

// The floor: the same quads (a sprite's corners around its moved position, its texture coordinates and
// colour) computed into one array, streamed into a vertex buffer and drawn with one call.
void BM_HandWrittenQuads(benchmark::State& state) {
    const auto count = static_cast<unsigned int>(state.range(0));
    GLScene scene;
    if (!scene.make()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    std::vector<gx::gxV3F_C4B_T2F_Quad> quads(count);
    const std::vector<GLushort> indices = gx::bench::quadIndices(count);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    gx::GxGLProgram* program =
        gx::GxShaderCache::sharedShaderCache()->programForKey(gx::kGxShaderPositionTextureColor);
    const GLsizei stride = sizeof(gx::gxV3F_C4B_T2F);

    unsigned int frame = 0;
    unsigned int draws = 0;
    for (auto _ : state) {
        ++frame;
        for (unsigned int i = 0; i < count; ++i) {
            const gx::GxPoint p = positionOf(i, frame);
            // The anchor is the centre, as a sprite's.
            const float x1 = p.x - kSpriteSide / 2;
            const float y1 = p.y - kSpriteSide / 2;
            const float x2 = x1 + kSpriteSide;
            const float y2 = y1 + kSpriteSide;
            const gx::gxColor4B white{255, 255, 255, 255};
            quads[i] = {{{x1, y2, 0}, white, {0, 0}},
                        {{x1, y1, 0}, white, {0, 1}},
                        {{x2, y2, 0}, white, {1, 0}},
                        {{x2, y1, 0}, white, {1, 1}}};
        }
        program->use();
        program->setUniformsForBuiltins();
        gx::gxGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gx::gxGLBindTexture2D(scene.texture->getName());
        gx::gxGLEnableVertexAttribs(gx::kGxVertexAttribFlagPosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(quads[0])), quads.data(),
                     GL_DYNAMIC_DRAW);
        glVertexAttribPointer(gx::kGxVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(gx::kGxVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(gx::gxV3F_C4B_T2F, colors)));
        glVertexAttribPointer(gx::kGxVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(gx::gxV3F_C4B_T2F, texCoords)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glFinish();
        ++draws;
    }
    glDeleteBuffers(2, buffers);
    report(state, count, draws);
}
BENCHMARK(BM_HandWrittenQuads)->Arg(1000)->Arg(10000)->ArgName("sprites")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
