// Cost of one scheduler step with a busy scene: 1,000 targets with a per-frame update spread over the
// three priority lists and 1,000 targets with one timer each, firing every step. The counter per_entry
// is the step time divided by the 2,000 entries.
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

}  // namespace

BENCHMARK_MAIN();
