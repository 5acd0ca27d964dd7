// Cost of the general records on the main thread for an account of 300 owned generals and 100 kinds of
// fragments (of generals not owned, each short of a summoning), over generated tables: the login's
// loadFromUserInfo (the counter per_general; goal under 20 us), the refresh of reason 9 that follows every
// bag change, and the reminder's hasPartRemind with nothing to remind of, so every fragment, slot and
// recipe is looked at (each goal under 1 ms a call).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralStateStore.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxResourceRoot.h"

namespace {

constexpr int kOwned = 300;
constexpr int kFragmentKinds = 100;
constexpr int kFirstGeneral = 110001;
constexpr int kFirstFragment = 310001;
constexpr int kFirstEquip = 200001;
constexpr int kEquipKinds = 10;

std::string table(const std::string& rows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n" + rows + "</root>\n";
}

// Owned generals first, then those the fragments name.
std::string generalRows() {
    std::string rows;
    for (int i = 0; i < kOwned + kFragmentKinds; ++i) {
        const std::string id = std::to_string(kFirstGeneral + i);
        rows += "<general general_id=\"" + id + "\" general_name=\"武将" + id +
                "\" hp=\"1200\" atk=\"180\" def=\"120\" Rarity=\"3\" fragsNeedToSummon=\"30\" frag=\"" +
                std::to_string(kFirstFragment + i) +
                "\" text=\"武圣|攻击提升五成#1|全军提升三成#0|所率兵马提升两成#1\" "
                "TroopList=\"120001,120002,120003\" "
                "Equip=\"200001,200002,200003,200004,200005#200006,200007,200008,200009,200010\" "
                "skill_list=\"1,1001,5000|3,1004,3000|5,1014,2000\"/>\n";
    }
    return rows;
}

std::string itemRows() {
    std::string rows;
    for (int i = 0; i < kOwned + kFragmentKinds; ++i) {
        const std::string id = std::to_string(kFirstGeneral + i);
        rows += "<item itemID=\"" + id + "\" itemName=\"武将" + id + "\" itemType=\"11\"/>\n";
        rows += "<item itemID=\"" + std::to_string(kFirstFragment + i) + "\" itemType=\"18\" ItemValue=\"" +
                id + "\"/>\n";
    }
    // Every piece is made by a recipe whose materials the bag lacks.
    for (int i = 0; i < kEquipKinds; ++i) {
        rows += "<item itemID=\"" + std::to_string(kFirstEquip + i) + "\" itemType=\"" + std::to_string(i) +
                "\" atk=\"40\" def=\"20\" hp=\"200\" exchangeID=\"" + std::to_string(i + 1) + "\"/>\n";
    }
    rows += "<item itemID=\"5001\" itemType=\"13\"/>\n";
    return rows;
}

std::string recipeRows() {
    std::string rows;
    for (int i = 0; i < kEquipKinds; ++i) {
        rows +=
            "<exchange exchange_id=\"" + std::to_string(i + 1) +
            "\" item1=\"5001,10\" item2=\"0\" item3=\"0\" item4=\"0\" item5=\"0\" team=\"1\" get_item=\"" +
            std::to_string(kFirstEquip + i) + "\"/>\n";
    }
    return rows;
}

std::string troopRows() {
    std::string rows;
    for (int id = 120001; id <= 120003; ++id) {
        rows += "<troop troop_id=\"" + std::to_string(id) + "\" hp=\"320\" atk=\"60\" def=\"40\"/>\n";
    }
    return rows;
}

void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The tables in a folder of the program's own, made as the resource root at the first call and removed
// at exit.
class GeneratedTables {
public:
    GeneratedTables() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gxbench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            m_folder = pattern;
        }
        write(m_folder / "t_general.xml", table(generalRows()));
        write(m_folder / "t_iteminfo.xml", table(itemRows()));
        write(m_folder / "t_exchange.xml", table(recipeRows()));
        write(m_folder / "t_troops.xml", table(troopRows()));
        write(m_folder / "globalConfig.xml",
              table("<item key=\"fragsNeededToBreak\" value=\"10,20,40,80,160,320\"/>\n"
                    "<item key=\"maxPlayerLevel\" value=\"80\"/>\n"));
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

// The login's item list and general details of the account: each general at grade 1 with slot 0 worn, the
// pieces not owned, each kind of fragment short of a summoning.
struct Login {
    std::string items;
    std::string details;
};

const Login& login() {
    static GeneratedTables tables;
    static const Login account = [] {
        Login made;
        for (int i = 0; i < kOwned; ++i) {
            const std::string id = std::to_string(kFirstGeneral + i);
            made.items += id + ",1,0#";
            made.details +=
                (i ? "#" : "") + id + "," + std::to_string(1 + i % 60) + ",1,1,0,0,0,0,40,20,200,3";
        }
        for (int i = 0; i < kFragmentKinds; ++i) {
            made.items += std::to_string(kFirstFragment + kOwned + i) + ",29,0#";
        }
        made.items += "5001,9,0";
        return made;
    }();
    return account;
}

void logIn() {
    const Login& account = login();
    DB_User::getInstance()->setMaxLevel(80);
    DB_User::getInstance()->setLevel(60);
    BagManager::getInstance()->init(account.items);
    GeneralStateStore* store = GeneralStateStore::getInstance();
    store->initFromItems(account.items);
    store->initDetails(account.details);
    GeneralInfoManager::getInstance()->loadFromUserInfo(account.details);
}

void BM_LoadFromUserInfo(benchmark::State& state) {
    logIn();
    const Login& account = login();
    GeneralInfoManager* manager = GeneralInfoManager::getInstance();
    for (auto _ : state) {
        manager->loadFromUserInfo(account.details);
    }
    if (!manager->getInfo(kFirstGeneral + kOwned - 1)) {
        state.SkipWithError("the generals were not loaded");
    }
    // Seconds per general; printed with an SI prefix (2.1u = 2.1 us).
    state.counters["per_general"] = benchmark::Counter(
        kOwned, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    destroyAllConfigSingletons();
}
BENCHMARK(BM_LoadFromUserInfo)->Unit(benchmark::kMillisecond);

void BM_RefreshBagChange(benchmark::State& state) {
    logIn();
    GeneralInfoManager* manager = GeneralInfoManager::getInstance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager->refresh(0, GeneralInfoManager::kReasonBagChanged));
    }
    destroyAllConfigSingletons();
}
BENCHMARK(BM_RefreshBagChange)->Unit(benchmark::kMicrosecond);

void BM_HasPartRemind(benchmark::State& state) {
    logIn();
    GeneralInfoManager* manager = GeneralInfoManager::getInstance();
    if (manager->hasPartRemind()) {
        state.SkipWithError("the account was meant to have nothing to remind of");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager->hasPartRemind());
    }
    destroyAllConfigSingletons();
}
BENCHMARK(BM_HasPartRemind)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
