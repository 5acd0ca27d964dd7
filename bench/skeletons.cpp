// What animated skeletons cost the main thread per frame on the headless GL (Mesa llvmpipe): 30 skeleton
// nodes of one figure (40 bones and slots: 30 regions, 5 meshes and 5 skinned meshes of 16 vertices, 2
// additive slots), each playing a looping animation that keys every bone's rotation, some bones'
// position and scale, slot colours, attachment switches, mesh deformations and events.
// - BM_SkeletonsFrame: per frame, every node's update (clock, animation state, pose, world transforms)
//   and the visit that draws them all.
// - BM_SkeletonsUpdate and BM_SkeletonsDraw: the two halves alone.
// - BM_SkeletonsDrawUnfilled: the draw with every fragment scissored away, so what remains is the
//   engine's work and the driver's per-draw and vertex work: llvmpipe fills pixels on the CPU, and that
//   fill is most of BM_SkeletonsDraw.
// The counters: per_skeleton, the CPU time of a frame over the skeleton count; draws_per_frame, the GL
// draw calls of a frame. glFinish ends every drawn frame, so the driver's work on the calling thread
// counts as well.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/GxBenchContext.h"
#include "engine/GxDirector.h"
#include "engine/base/GxTypes.h"
#include "engine/gl/GxRenderer.h"
#include "engine/nodes/GxNode.h"
#include "engine/textures/GxTexture2D.h"
#include "extensions/spine/SkeletonAnimation.h"
#include "extensions/spine/spAtlas.h"
#include "extensions/spine/spSkeletonData.h"
#include "extensions/spine/spSkeletonJson.h"

namespace {

constexpr int kSide = 256;
constexpr int kSkeletons = 30;
constexpr int kBones = 40;
constexpr float kFrame = 1.0f / 60;

bool isMesh(int slot) {
    return slot % 8 == 3;
}
bool isSkinnedMesh(int slot) {
    return slot % 8 == 7;
}

// One page of eight 64 x 64 pictures, p0 to p7.
std::string figureAtlas() {
    std::ostringstream atlas;
    atlas << "\nfigure.png\nsize: 256,256\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (int i = 0; i < 8; ++i) {
        atlas << "p" << i << "\n  xy: " << i % 4 * 64 << ", " << i / 4 * 64 << "\n  size: 64, 64\n";
    }
    return atlas.str();
}

// A 4 x 4 grid of vertices over 24 x 24 points: its uvs and triangles.
void meshGrid(std::ostringstream& json) {
    json << "\"uvs\": [";
    for (int v = 0; v < 16; ++v) {
        json << (v ? ", " : "") << v % 4 / 3.0f << ", " << v / 4 / 3.0f;
    }
    json << "], \"triangles\": [";
    for (int cell = 0; cell < 9; ++cell) {
        const int v = cell / 3 * 4 + cell % 3;
        json << (cell ? ", " : "") << v << ", " << v + 1 << ", " << v + 4 << ", " << v + 1 << ", " << v + 5
             << ", " << v + 4;
    }
    json << "]";
}

std::string attachmentOf(int slot) {
    std::ostringstream json;
    const std::string path = "\"path\": \"p" + std::to_string(slot % 8) + "\"";
    if (isMesh(slot)) {
        json << "{ \"type\": \"mesh\", " << path << ", ";
        meshGrid(json);
        json << ", \"vertices\": [";
        for (int v = 0; v < 16; ++v) {
            json << (v ? ", " : "") << v % 4 * 8 - 12 << ", " << v / 4 * 8 - 12;
        }
        json << "] }";
    } else if (isSkinnedMesh(slot)) {
        // Every vertex follows the slot's bone and its parent.
        const int parent = (slot - 1) / 2;
        json << "{ \"type\": \"skinnedmesh\", " << path << ", ";
        meshGrid(json);
        json << ", \"vertices\": [";
        for (int v = 0; v < 16; ++v) {
            const int x = v % 4 * 8 - 12;
            const int y = v / 4 * 8 - 12;
            json << (v ? ", " : "") << "2, " << slot << ", " << x << ", " << y << ", 0.75, " << parent << ", "
                 << x + 12 << ", " << y << ", 0.25";
        }
        json << "] }";
    } else {
        json << "{ " << path << ", \"x\": 4, \"rotation\": " << slot * 7 % 30
             << ", \"width\": 24, \"height\": 24 }";
    }
    return json.str();
}

std::string figureSkeleton() {
    std::ostringstream json;
    json << "{ \"bones\": [ { \"name\": \"b0\" }";
    for (int i = 1; i < kBones; ++i) {
        json << ", { \"name\": \"b" << i << "\", \"parent\": \"b" << (i - 1) / 2
             << "\", \"x\": 12, \"y\": 4, \"rotation\": " << i * 37 % 90 - 45 << ", \"length\": 10 }";
    }
    json << " ], \"slots\": [";
    for (int i = 0; i < kBones; ++i) {
        json << (i ? ", " : "") << "{ \"name\": \"s" << i << "\", \"bone\": \"b" << i
             << "\", \"attachment\": \"a\"" << (i == 12 || i == 30 ? ", \"additive\": true" : "") << " }";
    }
    json << " ], \"skins\": { \"default\": {";
    for (int i = 0; i < kBones; ++i) {
        json << (i ? ", " : "") << "\"s" << i << "\": { \"a\": " << attachmentOf(i);
        if (i == 5 || i == 20) {
            json << ", \"b\": " << attachmentOf(i + 1);
        }
        json << " }";
    }
    json << " } }, \"events\": { \"step\": {} }, \"animations\": { \"daiji\": { \"bones\": {";
    for (int i = 0; i < kBones; ++i) {
        json << (i ? ", " : "") << "\"b" << i
             << "\": { \"rotate\": [ { \"time\": 0, \"angle\": 0 }, { \"time\": 0.5, "
             << "\"angle\": " << 5 + i % 20
             << ", \"curve\": [ 0.25, 0, 0.75, 1 ] }, { \"time\": 1, \"angle\": 0 } ]";
        if (i % 4 == 0) {
            json << ", \"translate\": [ { \"time\": 0 }, { \"time\": 0.5, \"x\": 2, \"y\": 3 }, { \"time\": "
                    "1 } ]";
        }
        if (i % 5 == 0) {
            json << ", \"scale\": [ { \"time\": 0 }, { \"time\": 0.5, \"x\": 1.1, \"y\": 0.9 }, { \"time\": "
                    "1 } ]";
        }
        json << " }";
    }
    json << " }, \"slots\": {";
    for (int i : {1, 9, 17, 25}) {
        json << (i == 1 ? "" : ", ") << "\"s" << i
             << "\": { \"color\": [ { \"time\": 0, \"color\": \"ffffffff\" }, "
             << "{ \"time\": 0.5, \"color\": \"ffffff80\" }, { \"time\": 1, \"color\": \"ffffffff\" } ] }";
    }
    for (int i : {5, 20}) {
        json << ", \"s" << i << "\": { \"attachment\": [ { \"time\": 0, \"name\": \"a\" }, "
             << "{ \"time\": 0.5, \"name\": \"b\" } ] }";
    }
    json << " }, \"ffd\": { \"default\": {";
    for (int i : {3, 19}) {
        json << (i == 3 ? "" : ", ") << "\"s" << i
             << "\": { \"a\": [ { \"time\": 0 }, { \"time\": 0.5, \"vertices\": [";
        for (int f = 0; f < 32; ++f) {
            json << (f ? ", " : "") << f % 5 - 2;
        }
        json << "] }, { \"time\": 1 } ] }";
    }
    json << " } }, \"events\": [ { \"time\": 0.25, \"name\": \"step\" }, { \"time\": 0.75, \"name\": "
            "\"step\" } ]"
         << " } } }";
    return json.str();
}

// The figure's atlas (with a real texture) and data, and kSkeletons nodes playing it under one root.
struct Figures {
    std::map<std::string, std::string> files;
    std::unique_ptr<spine::spAtlas> atlas;
    std::unique_ptr<spine::spSkeletonData> data;
    gx::GxNode* root = nullptr;
    std::vector<spine::SkeletonAnimation*> nodes;

    bool make() {
        if (!gx::bench::makeBenchContextCurrent(kSide, true)) {
            return false;
        }
        files["figure.atlas"] = figureAtlas();
        spine::spHooks hooks;
        hooks.readFile = [this](const char* path, unsigned long* length) {
            const std::string& text = files[path];
            auto* bytes = new unsigned char[text.size() + 1];
            std::memcpy(bytes, text.c_str(), text.size() + 1);
            *length = text.size();
            return bytes;
        };
        hooks.createTexture = [](spine::spAtlasPage* page, const char*, int) {
            const std::vector<gx::gxColor4B> texels(kSide * kSide, gx::gxColor4B{120, 90, 60, 200});
            auto* texture = new gx::GxTexture2D();
            texture->initWithData(texels.data(), gx::kGxTexture2DPixelFormatRGBA8888, kSide, kSide,
                                  gx::GxSize(kSide, kSide));
            page->rendererObject = texture;
            page->width = page->height = kSide;
        };
        hooks.disposeTexture = [](spine::spAtlasPage* page) { page->rendererObject->release(); };
        atlas = spine::spAtlas::create(files["figure.atlas"], "", 0, hooks);
        if (!atlas) {
            return false;
        }
        spine::spSkeletonJson json(*atlas);
        data = json.readSkeletonData(figureSkeleton());
        if (!data) {
            return false;
        }
        root = new gx::GxNode();
        for (int i = 0; i < kSkeletons; ++i) {
            spine::SkeletonAnimation* node = spine::SkeletonAnimation::createWithData(*data);
            node->setPosition(static_cast<float>(40 + i % 6 * 36), static_cast<float>(40 + i / 6 * 40));
            node->setScale(0.5f);
            node->setAnimation(1, "daiji", true);
            // Start them at different points of the loop.
            node->update(static_cast<float>(i) / kSkeletons);
            root->addChild(node);
            nodes.push_back(node);
        }
        return true;
    }

    void update() {
        for (spine::SkeletonAnimation* node : nodes) {
            node->update(kFrame);
        }
    }

    // The draw calls made.
    unsigned int draw() {
        const unsigned int before = gx::g_uNumberOfDraws;
        root->visit();
        gx::gxGLFlushPendingDraws();
        glFinish();
        return gx::g_uNumberOfDraws - before;
    }

    ~Figures() {
        gx::gxReleaseNull(root);
        nodes.clear();
    }
};

// Runs frame, which answers the draw calls it made, as every iteration over fresh figures, drawn once
// first so the driver's first-draw work stays out.
template <typename Frame>
void runFigures(benchmark::State& state, Frame frame) {
    Figures figures;
    if (!figures.make()) {
        state.SkipWithError("no headless GL context or no figure");
        return;
    }
    figures.draw();
    unsigned int draws = 0;
    for (auto _ : state) {
        draws += frame(figures);
    }
    state.counters["per_skeleton"] = benchmark::Counter(
        kSkeletons, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["draws_per_frame"] = static_cast<double>(draws) / static_cast<double>(state.iterations());
}

void BM_SkeletonsFrame(benchmark::State& state) {
    runFigures(state, [](Figures& figures) {
        figures.update();
        return figures.draw();
    });
}
BENCHMARK(BM_SkeletonsFrame)->Unit(benchmark::kMicrosecond);

void BM_SkeletonsUpdate(benchmark::State& state) {
    runFigures(state, [](Figures& figures) {
        figures.update();
        return 0u;
    });
}
BENCHMARK(BM_SkeletonsUpdate)->Unit(benchmark::kMicrosecond);

void BM_SkeletonsDraw(benchmark::State& state) {
    runFigures(state, [](Figures& figures) { return figures.draw(); });
}
BENCHMARK(BM_SkeletonsDraw)->Unit(benchmark::kMicrosecond);

void BM_SkeletonsDrawUnfilled(benchmark::State& state) {
    runFigures(state, [](Figures& figures) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 0, 0);
        return figures.draw();
    });
    glDisable(GL_SCISSOR_TEST);
}
BENCHMARK(BM_SkeletonsDrawUnfilled)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
