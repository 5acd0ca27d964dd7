// What a full sprite batch costs the main thread each frame: every quad of a 10,000-quad texture atlas
// rewritten, then the atlas drawn with one call, on the headless GL (Mesa llvmpipe). The counter
// "per_quad" is the CPU time per quad. glFinish stands in for the end of a frame, so the driver's own
// work on the calling thread (vertex processing on llvmpipe) is counted in the drawing variant. The last
// two are the cases where keeping the vertex buffer's store and re-specifying it differ: a count that
// changes every frame, and a second draw in the frame after the quads changed.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/GxBenchContext.h"
#include "engine/base/GxTypes.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureAtlas.h"

namespace {

constexpr unsigned int kQuads = 10000;
constexpr int kSide = 64;

// A one-pixel quad on a 100 x 100 grid over clip space, moved by shift so every frame changes it.
gx::gxV3F_C4B_T2F_Quad quadFor(unsigned int i, float shift) {
    const float x = -1.0f + 0.02f * static_cast<float>(i % 100) + shift;
    const float y = -1.0f + 0.02f * static_cast<float>(i / 100 % 100);
    const float size = 2.0f / kSide;
    auto vertex = [](float vx, float vy, float u, float v) {
        return gx::gxV3F_C4B_T2F{{vx, vy, 0.0f}, {255, 255, 255, 255}, {u, v}};
    };
    return {vertex(x, y + size, 0.0f, 0.0f), vertex(x, y, 0.0f, 1.0f), vertex(x + size, y + size, 1.0f, 0.0f),
            vertex(x + size, y, 1.0f, 1.0f)};
}

struct AtlasScene {
    gx::GxTexture2D* texture = nullptr;
    gx::GxTextureAtlas* atlas = nullptr;
    gx::GxGLProgram* program = nullptr;

    bool make() {
        if (!gx::bench::makeBenchContextCurrent(kSide, false)) {
            return false;
        }
        const std::vector<gx::gxColor4B> texels(4, gx::gxColor4B{200, 100, 50, 255});
        texture = new gx::GxTexture2D();
        atlas = new gx::GxTextureAtlas();
        program = gx::GxShaderCache::sharedShaderCache()->programForKey(gx::kGxShaderPositionTextureColor);
        return texture->initWithData(texels.data(), gx::kGxTexture2DPixelFormatRGBA8888, 2, 2,
                                     gx::GxSize(2, 2)) &&
               atlas->initWithTexture(texture, kQuads);
    }

    ~AtlasScene() {
        gx::gxReleaseNull(atlas);
        gx::gxReleaseNull(texture);
    }

    void update(float shift) {
        for (unsigned int i = 0; i < kQuads; ++i) {
            atlas->updateQuad(quadFor(i, shift), i);
        }
    }

    // The first n quads with one call; glFinish ends the frame unless more is drawn in it.
    void draw(unsigned int n = kQuads, bool endsFrame = true) {
        program->use();
        program->setUniformsForBuiltins();
        gx::gxGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        atlas->drawNumberOfQuads(n, 0);
        if (endsFrame) {
            glFinish();
        }
    }
};

void reportPerQuad(benchmark::State& state) {
    state.counters["per_quad"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kQuads,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("10,000 quads");
}

// Runs frame(scene, frameNumber, shift) once per iteration over a fresh scene (its quads written
// beforehand when filled), the shift moving a little every frame; skipped without a GL context.
template <class Frame>
void runFrames(benchmark::State& state, Frame frame, bool filled = false) {
    AtlasScene scene;
    if (!scene.make()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    if (filled) {
        scene.update(0.0f);
    }
    unsigned int number = 0;
    float shift = 0.0f;
    for (auto _ : state) {
        frame(scene, ++number, shift);
        shift = shift > 0.5f ? 0.0f : shift + 0.001f;
    }
    reportPerQuad(state);
}

void BM_AtlasUpdateAndDraw(benchmark::State& state) {
    runFrames(state, [](AtlasScene& scene, unsigned int, float shift) {
        scene.update(shift);
        scene.draw();
    });
}
BENCHMARK(BM_AtlasUpdateAndDraw)->Unit(benchmark::kMicrosecond);

// The engine's share alone: the quads written, no GL.
void BM_AtlasUpdate(benchmark::State& state) {
    runFrames(state, [](AtlasScene& scene, unsigned int, float shift) {
        scene.update(shift);
        benchmark::ClobberMemory();
    });
}
BENCHMARK(BM_AtlasUpdate)->Unit(benchmark::kMicrosecond);

// An unchanged atlas: the draw call alone, no upload.
void BM_AtlasDrawUnchanged(benchmark::State& state) {
    runFrames(
        state, [](AtlasScene& scene, unsigned int, float) { scene.draw(); }, true);
}
BENCHMARK(BM_AtlasDrawUnchanged)->Unit(benchmark::kMicrosecond);

// Two draws of the atlas in one frame with the quads changed between them: the second upload finds the
// store still read by the first draw.
void BM_AtlasTwicePerFrame(benchmark::State& state) {
    runFrames(state, [](AtlasScene& scene, unsigned int, float shift) {
        scene.update(shift);
        scene.draw(kQuads, false);
        scene.update(shift + 0.25f);
        scene.draw();
    });
}
BENCHMARK(BM_AtlasTwicePerFrame)->Unit(benchmark::kMicrosecond);

// A count that changes every frame, as sprites come and go.
void BM_AtlasChangingCount(benchmark::State& state) {
    runFrames(state, [](AtlasScene& scene, unsigned int number, float shift) {
        scene.update(shift);
        scene.draw(kQuads - number % 64);
    });
}
BENCHMARK(BM_AtlasChangingCount)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
