// Cost of registering N targeted delegates (1,000 to 100,000) with the touch dispatcher, as a screen of N
// touchable cells does when it opens: all of one priority, and spread over eight interleaved ones.
// per_entry is the time of one registration; it should stay flat as N grows.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/input/GxTouchDelegate.h"
#include "engine/input/GxTouchDispatcher.h"

namespace {

using gx::GxTouchDispatcher;

class Cell : public gx::GxObject, public gx::GxTargetedTouchDelegate {
public:
    bool touchBegan(gx::GxTouch*, gx::GxEvent*) override { return false; }
    void touchMoved(gx::GxTouch*, gx::GxEvent*) override {}
    void touchEnded(gx::GxTouch*, gx::GxEvent*) override {}
    void touchCancelled(gx::GxTouch*, gx::GxEvent*) override {}
};

// priorities 1: every cell at priority 0; otherwise 0 to priorities - 1 in turn.
void registerCells(benchmark::State& state, int priorities) {
    const auto count = static_cast<int>(state.range(0));
    std::vector<Cell*> cells;
    for (int i = 0; i < count; ++i) {
        cells.push_back(new Cell);
    }
    for (auto _ : state) {
        auto* dispatcher = new GxTouchDispatcher;
        dispatcher->init();
        for (int i = 0; i < count; ++i) {
            dispatcher->addTargetedDelegate(cells[static_cast<size_t>(i)], i % priorities, true);
        }
        state.PauseTiming();
        dispatcher->release();
        state.ResumeTiming();
    }
    state.counters["per_entry"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    for (Cell* cell : cells) {
        cell->release();
    }
}

void BM_TouchRegisterOnePriority(benchmark::State& state) {
    registerCells(state, 1);
}
BENCHMARK(BM_TouchRegisterOnePriority)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_TouchRegisterEightPriorities(benchmark::State& state) {
    registerCells(state, 8);
}
BENCHMARK(BM_TouchRegisterEightPriorities)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
