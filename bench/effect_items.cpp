// What reading the battle's effect table costs the frame that first asks for an effect: a generated
// "effect_item.xml" of 3,000 rows, every attribute given (common and "(K)" names, the sounds of a third of
// them), read by EffectItemTable's first getInstance. per_row is the time of one row.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "Classes/battle/EffectItemTable.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "tests/support/GxTempDir.h"

namespace {

constexpr int kRows = 3000;

std::string effectTable() {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<effects>\n";
    for (int id = 1; id <= kRows; ++id) {
        xml << "    <effect id=\"" << id << "\" effectName=\"effect_" << id
            << (id % 2 ? "(" + std::to_string(id % 40) + ")" : "") << "\" loop=\"" << id % 2 << "\" type=\""
            << id % 4 << "\" param=\"," << id % 100 << ",," << id % 70 << ",\" zOrder=\"" << id % 5
            << "\" needInj=\"" << id % 2 << "\" injDelay=\"0.25\" duration=\"0.8\" relative=\"1\""
            << " isMultiTarget=\"0\" rotation=\"" << id % 500 << "\" scaleX=\"1.2\" scaleY=\"0.9\" hue=\""
            << id % 360 << "\" characterState=\"" << id % 3 << "\" blendMode=\"" << id % 3
            << "\" audioName=\"" << (id % 3 ? "" : "hit_" + std::to_string(id % 10))
            << "\" audioDuration=\"0.5\" audioDelay=\"0.1\""
            << " audioLoop=\"0\"/>\n";
    }
    xml << "</effects>\n";
    return xml.str();
}

void BM_EffectTableFirstUse(benchmark::State& state) {
    gx::test::GxTempDir folder;
    folder.write("effect_item.xml", effectTable());
    gx::GxResourceRoot::setPath(folder.path());
    gx::GxFileUtils::purgeFileUtils();
    for (auto _ : state) {
        EffectItemTable::destroyInstance();
        benchmark::DoNotOptimize(EffectItemTable::getInstance()->getById(kRows).zOrder);
    }
    EffectItemTable::destroyInstance();
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRows,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EffectTableFirstUse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
