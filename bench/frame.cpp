// What a whole game frame costs on the headless GL (Mesa llvmpipe; run with LP_NUM_THREADS=0 for figures
// that do not depend on the machine's other load): the director's main loop over a running scene in a
// 960 x 640 window, N sprites of 8 x 8 points moved and turned every frame by a scheduled update, drawn,
// presented and finished with glFinish. N = 1,000 and 10,000:
// - BM_FrameBatched: the sprites are children of one sprite batch node (one draw call).
// - BM_FrameStandalone: the sprites are children of a plain node, each drawing itself.
// - BM_FrameBoth: N of each in one scene, as a game screen mixes them.
// - BM_FrameStandaloneToBatched: 10,000 standalone sprites whose floor is the engine's frame of 10,000
//   batched ones (each frame moves and draws only one of the two sets).
// Each engine frame is followed by a frame of the floor: a minimal hand-written GLES2 loop that clears
// the same buffers, computes the same moved and turned quads into one array, streams it into a vertex
// buffer, draws it with one call with the same program, texture and matrices, presents and finishes.
// Interleaving frame by frame gives both the same machine load, so their ratio holds on a busy machine.
// The application made here sets the allocator up as the game's does (GxHeap). The time reported is the
// engine frame's. Counters:
// - to_floor: the median engine frame over the median floor frame of the same run;
// - engine_us, floor_us: the two medians;
// - faults_per_frame, floor_faults: page faults (getrusage) per engine and per floor frame: memory taken
//   from the system, which a steady frame should not need;
// - draws_per_frame: the engine frame's GL draw calls.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/GxBenchFrames.h"
#include "bench/GxBenchQuads.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxTypes.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/nodes/GxNode.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GxApplication.h"
#include "engine/platform/linux/GxEGLView.h"
#include "engine/sprites/GxSprite.h"
#include "engine/sprites/GxSpriteBatchNode.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureAtlas.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr int kSpriteSide = 8;
constexpr int kColumns = kWidth / kSpriteSide;
constexpr int kRows = kHeight / kSpriteSide;
constexpr float kRadiansPerDegree = 0.01745329252f;
constexpr int kWarmUpFrames = 5;

// Where sprite i stands and how far it is turned in a frame: a grid over the window, every sprite shifted
// and turned a little more each frame.
gx::GxPoint positionOf(unsigned int i, unsigned int frame) {
    const float shift = static_cast<float>(frame % 32) * 0.25f;
    return gx::GxPoint(static_cast<float>(i % kColumns * kSpriteSide) + shift,
                       static_cast<float>(i / kColumns % kRows * kSpriteSide) + shift);
}

float rotationOf(unsigned int i, unsigned int frame) {
    return static_cast<float>((i + frame * 3) % 360);
}

// The window, the application and the director with one scene, made once for the process and kept: the
// director is a process-wide object, as in the game.
struct Window {
    std::unique_ptr<gx::EAGLView> view;
    std::unique_ptr<gx::bench::GxBenchApplication> application;
    gx::GxScene* scene = nullptr;
    gx::GxTexture2D* texture = nullptr;

    static Window* shared() {
        static Window* const window = [] {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            auto* made = new Window();
            made->view = gx::EAGLView::viewWithFrame(kWidth, kHeight, "bench");
            if (!made->view) {
                return made;
            }
            made->application = std::make_unique<gx::bench::GxBenchApplication>();
            gx::GxDirector* director = gx::GxDirector::sharedDirector();
            gx::GxEGLView* glView = gx::GxEGLView::sharedOpenGLView();
            director->setOpenGLView(glView);
            glView->setDesignResolutionSize(kWidth, kHeight, gx::kResolutionExactFit);
            made->scene = gx::GxScene::create();
            director->runWithScene(made->scene);
            const std::vector<gx::gxColor4B> texels(kSpriteSide * kSpriteSide,
                                                    gx::gxColor4B{200, 100, 50, 255});
            made->texture = new gx::GxTexture2D();
            made->texture->initWithData(texels.data(), gx::kGxTexture2DPixelFormatRGBA8888, kSpriteSide,
                                        kSpriteSide, gx::GxSize(kSpriteSide, kSpriteSide));
            return made;
        }();
        return window->view ? window : nullptr;
    }
};

// The game's side of a frame: moves and turns its sprites in its per-frame update.
class MovingSprites : public gx::GxNode {
public:
    void add(gx::GxNode* parent, unsigned int count, gx::GxTexture2D* texture) {
        for (unsigned int i = 0; i < count; ++i) {
            auto* sprite = gx::GxSprite::createWithTexture(texture);
            parent->addChild(sprite);
            m_sprites.push_back(sprite);
        }
    }

    void update(float) override {
        ++m_frame;
        for (std::size_t i = 0; i < m_sprites.size(); ++i) {
            const auto index = static_cast<unsigned int>(i);
            m_sprites[i]->setPosition(positionOf(index, m_frame));
            m_sprites[i]->setRotation(rotationOf(index, m_frame));
        }
    }

private:
    std::vector<gx::GxSprite*> m_sprites;
    unsigned int m_frame = 0;
};

// The floor: the same quads a sprite turned about its centre gives, in one buffer, one draw for every
// 16,384 of them (what 16-bit indices reach, as in the engine's atlas).
class Floor {
public:
    Floor(unsigned int count, gx::GxTexture2D* texture) : m_quads(count), m_texture(texture) {
        glGenBuffers(2, m_buffers);
        gx::bench::uploadQuadIndices(m_buffers[1], std::min(count, gx::kGxTextureAtlasMaxCapacity));
        m_program = gx::GxShaderCache::sharedShaderCache()->programForKey(gx::kGxShaderPositionTextureColor);
    }

    ~Floor() { glDeleteBuffers(2, m_buffers); }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    void frame() {
        ++m_frame;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        constexpr float half = kSpriteSide / 2.0f;
        const gx::gxColor4B white{255, 255, 255, 255};
        for (std::size_t i = 0; i < m_quads.size(); ++i) {
            const auto index = static_cast<unsigned int>(i);
            const gx::GxPoint p = positionOf(index, m_frame);
            const float radians = rotationOf(index, m_frame) * kRadiansPerDegree;
            const float c = std::cos(radians);
            const float s = -std::sin(radians);
            // The corners of the side x side square around p, turned clockwise.
            auto corner = [&](float x, float y) {
                return gx::gxVertex3F{p.x + c * x - s * y, p.y + s * x + c * y, 0.0f};
            };
            m_quads[i] = {{corner(-half, half), white, {0, 0}},
                          {corner(-half, -half), white, {0, 1}},
                          {corner(half, half), white, {1, 0}},
                          {corner(half, -half), white, {1, 1}}};
        }
        m_program->use();
        m_program->setUniformsForBuiltins();
        // A sprite's blending for its texture.
        gx::gxGLBlendFunc(m_texture->hasPremultipliedAlpha() ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gx::gxGLBindTexture2D(m_texture->getName());
        gx::gxGLBindVAO(0);
        gx::gxGLEnableVertexAttribs(gx::kGxVertexAttribFlagPosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_quads.size() * sizeof(m_quads[0])),
                     m_quads.data(), GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
        const auto count = static_cast<unsigned int>(m_quads.size());
        for (unsigned int first = 0; first < count; first += gx::kGxTextureAtlasMaxCapacity) {
            const unsigned int quads = std::min(count - first, gx::kGxTextureAtlasMaxCapacity);
            pointAttributesAt(first);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        gx::EAGLView::sharedEGLView()->swapBuffers();
        glFinish();
    }

private:
    // The three attributes of the vertex buffer bound, from quad first on.
    static void pointAttributesAt(unsigned int first) {
        const GLsizei stride = sizeof(gx::gxV3F_C4B_T2F);
        const std::size_t start = first * sizeof(gx::gxV3F_C4B_T2F_Quad);
        auto at = [start](std::size_t offset) { return reinterpret_cast<const void*>(start + offset); };
        glVertexAttribPointer(gx::kGxVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(gx::gxV3F_C4B_T2F, vertices)));
        glVertexAttribPointer(gx::kGxVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              at(offsetof(gx::gxV3F_C4B_T2F, colors)));
        glVertexAttribPointer(gx::kGxVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(gx::gxV3F_C4B_T2F, texCoords)));
    }

    std::vector<gx::gxV3F_C4B_T2F_Quad> m_quads;
    gx::GxTexture2D* m_texture;
    gx::GxGLProgram* m_program = nullptr;
    GLuint m_buffers[2] = {0, 0};
    unsigned int m_frame = 0;
};

long pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// One measured frame: its seconds and page faults. Out of line, so that a profiler can collect the
// measured frames alone: valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*timed*'.
template <class F>
[[gnu::noinline]] double timed(F&& frame, long* faults) {
    const long faultsBefore = pageFaults();
    const auto start = std::chrono::steady_clock::now();
    frame();
    const auto end = std::chrono::steady_clock::now();
    *faults += pageFaults() - faultsBefore;
    return std::chrono::duration<double>(end - start).count();
}

// A stage of the scene moving the given counts of batched and standalone sprites, scheduled.
MovingSprites* addStage(Window* window, unsigned int batched, unsigned int standalone) {
    auto* stage = new MovingSprites();
    stage->init();
    if (batched > 0) {
        gx::GxSpriteBatchNode* batch = gx::GxSpriteBatchNode::createWithTexture(window->texture, batched);
        stage->add(batch, batched, window->texture);
        stage->addChild(batch);
    }
    stage->add(stage, standalone, window->texture);
    window->scene->addChild(stage);
    stage->scheduleUpdate();
    stage->release();
    return stage;
}

// Only the stage runs and shows: the other one's sprites neither move nor draw.
void runOnly(MovingSprites* stage, MovingSprites* other) {
    other->setVisible(false);
    other->getScheduler()->pauseTarget(other);
    stage->setVisible(true);
    stage->getScheduler()->resumeTarget(stage);
}

// With batchedFloor, the floor is the engine's own frame of the same sprites under a batch node instead
// of the hand-written loop: what drawing sprites standalone costs over batching them.
void runFrames(benchmark::State& state, unsigned int batched, unsigned int standalone,
               bool batchedFloor = false) {
    Window* window = Window::shared();
    if (!window) {
        state.SkipWithError("no headless GL context");
        return;
    }
    gx::GxDirector* director = gx::GxDirector::sharedDirector();
    MovingSprites* stage = addStage(window, batched, standalone);
    MovingSprites* floorStage = batchedFloor ? addStage(window, batched + standalone, 0) : nullptr;
    Floor floor(batched + standalone, window->texture);

    auto engineFrame = [director] {
        director->mainLoop();
        glFinish();
    };
    auto floorFrame = [&] {
        if (!floorStage) {
            floor.frame();
            return;
        }
        runOnly(floorStage, stage);
        engineFrame();
        runOnly(stage, floorStage);
    };
    if (floorStage) {
        runOnly(stage, floorStage);
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engineFrame();
        floorFrame();
    }

    std::vector<double> engineTimes;
    std::vector<double> floorTimes;
    long engineFaults = 0;
    long floorFaults = 0;
    unsigned int draws = 0;
    for (auto _ : state) {
        const unsigned int drawsBefore = gx::g_uNumberOfDraws;
        const double engineSeconds = timed(engineFrame, &engineFaults);
        draws += gx::g_uNumberOfDraws - drawsBefore;
        floorTimes.push_back(timed(floorFrame, &floorFaults));
        engineTimes.push_back(engineSeconds);
        state.SetIterationTime(engineSeconds);
    }

    const double engineMedian = gx::bench::median(engineTimes);
    const double floorMedian = gx::bench::median(floorTimes);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["to_floor"] = floorMedian > 0.0 ? engineMedian / floorMedian : 0.0;
    state.counters["engine_us"] = engineMedian * 1e6;
    state.counters["floor_us"] = floorMedian * 1e6;
    state.counters["faults_per_frame"] = static_cast<double>(engineFaults) / frames;
    state.counters["floor_faults"] = static_cast<double>(floorFaults) / frames;
    state.counters["draws_per_frame"] = static_cast<double>(draws) / frames;
    window->scene->removeAllChildrenWithCleanup(true);
    director->mainLoop();
}

void BM_FrameBatched(benchmark::State& state) {
    runFrames(state, static_cast<unsigned int>(state.range(0)), 0);
}
BENCHMARK(BM_FrameBatched)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("sprites")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_FrameStandalone(benchmark::State& state) {
    runFrames(state, 0, static_cast<unsigned int>(state.range(0)));
}
BENCHMARK(BM_FrameStandalone)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("sprites")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_FrameStandaloneToBatched(benchmark::State& state) {
    runFrames(state, 0, static_cast<unsigned int>(state.range(0)), true);
}
BENCHMARK(BM_FrameStandaloneToBatched)
    ->Arg(10000)
    ->ArgName("sprites")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_FrameBoth(benchmark::State& state) {
    const auto count = static_cast<unsigned int>(state.range(0));
    runFrames(state, count, count);
}
BENCHMARK(BM_FrameBoth)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("sprites")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
