// Cost of today's merit ranking as a fast fling runs through it: 100 players (the sample pack's fonts and
// portraits) in the dialog's 735 x 500 table, the offset moved 120 points a frame from the first row to the
// last, each frame building the rows that came in, then the autorelease pool's drain.
// - BM_HeroRow: per_row is the time to build one player's row; the goal is under 4 ms.
// - BM_HeroFling: worst_frame is the slowest frame of the fling, empty_frame the same frame over a table
//   without rows, the cost of the scroll alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "Classes/quests/HeroAchievement.h"
#include "Classes/quests/HeroItemCell.h"
#include "bench/GxBenchSamplePack.h"
#include "engine/base/GxPoolManager.h"
#include "engine/base/GxString.h"
#include "extensions/scrollview/GxTableView.h"

namespace {

constexpr int kPlayers = 100;
constexpr float kPointsPerFrame = 120.0f;

std::string playerRow(int i) {
    return std::to_string(i) + ",玩家" + std::to_string(i) + "," + std::to_string(5000 - i * 37) + "," +
           std::to_string(110001 + i % 3) + "," + std::to_string(i + 1) + "," + std::to_string(20 + i % 40);
}

std::string rankList(int players) {
    std::string text;
    for (int i = 0; i < players; ++i) {
        text += (i ? "#" : "") + playerRow(i);
    }
    return text;
}

bool useSamplePack() {
    return gx::bench::useSamplePack({"FNT", "Uncompressed", "Data"});
}

void BM_HeroRow(benchmark::State& state) {
    if (!useSamplePack()) {
        state.SkipWithError("no GL context");
        return;
    }
    gx::GxPoolManager* pool = gx::GxPoolManager::sharedPoolManager();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HeroItemCell::create(playerRow(i++ % kPlayers)));
        pool->pop();
    }
    state.counters["per_row"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeroRow)->Unit(benchmark::kMillisecond);

// The slowest frame of a fling through the dialog's table, in seconds.
double worstFlingFrame(const std::string& text) {
    gx::GxPoolManager* pool = gx::GxPoolManager::sharedPoolManager();
    auto* dialog =
        static_cast<HeroAchievement*>(HeroAchievement::create(gx::GxString::create(text), -100000));
    if (!dialog) {
        return -1.0;
    }
    dialog->retain();
    pool->pop();
    gx::extension::GxTableView* table = dialog->getTableView();
    const float top = table->getContentOffset().y;
    double worst = 0.0;
    for (float y = top; y <= 0.0f; y += kPointsPerFrame) {
        const auto start = std::chrono::steady_clock::now();
        table->setContentOffset(gx::GxPoint(0.0f, y));
        pool->pop();
        worst =
            std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    dialog->release();
    pool->pop();
    return worst;
}

void BM_HeroFling(benchmark::State& state) {
    if (!useSamplePack()) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::string players = rankList(kPlayers);
    double worst = 0.0;
    double empty = 0.0;
    for (auto _ : state) {
        worst = std::max(worst, worstFlingFrame(players));
        empty = std::max(empty, worstFlingFrame(""));
    }
    state.counters["worst_frame_ms"] = worst * 1000.0;
    state.counters["empty_frame_ms"] = empty * 1000.0;
}
BENCHMARK(BM_HeroFling)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
