// Loading the two largest campaign tables from generated files of realistic rows: 2,000 stages of
// "t_battleinfo.xml" (three waves, five reward lists) and 3,000 enemies of "t_enemy.xml" (every
// attribute). Each iteration reads, parses and builds the whole table, as the first getInstance does on
// the main thread; per_row is the time of one row.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/data/BattleStageTable.h"
#include "Classes/data/EnemyTable.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxResourceRoot.h"

namespace {

// The row counts do double duty: they size the generated files and are the record counts loadTable
// expects back.
constexpr int kStages = 2000;
constexpr int kEnemies = 3000;

// Row i gets id 10001 + i and names its neighbours by id: i = 0 gives battle 10001 with lastBattle
// 10000 and nextBattle 10002. The enemy ids stay within those enemyRow generates, since the modulo
// wraps at kEnemies.
std::string stageRow(int i) {
    const std::string id = std::to_string(10001 + i);
    const std::string enemy = std::to_string(1000001 + i % kEnemies);
    return "<battle battleID=\"" + id + "\" battleName=\"黄巾之乱·其" + std::to_string(i) +
           "\" BattleType=\"" + std::to_string(1 + i % 5) + "\" battle_power=\"" + std::to_string(i % 7) +
           "\" EnemyList=\"" + enemy + ",1000002,1000003#1000004," + enemy + "#1000005," + enemy +
           ",1000006\" loot=\"5001,5002,5003\" lastBattle=\"" + std::to_string(10000 + i) +
           "\" nextBattle=\"" + std::to_string(10002 + i) +
           ",0\" NeedEn=\"6\" battleground=\"bg_village\" bossEnemyId=\"" + enemy +
           "\" bossGeneralId=\"0\" Base_Credit=\"100\" MinCardCount=\"10\" Loot1=\"5001,2#5002,1#5003,1\" "
           "Loot2=\"0\" Loot3=\"5004,1\" Loot4=\"0\" finish_Loot=\"5001,5#5002,2\" "
           "intro=\"黄巾贼众聚于村外，烧杀抢掠，百姓苦不堪言。\"/>\n";
}

// Ids run from 1000001 to 1003000 without repeats, so each row can count as a record of its own.
std::string enemyRow(int i) {
    return "<enemy enemy_id=\"" + std::to_string(1000001 + i) +
           "\" enemy_name=\"黄巾力士\" enemy_maxhp=\"1200\" enemy_cooldown=\"0\" EnemyType=\"" +
           std::to_string(1 + i % 2) +
           "\" TypeNation=\"7\" TypeTroop=\"12\" AnimID=\"3001\" SkillAnimId1=\"2\" SkillAnimId2=\"3\" "
           "enemy_damage_min=\"80\" enemy_damage=\"100\" enemy_atk_min=\"90\" enemy_atk_max=\"110\" "
           "Skill1=\"太平要术\" Skill2=\"雷公助我\" EnemyPic=\"huangjin_lishi\" action_rule=\"7,8\" "
           "enemy_skill1_cooldown=\"3\" enemy_skill2_cooldown=\"5\" taunt=\"" +
           std::to_string(i % 2) + "\" default_buff=\"20001\" skill_Anim=\"3#4#5\"/>\n";
}

// A resource root of the benchmark's own holding both generated files; removed at exit.
class GeneratedTables {
public:
    GeneratedTables() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "gxbench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            m_folder = pattern + "/";
        }
        write("t_battleinfo.xml", "battles", kStages, stageRow);
        write("t_enemy.xml", "enemies", kEnemies, enemyRow);
        // The root is switched only once both files are complete, and the purge follows it so that
        // later lookups don't use file utilities set up before the switch.
        gx::GxResourceRoot::setPath(m_folder);
        gx::GxFileUtils::purgeFileUtils();
    }
    ~GeneratedTables() {
        // The error_code overload reports a failed removal through its argument instead of
        // throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    void write(const char* name, const char* root, int rows, std::string (*row)(int)) const {
        std::ofstream out(m_folder + name, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" << root << ">\n";
        for (int i = 0; i < rows; ++i) {
            out << row(i);
        }
        out << "</" << root << ">\n";
    }

    std::string m_folder;
};

// The function-local static writes the files on the first call, shares them between both
// benchmarks and removes them at normal program exit.
const GeneratedTables& generated() {
    static const GeneratedTables tables;
    return tables;
}

template <class Table>
void loadTable(benchmark::State& state, size_t rows) {
    generated();
    for (auto _ : state) {
        // Dropping the previous table is untimed, and makes the getInstance below build a new one
        // instead of returning the existing one.
        state.PauseTiming();
        Table::destroyInstance();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Table::getInstance());
    }
    // The last iteration's table is still alive here, so this checks what was measured. A short
    // count turns the result into an error.
    if (Table::getInstance()->records().size() != rows) {
        state.SkipWithError("the generated table did not load whole");
    }
    Table::destroyInstance();
    // The inverted rate is time divided by rows times iterations: 2,000 rows loaded in 10 ms would
    // show as 5 microseconds.
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(rows),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_LoadStages(benchmark::State& state) {
    loadTable<BattleStageTable>(state, kStages);
}
BENCHMARK(BM_LoadStages)->Unit(benchmark::kMillisecond);

void BM_LoadEnemies(benchmark::State& state) {
    loadTable<EnemyTable>(state, kEnemies);
}
BENCHMARK(BM_LoadEnemies)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
