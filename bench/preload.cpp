// What a page switch's preload costs: the main page with 8 sprite sheets of 1024 x 1024 pixels (64 frames
// of 128 x 128 each, pictures with fine detail, so their PNG files decode like real art), loaded
// synchronously and on the preloader's threads, one after the other in every iteration.
// - sync_ms / async_ms: the wall time from preload to the completion. The threaded load's main thread runs
//   frames as the game's does: a scheduler step, then 1 ms for the rest of the frame.
// - ratio: async_ms / sync_ms.
// - sync_main_ms_per_sheet / async_main_ms_per_sheet: the main thread's CPU time over the load, per sheet
//   (what the threaded load leaves on the main thread: the uploads and the frames' registration).
// The headless GL is Mesa's llvmpipe, so an upload is a copy in memory on the calling thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Classes/shell/ResourceManager.h"
#include "bench/GxBenchContext.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "engine/platform/linux/GxWritableFolder.h"
#include "tests/support/GxSheetFiles.h"
#include "tests/support/GxTempDir.h"

namespace {

constexpr int kSheets = 8;
constexpr int kSheetSide = 1024;
constexpr int kFrameSide = 128;
constexpr auto kRestOfFrame = std::chrono::milliseconds(1);

// Soft gradients with a grain of noise in the low bits of every channel.
std::vector<unsigned char> sheetPixels(int sheet) {
    std::vector<unsigned char> pixels(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
    uint32_t state = 2463534242u + static_cast<uint32_t>(sheet);
    for (int y = 0; y < kSheetSide; ++y) {
        for (int x = 0; x < kSheetSide; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            unsigned char* pixel = &pixels[(static_cast<size_t>(y) * kSheetSide + x) * 4];
            pixel[0] = static_cast<unsigned char>(((x * 255 / kSheetSide) & ~7) | (state & 7));
            pixel[1] = static_cast<unsigned char>(((y * 255 / kSheetSide) & ~7) | ((state >> 3) & 7));
            pixel[2] = static_cast<unsigned char>((((x + y + sheet * 40) % 256) & ~7) | ((state >> 6) & 7));
            pixel[3] = 255;
        }
    }
    return pixels;
}

// The bundle of the benchmark: its marker picture and the main page's sheets.
struct Bundle {
    gx::test::GxTempDir folder;

    bool write() {
        folder.write("bundle/Icon.png", "");
        for (int sheet = 0; sheet < kSheets; ++sheet) {
            std::vector<gx::test::GxSheetFrame> frames;
            for (int y = 0; y < kSheetSide; y += kFrameSide) {
                for (int x = 0; x < kSheetSide; x += kFrameSide) {
                    frames.push_back(
                        {"sheet" + std::to_string(sheet) + "_" + std::to_string(x) + "_" + std::to_string(y),
                         x, y, kFrameSide, kFrameSide});
                }
            }
            const std::string plist =
                folder.path() + "bundle/Main_UI/PVR_Main_UI_" + std::to_string(sheet) + ".plist";
            if (!gx::test::gxWriteSheet(plist, frames, kSheetSide, kSheetSide, sheetPixels(sheet))) {
                return false;
            }
        }
        gx::GxResourceRoot::setPath(folder.path() + "bundle/");
        gx::GxWritableFolder::setPath(folder.path() + "writable/");
        gx::GxFileUtils::purgeFileUtils();
        return true;
    }
};

struct LoadTimes {
    double wallMs = 0.0;
    double mainMs = 0.0;
};

// A fresh preloader, its first load (no common sheets here), then the main page's load.
LoadTimes loadMainPage(bool synchronous) {
    ResourceManager::destroyInstance();
    ResourceManager* resources = ResourceManager::getInstance();
    resources->setSynchronous(true);
    resources->preload(GAME_SCENE_FIRST_LOAD, nullptr, {});

    bool loaded = false;
    const auto start = std::chrono::steady_clock::now();
    const double mainStart = gx::bench::threadCpuSeconds();
    resources->setSynchronous(synchronous);
    resources->preload(GAME_SCENE_MAIN, [&loaded](GAME_SCENE_NAME) { loaded = true; }, {});
    gx::GxScheduler* scheduler = gx::GxDirector::sharedDirector()->getScheduler();
    while (!loaded) {
        scheduler->update(1.0f / 60.0f);
        if (!loaded) {
            std::this_thread::sleep_for(kRestOfFrame);
        }
    }
    LoadTimes times;
    times.mainMs = (gx::bench::threadCpuSeconds() - mainStart) * 1e3;
    times.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return times;
}

void BM_PreloadMainPage(benchmark::State& state) {
    if (!gx::bench::makeBenchContextCurrent(64, false)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Bundle bundle;
    if (!bundle.write()) {
        state.SkipWithError("the sheets could not be written");
        return;
    }
    gx::GxDirector::sharedDirector();
    LoadTimes sync;
    LoadTimes async;
    for (auto _ : state) {
        const LoadTimes s = loadMainPage(true);
        const LoadTimes a = loadMainPage(false);
        sync.wallMs += s.wallMs;
        sync.mainMs += s.mainMs;
        async.wallMs += a.wallMs;
        async.mainMs += a.mainMs;
    }
    ResourceManager::destroyInstance();
    const auto perIteration = [&state](double value) {
        return value / static_cast<double>(state.iterations());
    };
    state.counters["sync_ms"] = perIteration(sync.wallMs);
    state.counters["async_ms"] = perIteration(async.wallMs);
    state.counters["ratio"] = async.wallMs / sync.wallMs;
    state.counters["sync_main_ms_per_sheet"] = perIteration(sync.mainMs) / kSheets;
    state.counters["async_main_ms_per_sheet"] = perIteration(async.mainMs) / kSheets;
}
BENCHMARK(BM_PreloadMainPage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
