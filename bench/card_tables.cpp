// Cost of loading the card tables, as the game does on the main thread at their first use: generated
// "t_iteminfo.xml" (2,000 items of every type), "t_general.xml" (300 generals with every composite
// attribute filled) and "t_troops.xml" (200 troops), each read, parsed and stored whole per iteration.
// The counter per_row is the load time divided by the rows; the goal is under 10 us. BM_VisitItemRows
// is the part the XML reader takes alone.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/base/TableRow.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/TroopTable.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxResourceRoot.h"

namespace {

constexpr int kItems = 2000;
constexpr int kGenerals = 300;
constexpr int kTroops = 200;

std::string itemRow(int i) {
    const int type = i % 20 == 19 ? 19 : i % 16;
    const std::string id = std::to_string(200000 + i);
    return "<item itemID=\"" + id + "\" itemName=\"物品" + id + "\" itemType=\"" + std::to_string(type) +
           "\" image=\"item_" + id +
           "\" itemText=\"火计#烧毁敌阵#对全体敌军造成伤害\" getinfo=\"关卡掉落\" Cooldown=\"3\" atk=\"40\" "
           "def=\"20\" hp=\"200\" skillID=\"3101\" Rarity=\"4\" exchangeID=\"12\" ItemValue=\"2,1,4,10,20\" "
           "getFromBattle=\"10101,10102,10103\"/>\n";
}

std::string generalRow(int i) {
    const std::string id = std::to_string(110001 + i);
    return "<general general_id=\"" + id + "\" general_name=\"武将" + id +
           "\" hp=\"1200\" atk=\"180\" def=\"120\" type1=\"2\" type2=\"13\" type3=\"31\" Skill=\"3001,3002\" "
           "cardEffectCondition=\"1#1#3,4|3#2#10,11|5#1#7,8,9\" startlevel=\"1\" animtype=\"1\" "
           "skillanim=\"1\" "
           "Rarity=\"3\" fragsNeedToSummon=\"30\" frag=\"310001\" "
           "text=\"武圣|攻击提升五成#1|全军提升三成#0|所率兵马提升两成#1|防御提升#0|生命提升#1\" "
           "TroopList=\"120001,120002,120003\" "
           "Equip=\"200001,200002,200003,200004,200005#200006,200007,200008,200009,200010#200001,200006#"
           "200002,200007#200003,200008#200004,200009#200005,200010#200001,200010#200002,200009#200003\" "
           "skill_list=\"1,1001,5000|3,1004,3000|5,1014,2000|7,1002,1000|9,1013,500\"/>\n";
}

std::string troopRow(int i) {
    const std::string id = std::to_string(120001 + i);
    return "<troop troop_id=\"" + id + "\" troop_Name=\"兵种" + id +
           "\" hp=\"320\" atk=\"60\" def=\"40\" type1=\"0\" type2=\"11\" type3=\"21\" type4=\"1\" "
           "animtype=\"11\" "
           "Rarity=\"1\" text=\"持长枪列阵，克制骑兵。\"/>\n";
}

template <class Row>
void writeTable(const std::filesystem::path& path, int rows, Row row) {
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n";
    for (int i = 0; i < rows; ++i) {
        out << row(i);
    }
    out << "</root>\n";
}

// The generated tables in a folder of the program's own, made as the resource root at the first call and
// removed at exit.
class GeneratedTables {
public:
    GeneratedTables() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gxbench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            m_folder = pattern;
        }
        writeTable(m_folder / "t_iteminfo.xml", kItems, itemRow);
        writeTable(m_folder / "t_general.xml", kGenerals, generalRow);
        writeTable(m_folder / "t_troops.xml", kTroops, troopRow);
        gx::GxResourceRoot::setPath(m_folder.string() + "/");
        gx::GxFileUtils::purgeFileUtils();
    }
    ~GeneratedTables() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::filesystem::path m_folder;
};

void generateTablesOnce() {
    static GeneratedTables tables;
}

template <class Table>
void loadTable(benchmark::State& state, int rows) {
    generateTablesOnce();
    for (auto _ : state) {
        Table::destroyInstance();
        benchmark::DoNotOptimize(Table::getInstance());
    }
    if (Table::getInstance()->records().size() != static_cast<size_t>(rows)) {
        state.SkipWithError("the generated table did not load whole");
    }
    Table::destroyInstance();
    // Seconds per row; printed with an SI prefix (2.1u = 2.1 us).
    state.counters["per_row"] =
        benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadItemTable(benchmark::State& state) {
    loadTable<ItemTable>(state, kItems);
}
BENCHMARK(BM_LoadItemTable)->Unit(benchmark::kMillisecond);

void BM_LoadGeneralTable(benchmark::State& state) {
    loadTable<GeneralTable>(state, kGenerals);
}
BENCHMARK(BM_LoadGeneralTable)->Unit(benchmark::kMillisecond);

void BM_LoadTroopTable(benchmark::State& state) {
    loadTable<TroopTable>(state, kTroops);
}
BENCHMARK(BM_LoadTroopTable)->Unit(benchmark::kMillisecond);

// The floor the XML reader sets: the item rows visited without making records.
void BM_VisitItemRows(benchmark::State& state) {
    generateTablesOnce();
    for (auto _ : state) {
        int rows = 0;
        TableRow::forEach("t_iteminfo.xml", [&rows](const TableRow&) { ++rows; });
        benchmark::DoNotOptimize(rows);
    }
    state.counters["per_row"] = benchmark::Counter(
        kItems, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VisitItemRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
