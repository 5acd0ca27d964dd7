/*
 * Builds a small world of nine generals for tests of the legion screens and leaves it in the
 * singletons those screens read. SetUp first gets a scene, the pictures and the loading page up,
 * then writes two tables into a temporary directory, has the configuration read anew from there,
 * and only then fills the bag, the levels and the rarities. The base is a template parameter, so
 * the same world serves with or without a fake server. A test then picks a legion with
 * selectLegion() and looks at what topWindow() answers.
 */
#pragma once

#include <string>

#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/ResourceManager.h"
#include "Classes/shell/WindowManager.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxDevice.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {

// The legion screens on the loading page's window stack, over tables of the test's own (found before the
// sample pack's, whose pictures they show): generals 101 to 109 with their cards, on the game fixture or
// on the one with a fake game server.
//
//   id   troop suit  bag value  level  info rarity  table rarity  rating  troops
//   101  11    21    5          3      2            3             360     301, 302, 303
//   102  12    22    9          3      (none)       4             360     302
//   103  13    23    5          7      2            1             320
//   104  13    24    1          1      5            1             50
//   105  14    23    9          7      1            2             320
//   106  13    23    3          2      4            1             110
// 107 and 108 (troop 11, suit 21) are owned by no test unless it says so; 109 is owned with a count of 0.
template <class Base>
class LegionScreens : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        // The strips measure drags in inches.
        GxDevice::setDPI(163);
        // The base may have put a scene up already; the game scene is run only where there is
        // none.
        if (!this->director()->getRunningScene()) {
            this->director()->runWithScene(GameScene::getInstance());
            this->refresh(2);
        }
        // Set before the preload, which is given no callback: the pictures have to be there when
        // the call returns, as the page switch follows at once.
        ResourceManager::getInstance()->setSynchronous(true);
        ASSERT_TRUE(ResourceManager::getInstance()->preload(GAME_SCENE_FIRST_LOAD, nullptr, {}));
        WindowManager::getInstance()->switchTo(GAME_SCENE_LOADING, nullptr);

        std::string items;
        std::string generals;
        const Row rows[] = {{101, 11, 21, 100, 3, "301,302,303"},
                            {102, 12, 22, 75, 4, "302"},
                            {103, 13, 23, 200, 1, ""},
                            {104, 13, 24, 50, 1, ""},
                            {105, 14, 23, 100, 2, ""},
                            {106, 13, 23, 100, 1, ""},
                            {107, 11, 21, 10, 1, ""},
                            {108, 11, 21, 10, 1, ""},
                            {109, 11, 21, 10, 1, ""}};
        for (const Row& row : rows) {
            // One pass writes both tables, so a general in one of them is sure to have his item
            // row in the other.
            items += "<i itemID=\"" + std::to_string(row.id) + "\" itemType=\"11\"/>";
            generals += "<g general_id=\"" + std::to_string(row.id) + "\" type2=\"" +
                        std::to_string(row.troop) + "\" type3=\"" + std::to_string(row.suit) + "\" atk=\"" +
                        std::to_string(row.atk) + "\" Rarity=\"" + std::to_string(row.rarity) +
                        "\" TroopList=\"" + row.troops + "\"/>";
        }
        m_tables.write("t_iteminfo.xml", "<r>" + items + "</r>");
        m_tables.write("t_general.xml", "<r>" + generals + "</r>");
        GxFileUtils::sharedFileUtils()->setSearchPaths({m_tables.path(), "Uncompressed/", "FNT/"});
        // A table read earlier would stay in memory with the sample pack's rows. This comes after
        // the search path is set and before the stores below are filled.
        destroyAllConfigSingletons();

        // Each entry is id, count and bag value: "102,1,9" is one card of 102 with the value 9,
        // and "109,0,7" is an entry whose count is 0.
        BagManager::getInstance()->init("101,1,5#102,1,9#103,1,5#104,1,1#105,1,9#106,1,3#109,0,7");
        const std::pair<int, int> levels[] = {{101, 3}, {102, 3}, {103, 7}, {104, 1}, {105, 7}, {106, 2}};
        for (const auto& [id, level] : levels) {
            GeneralStateStore::getInstance()->addGeneral(id);
            GeneralStateStore::getInstance()->setLevel(id, level);
        }
        // 102 is left out on purpose of the table above: he is owned, but has no rarity here, only
        // the 4 of the general table.
        const std::pair<int, int> rarities[] = {{101, 2}, {103, 2}, {104, 5}, {105, 1}, {106, 4}};
        for (const auto& [id, rarity] : rarities) {
            GeneralInfoManager::getInstance()
                ->refresh(id, GeneralInfoManager::kReasonGeneralObtained)
                ->rarity = rarity;
        }
    }

    void TearDown() override {
        GameGuideManager::destroyInstance();
        Base::TearDown();
        // The setting is static and would otherwise reach the tests that run after this one.
        GxDevice::setDPI(0);
    }

    static void selectLegion(const std::string& legion) {
        CFormationConfig::getInstance()->setFormations(legion);
        CFormationConfig::getInstance()->selectFormation(0);
    }

    static WindowManager* windows() { return WindowManager::getInstance(); }
    static GxLayer* topWindow() {
        // The stack is the current page's alone, with its newest window at the back; a page
        // without windows gives null.
        const WindowManager::WindowStack& stack = windows()->getWindows(windows()->getCurrentPage());
        return stack.empty() ? nullptr : stack.back()->getLayer();
    }

private:
    struct Row {
        int id;
        int troop;
        int suit;
        int atk;
        int rarity;
        const char* troops;
    };

    GxTempDir m_tables;
};

using LegionScreenFixture = LegionScreens<GameFixture>;
using LegionServerFixture = LegionScreens<GameServerFixture>;

}  // namespace gx::test
