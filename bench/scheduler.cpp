// Cost of one scheduler step with a busy scene: 1,000 targets with a per-frame update spread over the
// three priority lists and 1,000 targets with one timer each, firing every step. The counter per_entry
// is the step time divided by the 2,000 entries.
//
// Cost of registering N targets (1,000 to 100,000) for per-frame updates with non-zero priorities: all
// of one priority, and spread over eight interleaved ones; beside them priority 0, which only appends, as
// the floor the update table's own bookkeeping sets. per_entry is the time of one registration.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/GxScheduler.h"
#include "engine/base/GxSelectors.h"

namespace {

using gx::GxObject;
using gx::GxScheduler;

constexpr int kUpdateTargets = 1000;
constexpr int kTimerTargets = 1000;

class Ticker : public GxObject {
public:
    void update(float dt) override { m_total += dt; }
    void tick(float dt) { m_total += dt; }
    float total() const { return m_total; }

private:
    float m_total = 0.0f;
};

void BM_SchedulerStep(benchmark::State& state) {
    auto* scheduler = new GxScheduler;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < kUpdateTargets; ++i) {
        tickers.push_back(new Ticker);
        scheduler->scheduleUpdateForTarget(tickers.back(), i % 3 - 1, false);
    }
    for (int i = 0; i < kTimerTargets; ++i) {
        tickers.push_back(new Ticker);
        scheduler->scheduleSelector(gx::gxSelector(&Ticker::tick), tickers.back(), 0.0f, false);
    }
    scheduler->update(1.0f / 60.0f);

    for (auto _ : state) {
        scheduler->update(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(tickers.front()->total());
    // Seconds per entry and step; printed with an SI prefix (5.8n = 5.8 ns).
    state.counters["per_entry"] =
        benchmark::Counter(kUpdateTargets + kTimerTargets,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

    scheduler->release();
    for (Ticker* ticker : tickers) {
        ticker->release();
    }
}
BENCHMARK(BM_SchedulerStep);

// priorities 0: every target at priority 0; otherwise 1 to priorities in turn.
void registerTargets(benchmark::State& state, int priorities) {
    const auto count = static_cast<int>(state.range(0));
    std::vector<Ticker*> tickers;
    for (int i = 0; i < count; ++i) {
        tickers.push_back(new Ticker);
    }
    for (auto _ : state) {
        auto* scheduler = new GxScheduler;
        for (int i = 0; i < count; ++i) {
            scheduler->scheduleUpdateForTarget(tickers[i], priorities == 0 ? 0 : 1 + i % priorities, false);
        }
        state.PauseTiming();
        scheduler->release();
        state.ResumeTiming();
    }
    state.counters["per_entry"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    for (Ticker* ticker : tickers) {
        ticker->release();
    }
}

void BM_SchedulerRegisterPriorityZero(benchmark::State& state) {
    registerTargets(state, 0);
}
BENCHMARK(BM_SchedulerRegisterPriorityZero)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

void BM_SchedulerRegisterOnePriority(benchmark::State& state) {
    registerTargets(state, 1);
}
BENCHMARK(BM_SchedulerRegisterOnePriority)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_SchedulerRegisterEightPriorities(benchmark::State& state) {
    registerTargets(state, 8);
}
BENCHMARK(BM_SchedulerRegisterEightPriorities)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
