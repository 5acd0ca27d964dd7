// Cost of scrolling a list screen, without GL: a 1,000-row table (rows 40 points high in a 320 x 480
// view, filled from the top) moved through 300 frames, each frame one content-offset change (which
// recycles the rows that left and asks the data source for those that came in), one visit of the table
// and the autorelease pool's drain, as the director's frame does.
// - BM_TableScroll/points_per_frame:N: the offset moves N points a frame, from the first row towards
//   the last (132 covers the whole list in the 300 frames, a fast fling; 4 is a slow drag).
// per_frame is the time of one frame; cells_created counts the cells the data source had to make over
// the whole run (recycling keeps it at the most rows that meet the view at once), rows_asked the rows
// it was asked for per frame.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/base/GxPoolManager.h"
#include "engine/math/GxMatrixStack.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "extensions/scrollview/GxTableViewDataSource.h"

namespace {

using gx::GxPoint;
using gx::GxSize;
using gx::extension::GxTableView;
using gx::extension::GxTableViewCell;

constexpr unsigned int kRows = 1000;
constexpr int kFrames = 300;
constexpr GxSize kViewSize{320.0f, 480.0f};
constexpr GxSize kRowSize{320.0f, 40.0f};

class Rows : public gx::extension::GxTableViewDataSource {
public:
    GxSize cellSizeForTable(GxTableView*) override { return kRowSize; }
    GxTableViewCell* tableCellAtIndex(GxTableView* table, unsigned int) override {
        ++asked;
        GxTableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = GxTableViewCell::create();
            cell->setContentSize(kRowSize);
            ++created;
        }
        return cell;
    }
    unsigned int numberOfCellsInTableView(GxTableView*) override { return kRows; }

    long created = 0;
    long asked = 0;
};

void BM_TableScroll(benchmark::State& state) {
    const auto step = static_cast<float>(state.range(0));
    gx::gxGLFreeAll();
    gx::GxPoolManager* pool = gx::GxPoolManager::sharedPoolManager();
    Rows rows;
    GxTableView* table = GxTableView::create(&rows, kViewSize);
    table->retain();
    table->setVerticalFillOrder(gx::extension::kGxTableViewFillTopDown);
    table->reloadData();
    const float top = table->getContentOffset().y;
    pool->pop();
    const long askedAtStart = rows.asked;

    for (auto _ : state) {
        state.PauseTiming();
        table->setContentOffset(GxPoint(0.0f, top));
        pool->pop();
        state.ResumeTiming();
        for (int frame = 1; frame <= kFrames; ++frame) {
            table->setContentOffset(GxPoint(0.0f, std::min(0.0f, top + step * static_cast<float>(frame))));
            table->visit();
            pool->pop();
        }
    }
    state.counters["per_frame"] = benchmark::Counter(
        kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["cells_created"] = static_cast<double>(rows.created);
    state.counters["rows_asked"] = benchmark::Counter(
        static_cast<double>(rows.asked - askedAtStart) / kFrames, benchmark::Counter::kAvgIterations);
    table->release();
    pool->pop();
    gx::gxGLFreeAll();
}
BENCHMARK(BM_TableScroll)->Arg(132)->Arg(4)->ArgName("points_per_frame")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
