// What the game's skeleton sprites cost on the main thread, over a generated common skeleton of the size
// a battle's holds (80 bones and slots, 120 effect animations keying every bone, one 1024 x 1024 page of
// fine-grained pixels, so the PNG decodes like real art):
// - BM_SpritesOfOneCachedSkeleton: 30 sprites made from the cached skeleton and let go, per iteration;
//   per_sprite is the time of one. The skeleton's files are deleted after the cache has read them,
//   so a sprite that read a file would fail the benchmark.
// - BM_CommonSkeletonPreload: the common skeleton read synchronously on the main thread, and on a worker
//   thread whose page texture the main thread makes, running frames as the game's does (a scheduler
//   step, then 1 ms for the rest of the frame); sync_main_ms and threaded_main_ms are the main thread's
//   CPU time, ratio the second over the first. What the threaded preload leaves on the main thread is
//   mostly the page's upload, which GL wants there.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Classes/shell/SkeletonRefCache.h"
#include "Classes/ui/SKAnimationSprite.h"
#include "bench/GxBenchContext.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxPoolManager.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxPngWriter.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "engine/textures/GxTextureCache.h"
#include "tests/support/GxTempDir.h"

namespace {

constexpr int kBones = 80;
constexpr int kAnimations = 120;
constexpr int kPageSide = 1024;
constexpr int kSprites = 30;
constexpr auto kRestOfFrame = std::chrono::milliseconds(1);

std::string commonAtlas() {
    std::ostringstream atlas;
    atlas << "\nskeleton.png\nsize: " << kPageSide << "," << kPageSide
          << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (int i = 0; i < kBones; ++i) {
        atlas << "p" << i << "\n  xy: " << i % 8 * 128 << ", " << i / 8 * 96 << "\n  size: 120, 90\n";
    }
    return atlas.str();
}

std::string commonSkeleton() {
    std::ostringstream json;
    json << "{\"skeleton\": {\"spine\": \"2.1.27\"}, \"bones\": [{\"name\": \"root\"}";
    for (int i = 0; i < kBones; ++i) {
        json << ", {\"name\": \"b" << i << "\", \"parent\": \""
             << (i == 0 ? "root" : "b" + std::to_string(i - 1)) << "\", \"x\": 4, \"rotation\": 3}";
    }
    json << "], \"slots\": [";
    for (int i = 0; i < kBones; ++i) {
        json << (i ? ", " : "") << "{\"name\": \"s" << i << "\", \"bone\": \"b" << i
             << "\", \"attachment\": \"p" << i << "\"}";
    }
    json << "], \"skins\": {\"default\": {";
    for (int i = 0; i < kBones; ++i) {
        json << (i ? ", " : "") << "\"s" << i << "\": {\"p" << i << "\": {\"width\": 120, \"height\": 90}}";
    }
    json << "}}, \"animations\": {";
    for (int a = 0; a < kAnimations; ++a) {
        json << (a ? ", " : "") << "\"effect_" << a << "\": {\"bones\": {";
        for (int i = 0; i < kBones; ++i) {
            json << (i ? ", " : "") << "\"b" << i
                 << "\": {\"rotate\": [{\"time\": 0, \"angle\": 0}, {\"time\": 0.5, "
                 << "\"angle\": " << (a + i) % 90
                 << ", \"curve\": [0.25, 0, 0.75, 1]}, {\"time\": 1, \"angle\": 0}]}";
        }
        json << "}}";
    }
    json << "}}";
    return json.str();
}

// Soft gradients with a grain of noise in the low bits.
std::vector<std::uint8_t> pagePixels() {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(kPageSide) * kPageSide * 4);
    uint32_t state = 2463534242u;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const size_t pixel = i / 4;
        pixels[i] = static_cast<std::uint8_t>(((pixel % kPageSide) / 4 & ~7) | (state & 7));
        pixels[i + 1] = static_cast<std::uint8_t>(((pixel / kPageSide) / 4 & ~7) | ((state >> 3) & 7));
        pixels[i + 2] = static_cast<std::uint8_t>((state >> 6) & 0xFF);
        pixels[i + 3] = 255;
    }
    return pixels;
}

// The bundle of the benchmark: the common skeleton and its atlas.
struct Bundle {
    gx::test::GxTempDir folder;

    bool write() {
        folder.write("Skeleton/common.json", commonSkeleton());
        folder.write("SkeletonAtlas/common/skeleton.atlas", commonAtlas());
        const std::vector<std::uint8_t> pixels = pagePixels();
        if (!gx::writePng(folder.path() + "SkeletonAtlas/common/skeleton.png", kPageSide, kPageSide,
                          pixels.data(), false)) {
            return false;
        }
        gx::GxResourceRoot::setPath(folder.path());
        gx::GxFileUtils::purgeFileUtils();
        return true;
    }
};

// A fresh cache and texture cache, so every load reads and decodes everything again.
void forgetSkeletons() {
    SkeletonRefCache::destroyInstance();
    // Textures handed out autoreleased stay cached until the pool lets go of them.
    gx::GxPoolManager::sharedPoolManager()->pop();
    gx::GxTextureCache::sharedTextureCache()->removeUnusedTextures();
}

// The GL context and the bundle, or the benchmark skipped with the reason.
bool setUp(benchmark::State& state, Bundle& bundle) {
    if (!gx::bench::makeBenchContextCurrent(64, false)) {
        state.SkipWithError("no headless GL context");
        return false;
    }
    if (!bundle.write()) {
        state.SkipWithError("the skeleton could not be written");
        return false;
    }
    gx::GxDirector::sharedDirector();
    return true;
}

void BM_SpritesOfOneCachedSkeleton(benchmark::State& state) {
    Bundle bundle;
    if (!setUp(state, bundle)) {
        return;
    }
    forgetSkeletons();
    SkeletonRefCache::getInstance()->preloadCommon(false);
    std::filesystem::remove_all(bundle.folder.path() + "Skeleton");
    std::filesystem::remove_all(bundle.folder.path() + "SkeletonAtlas");
    std::vector<SKAnimationSprite*> sprites;
    sprites.reserve(kSprites);
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i) {
            SKAnimationSprite* sprite = SKAnimationSprite::create("common", "common");
            if (!sprite || !sprite->playAnimation("effect_" + std::to_string(i), false)) {
                state.SkipWithError("a sprite needed its files");
                return;
            }
            sprite->retain();
            sprites.push_back(sprite);
        }
        gx::GxPoolManager::sharedPoolManager()->pop();
        for (SKAnimationSprite* sprite : sprites) {
            sprite->release();
        }
        sprites.clear();
    }
    state.counters["per_sprite"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSprites,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
    forgetSkeletons();
}
BENCHMARK(BM_SpritesOfOneCachedSkeleton)->Unit(benchmark::kMicrosecond);

void BM_CommonSkeletonPreload(benchmark::State& state) {
    Bundle bundle;
    if (!setUp(state, bundle)) {
        return;
    }
    gx::GxScheduler* scheduler = gx::GxDirector::sharedDirector()->getScheduler();
    double syncMs = 0.0;
    double threadedMs = 0.0;
    for (auto _ : state) {
        forgetSkeletons();
        double start = gx::bench::threadCpuSeconds();
        SkeletonRefCache::getInstance()->preloadCommon(false);
        syncMs += (gx::bench::threadCpuSeconds() - start) * 1e3;

        forgetSkeletons();
        std::atomic<bool> done{false};
        start = gx::bench::threadCpuSeconds();
        std::thread worker([&done] {
            SkeletonRefCache::getInstance()->preloadCommon(true);
            done = true;
        });
        while (!done) {
            scheduler->update(1.0f / 60.0f);
            if (!done) {
                std::this_thread::sleep_for(kRestOfFrame);
            }
        }
        worker.join();
        threadedMs += (gx::bench::threadCpuSeconds() - start) * 1e3;
    }
    forgetSkeletons();
    const double iterations = static_cast<double>(state.iterations());
    state.counters["sync_main_ms"] = syncMs / iterations;
    state.counters["threaded_main_ms"] = threadedMs / iterations;
    state.counters["ratio"] = threadedMs / syncMs;
}
BENCHMARK(BM_CommonSkeletonPreload)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
