/*
 * The VIP level table is checked against t_vipinfo.xml files written by each test: how attributes
 * and flags are read, what absent ones give, and which level first grants a privilege. A test
 * writes its rows first and then asks through table(), which returns the shared instance. That
 * instance has to be destroyed before another file can take effect, as TearDown does between tests
 * and one test does between its rounds.
 */
#include "Classes/data/VipLevelTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

class VipLevelTableTest : public ConfigFilesTest {
protected:
    void TearDown() override {
        VipLevelTable::destroyInstance();
        ConfigFilesTest::TearDown();
    }

    void writeRows(const std::string& rows) const {
        write("t_vipinfo.xml", "<vipinfo>" + rows + "</vipinfo>");
    }

    // The instance is fetched at each call, so no test holds a pointer across destroyInstance().
    static VipLevelTable* table() { return VipLevelTable::getInstance(); }
};

TEST_F(VipLevelTableTest, EveryAttribute) {
    writeRows(
        "<v viplv=\"4\" needpoint=\"1000\" N_MopUp=\"1\" E_MopUp=\"true\" A_MopUp=\"0\" BuyEn=\"5\" "
        "BuyCash=\"13\" "
        "challenge=\"6\" explore=\"false\" weekbattle=\"2\" intro=\"VIP4 &amp; 扫荡\"/><v viplv=\"5\"/>");
    const CVipLevel* level = table()->find(4);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getVipLevel(), 4);
    EXPECT_EQ(level->getNeedPoint(), 1000);
    EXPECT_TRUE(level->getNormalMopUp());
    EXPECT_TRUE(level->getEliteMopUp());
    EXPECT_FALSE(level->getArmouryMopUp());
    EXPECT_EQ(level->getBuyEn(), 5);
    EXPECT_EQ(level->getBuyCash(), 13);
    EXPECT_EQ(level->getChallenge(), 6);
    EXPECT_FALSE(level->getExplore());
    EXPECT_EQ(level->getWeekBattle(), 2);
    EXPECT_EQ(level->getIntro(), "VIP4 & 扫荡");

    // A row with nothing but its level still counts as a level, with numbers at 0, flags off and
    // an empty intro.
    const CVipLevel* bare = table()->find(5);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getNeedPoint(), 0);
    EXPECT_FALSE(bare->getNormalMopUp() || bare->getEliteMopUp() || bare->getArmouryMopUp() ||
                 bare->getExplore());
    EXPECT_EQ(bare->getBuyEn() + bare->getBuyCash() + bare->getChallenge() + bare->getWeekBattle(), 0);
    EXPECT_EQ(bare->getIntro(), "");
    EXPECT_EQ(table()->find(6), nullptr);
    // The failed lookup of level 6 has added no record.
    EXPECT_EQ(table()->records().size(), 2u);
}

TEST_F(VipLevelTableTest, FlagsReadAsTheTableConventionReadsBooleans) {
    struct Case {
        const char* text;
        bool value;
    };
    std::string rows;
    // A leading whole number decides, and anything but 0 is true: " 7" and "3x" count as 7 and 3,
    // while "0x1" stops at its 0. Text without a number is true only when it is exactly "true", so
    // "TRUE" and "yes" are false.
    const std::vector<Case> cases{{"1", true},    {"0", false},   {"2", true},      {"-1", true},
                                  {" 7", true},   {"true", true}, {"false", false}, {"3x", true},
                                  {"yes", false}, {"", false},    {"TRUE", false},  {"0x1", false}};
    // The index serves as the level, so one file holds all the cases and find(i) returns the row
    // of case i.
    for (size_t i = 0; i < cases.size(); ++i) {
        rows += "<v viplv=\"" + std::to_string(i) + "\" explore=\"" + cases[i].text + "\"/>";
    }
    writeRows(rows);
    for (size_t i = 0; i < cases.size(); ++i) {
        const CVipLevel* level = table()->find(static_cast<int>(i));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->getExplore(), cases[i].value) << '"' << cases[i].text << '"';
    }
}

TEST_F(VipLevelTableTest, FirstLevelsWhateverTheRowOrder) {
    // Levels 0 to 15, written out of order: normal sweeps from 3, elite from 7, armoury from 12, explore
    // only at 5 and 14.
    std::string rows;
    // The order matters: 9 comes before 3 and 7, 15 before 12, and 14 before 5. Taking the first
    // matching row of the file would give 9, 9, 15 and 14 instead of 3, 7, 12 and 5.
    for (const int level : {9, 2, 15, 0, 7, 13, 4, 11, 1, 6, 14, 3, 10, 5, 12, 8}) {
        rows += "<v viplv=\"" + std::to_string(level) + "\" N_MopUp=\"" + (level >= 3 ? "1" : "0") +
                "\" E_MopUp=\"" + (level >= 7 ? "1" : "0") + "\" A_MopUp=\"" + (level >= 12 ? "1" : "0") +
                "\" explore=\"" + (level == 5 || level == 14 ? "true" : "false") + "\"/>";
    }
    writeRows(rows);
    EXPECT_EQ(table()->getFirstLevelWithNormalMopUp(), 3);
    EXPECT_EQ(table()->getFirstLevelWithEliteMopUp(), 7);
    EXPECT_EQ(table()->getFirstLevelWithArmouryMopUp(), 12);
    EXPECT_EQ(table()->getFirstLevelWithExplore(), 5);
}

TEST_F(VipLevelTableTest, NoLevelWithThePrivilegeGives99) {
    // The rounds are no file, rows without a privilege, a root element left unclosed, and an empty
    // root. The cast gives the list one element type, since a bare nullptr beside string literals
    // would not deduce.
    for (const char* bytes : {static_cast<const char*>(nullptr),
                              "<vipinfo><v viplv=\"0\"/><v viplv=\"1\" "
                              "N_MopUp=\"0\"/></vipinfo>",
                              "<vipinfo><v viplv=\"1\"/>", "<vipinfo/>"}) {
        SCOPED_TRACE(bytes ? bytes : "no file");
        // Without this, the table of the round before would answer and the new file would go
        // unread.
        VipLevelTable::destroyInstance();
        if (bytes) {
            write("t_vipinfo.xml", bytes);
        }
        EXPECT_EQ(table()->getFirstLevelWithNormalMopUp(), 99);
        EXPECT_EQ(table()->getFirstLevelWithEliteMopUp(), 99);
        EXPECT_EQ(table()->getFirstLevelWithArmouryMopUp(), 99);
        EXPECT_EQ(table()->getFirstLevelWithExplore(), 99);
        EXPECT_EQ(table()->find(2), nullptr);
    }
}

TEST_F(VipLevelTableTest, ALaterRowOfTheSameLevelReplacesTheEarlier) {
    writeRows(
        "<v viplv=\"2\" BuyEn=\"3\" E_MopUp=\"1\"/><v viplv=\"3\" E_MopUp=\"1\"/><v viplv=\"2\" "
        "BuyEn=\"4\"/>");
    ASSERT_NE(table()->find(2), nullptr);
    EXPECT_EQ(table()->find(2)->getBuyEn(), 4);
    // The later row replaces the whole record and is not merged into it: level 2 loses the E_MopUp
    // of its first row, so the first elite level is 3.
    EXPECT_EQ(table()->getFirstLevelWithEliteMopUp(), 3);
    EXPECT_EQ(table()->records().size(), 2u);
}

}  // namespace
