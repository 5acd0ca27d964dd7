// The VIP and account-level tables of the sample pack (res/Data): every VIP level and attribute, and an
// experience step for every level up to the configured cap.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <set>
#include <string>

#include "Classes/base/GlobalConfig.h"
#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/AccountLevelTable.h"
#include "Classes/data/VipLevelTable.h"
#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

// Runs each test on the sample pack's own tables instead of the files a test writes. The tables
// are singletons reached through getInstance, so the pack has to be chosen before a test first
// asks for one, and the fixture drops them afterwards. The tests then walk the levels in ascending
// order and compare each row with the one before it.
class SampleAccountTablesTest : public ConfigFilesTest {
protected:
    void SetUp() override {
        ConfigFilesTest::SetUp();
        useSamplePack();
    }

    void TearDown() override {
        // The instances go before the base class takes its set-up down, so that no later test
        // meets rows read from the sample pack.
        VipLevelTable::destroyInstance();
        AccountLevelTable::destroyInstance();
        GlobalConfig::destroyInstance();
        ConfigFilesTest::TearDown();
    }
};

TEST_F(SampleAccountTablesTest, VipLevelsZeroToFifteenWithEveryAttribute) {
    // All rows share this set: a name is struck out as soon as one row carries it, and what is
    // left at the end was in no row.
    std::set<std::string> missing{"viplv",   "needpoint", "N_MopUp", "E_MopUp",    "A_MopUp", "BuyEn",
                                  "BuyCash", "challenge", "explore", "weekbattle", "intro"};
    int rows = 0;
    TableRow::forEach("t_vipinfo.xml", [&](const TableRow& row) {
        ++rows;
        std::set<std::string> names;
        for (const tinyxml2::XMLAttribute* a = row.element().FirstAttribute(); a; a = a->Next()) {
            names.insert(a->Name());
        }
        for (const std::string& name : names) {
            missing.erase(name);
        }
        EXPECT_EQ(names.size(), 11u) << "row " << rows;
    });
    EXPECT_EQ(missing, std::set<std::string>());

    const VipLevelTable* table = VipLevelTable::getInstance();
    EXPECT_EQ(rows, 16);
    // Starting from 0 with a strict comparison means that even level 0 has to need at least one
    // point.
    int needPoint = 0;
    for (int level = 0; level <= 15; ++level) {
        const CVipLevel* vip = table->find(level);
        ASSERT_NE(vip, nullptr) << level;
        EXPECT_GT(vip->getNeedPoint(), needPoint) << level;
        needPoint = vip->getNeedPoint();
        EXPECT_FALSE(vip->getIntro().empty()) << level;
    }
    // The set folds equal levels together, so a size of 4 proves the four features open at four
    // different levels; 1, 3, 3, 5 would leave three. The last element is the highest, so one
    // comparison bounds them all.
    const std::set<int> firsts{table->getFirstLevelWithNormalMopUp(), table->getFirstLevelWithEliteMopUp(),
                               table->getFirstLevelWithArmouryMopUp(), table->getFirstLevelWithExplore()};
    EXPECT_EQ(firsts.size(), 4u);
    EXPECT_LE(*firsts.rbegin(), 15);
}

TEST_F(SampleAccountTablesTest, AnExperienceStepForEveryLevelUpToTheCap) {
    const int maxLevel = stringToInt(GlobalConfig::getInstance()->getValue("maxPlayerLevel"));
    // A cap of 0 would skip the loop and turn maxLevel - 1 into a huge size_t at the end.
    ASSERT_GT(maxLevel, 1);
    const AccountLevelTable* table = AccountLevelTable::getInstance();
    int exp = 0;
    // Level 1 has no row, so the steps begin at 2.
    for (int level = 2; level <= maxLevel; ++level) {
        const AccountLevelRecord* record = table->find(level);
        ASSERT_NE(record, nullptr) << level;
        EXPECT_GT(record->getExp(), exp) << level;
        exp = record->getExp();
    }
    EXPECT_EQ(table->find(maxLevel + 1), nullptr);
    // A cap of 80 gives the 79 rows 2 to 80; the exact count rules out stray rows outside that
    // range.
    EXPECT_EQ(table->records().size(), static_cast<size_t>(maxLevel - 1));
}

}  // namespace
