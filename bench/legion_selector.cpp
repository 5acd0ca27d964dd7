// Cost of the general selector reading the bag again, as a filter choice or a change of the generals makes
// it do on the main thread: 300 owned generals (every troop type and suit, ties in every order) split by
// the position's condition, filtered by troop type, sorted by rarity and shown in a new strip (the strip's
// cards are made when it comes on screen, which this window never does). per_call is the time of one
// refresh; the goal is under 16 ms, one frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/battle/CLayerGeneralSelector.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/GeneralStateStore.h"
#include "bench/GxBenchContext.h"
#include "bench/GxBenchTempDir.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxPoolManager.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxResourceRoot.h"

namespace {

constexpr int kGenerals = 300;
constexpr int kFirstId = 110001;

// The generated tables in a folder of the program's own, made the resource root; removed at exit.
class Generals {
public:
    Generals() {
        std::ofstream items(m_folder.path() / "t_iteminfo.xml", std::ios::binary);
        std::ofstream generals(m_folder.path() / "t_general.xml", std::ios::binary);
        items << "<root>\n";
        generals << "<root>\n";
        for (int i = 0; i < kGenerals; ++i) {
            const std::string id = std::to_string(kFirstId + i);
            items << "<item itemID=\"" << id << "\" itemType=\"11\"/>\n";
            generals << "<general general_id=\"" << id << "\" atk=\"" << 100 + i % 50
                     << "\" def=\"80\" hp=\"900\""
                     << " type2=\"" << 11 + i % 4 << "\" type3=\"" << 21 + i % 4 << "\" Rarity=\""
                     << 1 + i % 5 << "\" TroopList=\"120001,120002,120003\"/>\n";
        }
        items << "</root>\n";
        generals << "</root>\n";
        items.close();
        generals.close();
        gx::GxResourceRoot::setPath(m_folder.path().string() + "/");
        gx::GxFileUtils::purgeFileUtils();
        destroyAllConfigSingletons();

        std::string bag;
        for (int i = 0; i < kGenerals; ++i) {
            const int id = kFirstId + i;
            bag += (bag.empty() ? "" : "#") + std::to_string(id) + ",1," + std::to_string(i % 37);
            GeneralStateStore::getInstance()->addGeneral(id);
            GeneralStateStore::getInstance()->setLevel(id, 1 + i % 60);
            // Every third general has no information record: his table rarity counts.
            if (i % 3 != 0) {
                GeneralInfoManager::getInstance()
                    ->refresh(id, GeneralInfoManager::kReasonGeneralObtained)
                    ->rarity = i % 6;
            }
        }
        BagManager::getInstance()->init(bag);
        CFormationConfig::getInstance()->setFormations("110001,0,0,0$110002,0,0,0$110003,0,0,0");
        CFormationConfig::getInstance()->selectFormation(0);
    }
    ~Generals() { destroyAllConfigSingletons(); }

private:
    gx::bench::GxBenchTempDir m_folder;
};

void BM_SelectorRefresh(benchmark::State& state) {
    // The window's labels are drawn into textures.
    if (!gx::bench::makeBenchContextCurrent(64, false)) {
        state.SkipWithError("no GL context");
        return;
    }
    static Generals generals;
    gx::GxPoolManager* pool = gx::GxPoolManager::sharedPoolManager();
    gx::GxArray* args = gx::GxArray::create();
    args->addObject(gx::GxInteger::create(3));
    args->addObject(gx::GxInteger::create(13));
    auto* selector = static_cast<CLayerGeneralSelector*>(CLayerGeneralSelector::create(args, -100000));
    if (!selector) {
        state.SkipWithError("the selector was not made");
        return;
    }
    selector->retain();
    selector->onSortChosen(gx::GxInteger::create(2));
    selector->onTroopTypeChosen(gx::GxInteger::create(3));
    pool->pop();
    for (auto _ : state) {
        selector->refresh();
        pool->pop();
    }
    if (selector->getListedIds().size() != kGenerals / 4) {
        state.SkipWithError("the filter did not keep the cavalry");
    }
    selector->release();
    pool->pop();
    state.counters["per_call"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SelectorRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
