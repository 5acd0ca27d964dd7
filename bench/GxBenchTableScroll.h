#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <optional>

#include "engine/base/GxPoolManager.h"
#include "engine/gl/GxRenderer.h"
#include "extensions/scrollview/GxTableView.h"
#include "tests/support/GxAllocationCounter.h"

namespace gx::bench {

// A vertical table flung as the player flings it: from its first row to its last over `frames` frames
// and back, one content offset change, one visit and one draw a frame, the autorelease pool drained after
// each. Twice before the measure, so that every cell has shown every row and every label a text as long as
// it will show. Sets per_frame, rows_on_table (the most rows the table held at once) and, where the
// sanitizers' hooks count them, allocs_per_frame (the heap allocations of a frame, without the GL
// driver's own).
inline void measureVerticalScroll(benchmark::State& state, gx::extension::GxTableView* table, int frames) {
    const float top = table->getContentOffset().y;
    const float step = -top / static_cast<float>(frames);
    gx::GxPoolManager* pool = gx::GxPoolManager::sharedPoolManager();
    pool->pop();
    unsigned int most = 0;
    auto downAndUp = [&] {
        for (int frame = 1; frame <= 2 * frames; ++frame) {
            const int fromTop = frame <= frames ? frame : 2 * frames - frame;
            table->setContentOffset(
                gx::GxPoint(0.0f, std::min(0.0f, top + step * static_cast<float>(fromTop))));
            table->visit();
            gx::GxRenderer::sharedRenderer()->flush();
            most = std::max(most, table->getContainer()->getChildrenCount());
            pool->pop();
        }
    };
    downAndUp();
    downAndUp();
    std::optional<gx::test::GxAllocationCounter> allocations;
    if (gx::test::GxAllocationCounter::isAvailable()) {
        allocations.emplace();
    }
    for (auto _ : state) {
        downAndUp();
    }
    // Read before the counters are named: naming one allocates.
    const size_t allocated = allocations ? allocations->count() : 0;
    if (allocations) {
        allocations.reset();
        state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocated) / (2 * frames),
                                                                benchmark::Counter::kAvgIterations);
    }
    state.counters["per_frame"] = benchmark::Counter(
        2 * frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["rows_on_table"] = static_cast<double>(most);
}

}  // namespace gx::bench
