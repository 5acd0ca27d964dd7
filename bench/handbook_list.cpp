// Cost of the generals' handbook list being rebuilt, as it is on the main thread each time the handbook
// opens and whenever a training page closes over it: 300 owned generals and 100 kinds of fragments (half
// of them enough to summon), the rows computed from the bag and the table reloaded, which makes a cell
// (card, portrait, labels and bars) only for the columns in sight. per_call is the time of one rebuild
// and reload; the goal is under 16 ms, one frame.
// BM_HandbookScroll is the list scrolling a column a frame, out to the end and back, over the columns it
// made once: the offset moved, the list (entered, so its cells take touches) visited and drawn, the
// autorelease pool drained. per_frame is the time of a frame; allocs_per_frame the heap allocations of a
// frame once every general has been in sight (the goal is 0), counted as the tests count them: through
// the sanitizers' hooks, so only in the test build, and without the GL driver's own; draws_per_frame the
// GL draw calls of a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/cards/CLayerGeneralHandbookListSel.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/GeneralStateStore.h"
#include "bench/GxBenchSamplePack.h"
#include "bench/GxBenchTempDir.h"
#include "engine/GxDirector.h"
#include "engine/base/GxPoolManager.h"
#include "engine/files/GxFileUtils.h"
#include "engine/gl/GxRenderer.h"
#include "tests/support/GxAllocationCounter.h"

namespace {

constexpr int kOwned = 300;
constexpr int kFragmentKinds = 100;
constexpr int kFirstGeneral = 110001;
constexpr int kFirstFragment = 310001;
constexpr int kFragmentsNeeded = 30;
// 790 points of view over 170-point columns: five whole columns and a part.
constexpr size_t kMostCellsInSight = 6;

// The generated tables in a folder of the program's own, searched before the sample pack; removed at exit.
class Handbook {
public:
    Handbook() {
        std::ofstream items(m_folder.path() / "t_iteminfo.xml", std::ios::binary);
        std::ofstream generals(m_folder.path() / "t_general.xml", std::ios::binary);
        items << "<root>\n";
        generals << "<root>\n";
        for (int i = 0; i < kOwned + kFragmentKinds; ++i) {
            const std::string id = std::to_string(kFirstGeneral + i);
            const std::string fragment = std::to_string(kFirstFragment + i);
            items << "<item itemID=\"" << id << "\" itemName=\"武将" << id
                  << "\" itemType=\"11\" image=\"general_" << id << "\" Rarity=\"" << 1 + i % 5 << "\"/>\n";
            items << "<item itemID=\"" << fragment << "\" itemType=\"18\" ItemValue=\"" << id << "\"/>\n";
            generals << "<general general_id=\"" << id << "\" general_name=\"武将" << id
                     << "\" hp=\"900\" atk=\"100\" def=\"80\" type2=\"" << 11 + i % 4 << "\" type3=\""
                     << 21 + i % 4 << "\" Rarity=\"" << 1 + i % 5 << "\" fragsNeedToSummon=\""
                     << kFragmentsNeeded << "\" frag=\"" << fragment
                     << "\" TroopList=\"120001\" Equip=\"200001,200002,200003\"/>\n";
        }
        items << "</root>\n";
        generals << "</root>\n";
        items.close();
        generals.close();
        gx::GxFileUtils::sharedFileUtils()->setSearchPaths(
            {m_folder.path().string() + "/", "Uncompressed", "Data"});
        destroyAllConfigSingletons();

        std::string bag;
        for (int i = 0; i < kOwned; ++i) {
            bag += std::to_string(kFirstGeneral + i) + ",1#" + std::to_string(kFirstFragment + i) + "," +
                   std::to_string(i % 50) + "#";
        }
        for (int i = kOwned; i < kOwned + kFragmentKinds; ++i) {
            const int held = i % 2 == 0 ? kFragmentsNeeded : kFragmentsNeeded / 3;
            bag += std::to_string(kFirstFragment + i) + "," + std::to_string(held) + "#";
        }
        bag += "200002,1";
        GeneralStateStore::getInstance()->initFromItems(bag);
        BagManager::getInstance()->init(bag);
        for (int i = 0; i < kOwned; ++i) {
            GeneralInfoManager::getInstance()->refresh(kFirstGeneral + i,
                                                       GeneralInfoManager::kReasonGeneralObtained);
        }
    }
    ~Handbook() { destroyAllConfigSingletons(); }

private:
    gx::bench::GxBenchTempDir m_folder;
};

// The list over the handbook's generals, retained; null (the benchmark skipped) without a GL context.
CLayerGeneralHandbookListSel* openList(benchmark::State& state) {
    if (!gx::bench::useSamplePack({"Uncompressed", "Data"})) {
        state.SkipWithError("no GL context");
        return nullptr;
    }
    static Handbook handbook;
    CLayerGeneralHandbookListSel* list = CLayerGeneralHandbookListSel::create(-100000);
    list->retain();
    return list;
}

void BM_HandbookRebuild(benchmark::State& state) {
    CLayerGeneralHandbookListSel* list = openList(state);
    if (!list) {
        return;
    }
    gx::GxPoolManager* pool = gx::GxPoolManager::sharedPoolManager();
    pool->pop();
    for (auto _ : state) {
        list->rebuildRows();
        list->getTableView()->reloadData();
        pool->pop();
    }
    if (list->getGeneralIds().size() != kOwned + kFragmentKinds) {
        state.SkipWithError("not every general listed");
    }
    size_t cells = 0;
    for (unsigned int row = 0; row < list->getGeneralIds().size(); ++row) {
        cells += list->getCell(row) != nullptr ? 1 : 0;
    }
    if (cells == 0 || cells > kMostCellsInSight) {
        state.SkipWithError("cells made beyond the columns in sight");
    }
    state.counters["cells"] = static_cast<double>(cells);
    list->release();
    pool->pop();
    state.counters["per_call"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HandbookRebuild)->Unit(benchmark::kMillisecond);

void BM_HandbookScroll(benchmark::State& state) {
    CLayerGeneralHandbookListSel* list = openList(state);
    if (!list) {
        return;
    }
    gx::GxPoolManager* pool = gx::GxPoolManager::sharedPoolManager();
    list->onEnter();
    gx::extension::GxTableView* table = list->getTableView();
    const float end = table->getViewSize().width - table->getContentSize().width;
    float x = 0.0f;
    float step = -CLayerGeneralHandbookListSel::kCellWidth;
    auto frame = [&] {
        x += step;
        if (x < end || x > 0.0f) {
            step = -step;
            x = std::clamp(x, end, 0.0f);
        }
        table->setContentOffset(gx::GxPoint(x, 0.0f));
        list->visit();
        gx::GxRenderer::sharedRenderer()->flush();
        pool->pop();
    };
    // Out to the end and back: every column has shown every general it will show again.
    const int across = static_cast<int>(-end / CLayerGeneralHandbookListSel::kCellWidth) + 2;
    for (int i = 0; i < 2 * across; ++i) {
        frame();
    }
    std::optional<gx::test::GxAllocationCounter> allocations;
    if (gx::test::GxAllocationCounter::isAvailable()) {
        allocations.emplace();
    }
    const unsigned int drawsBefore = gx::g_uNumberOfDraws;
    for (auto _ : state) {
        frame();
    }
    // Read before the counters are named: naming one allocates.
    const size_t allocated = allocations ? allocations->count() : 0;
    allocations.reset();
    state.counters["draws_per_frame"] = benchmark::Counter(
        static_cast<double>(gx::g_uNumberOfDraws - drawsBefore), benchmark::Counter::kAvgIterations);
    state.counters["per_frame"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (gx::test::GxAllocationCounter::isAvailable()) {
        state.counters["allocs_per_frame"] =
            benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    }
    list->onExit();
    list->release();
    pool->pop();
}
BENCHMARK(BM_HandbookScroll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
