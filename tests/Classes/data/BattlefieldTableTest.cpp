/*
 * Checks how BattlefieldTable reads chapter rows: their fields, the defaults of absent or
 * unreadable cells, the order of the records and the filter on picture names. Each test writes its
 * rows before the first getInstance(), since the instance then serves the whole test, and
 * TearDown() destroys it so that the next test starts from its own file.
 */
#include "Classes/data/BattlefieldTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

class BattlefieldTableTest : public ConfigFilesTest {
protected:
    void TearDown() override {
        BattlefieldTable::destroyInstance();
        ConfigFilesTest::TearDown();
    }
};

TEST_F(BattlefieldTableTest, AChapterKeepsEveryAttribute) {
    writeRows("t_battlefieldInfo.xml",
              R"(<c ID="1" Name="黄巾之乱" battleList="10101,10102" eliteBattleList="20101" next="2"
                    last_battle="10102" battle_power="3" EnemyPic="zhangjiao" Title="chapter_1"/>)");
    const BattlefieldRecord* chapter = BattlefieldTable::getInstance()->find(1);
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->getId(), 1);
    EXPECT_EQ(chapter->getName(), "黄巾之乱");
    EXPECT_EQ(chapter->getBattleList(), (std::vector<int>{10101, 10102}));
    EXPECT_EQ(chapter->getEliteBattleList(), (std::vector<int>{20101}));
    EXPECT_EQ(chapter->getNext(), 2);
    EXPECT_EQ(chapter->getLastBattle(), 10102);
    EXPECT_EQ(chapter->getBattlePower(), 3);
    EXPECT_EQ(chapter->getEnemyPic(), "zhangjiao");
    EXPECT_EQ(chapter->getTitle(), "chapter_1");
}

TEST_F(BattlefieldTableTest, CellsAndDefaults) {
    // The id is written out in each case and serves both to build the row and to find it again.
    struct Case {
        int id;
        const char* attributes;
        std::vector<int> battleList;
        int lastBattle;
    };
    // A trailing comma leaves an empty last piece, so "101,102," gives a third entry of 0, and "x"
    // inside a list also reads as 0. last_battle differs: absent or unreadable, it becomes -1,
    // which keeps it apart from a written 0. Minus signs survive in both, unlike in the reward
    // cells of a stage.
    const std::vector<Case> cases = {
        {1, R"(battleList="101,102")", {101, 102}, -1},
        {2, R"(battleList="101,102,")", {101, 102, 0}, -1},
        {3, R"(battleList="")", {0}, -1},
        {4, R"(last_battle="0")", {0}, 0},
        {5, R"(last_battle="x")", {0}, -1},
        {6, R"(battleList=" 7,x,-3" last_battle="-4")", {7, 0, -3}, -4},
    };
    std::string rows;
    for (const Case& c : cases) {
        rows += "<c ID=\"" + std::to_string(c.id) + "\" " + c.attributes + "/>\n";
    }
    writeRows("t_battlefieldInfo.xml", rows);
    for (const Case& c : cases) {
        const BattlefieldRecord* chapter = BattlefieldTable::getInstance()->find(c.id);
        // A fatal check, because the lines after it dereference the pointer; the first missing
        // chapter ends the test.
        ASSERT_NE(chapter, nullptr) << c.attributes;
        EXPECT_EQ(chapter->getBattleList(), c.battleList) << c.attributes;
        EXPECT_EQ(chapter->getLastBattle(), c.lastBattle) << c.attributes;
        // No case sets this list, so it shows the default beside whatever the other cells hold:
        // one entry of 0, as for an empty battleList.
        EXPECT_EQ(chapter->getEliteBattleList(), std::vector<int>{0}) << c.attributes;
        EXPECT_EQ(chapter->getName(), "") << c.attributes;
        EXPECT_EQ(chapter->getNext(), 0) << c.attributes;
    }
}

TEST_F(BattlefieldTableTest, ChaptersGoInIdOrderAndARepeatedIdTakesTheLaterRow) {
    writeRows("t_battlefieldInfo.xml", R"(<c ID="3" Name="third"/><c ID="1" Name="first"/>
                                          <c ID="2" Name="second"/><c ID="1" Name="first again"/>)");
    const BattlefieldTable* table = BattlefieldTable::getInstance();
    std::vector<int> ids;
    // The file lists 3, 1, 2, 1, but the walk goes by ascending id, and the repeated 1 appears
    // once.
    for (const auto& [id, chapter] : table->records()) {
        ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(table->find(1)->getName(), "first again");
    EXPECT_EQ(table->find(4), nullptr);
    EXPECT_EQ(table->records().size(), 3u) << "a lookup adds nothing";
}

TEST_F(BattlefieldTableTest, PictureNamesThatLeaveTheResourceFoldersAreEmptied) {
    // One name climbs out with ".." and the other starts at the root. Both are emptied, yet the
    // chapter itself is still found.
    writeRows("t_battlefieldInfo.xml", R"(<c ID="1" EnemyPic="../../secret" Title="/tmp/title"/>)");
    const BattlefieldRecord* chapter = BattlefieldTable::getInstance()->find(1);
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->getEnemyPic(), "");
    EXPECT_EQ(chapter->getTitle(), "");
}

}  // namespace
