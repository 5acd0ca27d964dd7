/*
 * Writes small versions of t_dailybattlefield.xml and checks what the table answers by position
 * and by id. A row's position is its weekday minus one, and its id plays no part in that. The
 * table is a single shared instance that reads the file when it is first asked for, so a test
 * writes the file first, and TearDown drops the instance to keep rows from leaking into the next
 * test.
 */
#include "Classes/data/DailyBattlefieldTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

class DailyBattlefieldTableTest : public ConfigFilesTest {
protected:
    void TearDown() override {
        DailyBattlefieldTable::destroyInstance();
        ConfigFilesTest::TearDown();
    }

    static const DailyBattlefieldTable* table() { return DailyBattlefieldTable::getInstance(); }
};

TEST_F(DailyBattlefieldTableTest, RowsStandForTheWeekdaysInFileOrder) {
    // Ids out of order and one repeated: only the position tells the day.
    writeRows("t_dailybattlefield.xml", R"(<d ID="7" battleList="30101"/><d ID="3" battleList="30102,30103"/>
                                           <d ID="5"/><d ID="3" battleList="1"/><d battleList="2"/>
                                           <d ID="6" battleList=""/><d ID="1" battleList="30107"/>)");
    ASSERT_EQ(table()->size(), 7);
    EXPECT_EQ(table()->at(0)->getId(), 7) << "Monday";
    EXPECT_EQ(table()->at(0)->getBattleList(), std::vector<int>{30101});
    EXPECT_EQ(table()->at(6)->getId(), 1) << "Sunday";
    EXPECT_EQ(table()->at(6)->getBattleList(), std::vector<int>{30107});
    // A missing list and an empty one both read as one battle with id 0, not as an empty vector.
    EXPECT_EQ(table()->at(2)->getBattleList(), std::vector<int>{0}) << "no battleList";
    EXPECT_EQ(table()->at(4)->getId(), 0) << "no ID";
    EXPECT_EQ(table()->at(5)->getBattleList(), std::vector<int>{0}) << "an empty battleList";

    // The main page asks for weekday - 1: a day outside the list has no week battle.
    for (int position : {-1, 7, 100}) {
        EXPECT_EQ(table()->at(position), nullptr) << position;
    }

    EXPECT_EQ(table()->findById(3), table()->at(1)) << "the first row with the id";
    EXPECT_EQ(table()->findById(3)->getBattleList(), (std::vector<int>{30102, 30103}));
    // The row without an ID was stored under 0, so looking up 0 finds it.
    EXPECT_EQ(table()->findById(0), table()->at(4));
    EXPECT_EQ(table()->findById(2), nullptr);
    EXPECT_EQ(table()->size(), 7) << "a lookup adds nothing";
}

TEST_F(DailyBattlefieldTableTest, AFileThatCannotBeReadGivesNoWeekBattles) {
    // The case without a file must come first, because the later ones leave a file behind. The
    // third case never closes its root element, so its good row is lost too.
    for (const char* bytes : {static_cast<const char*>(nullptr), "", "<t><d ID=\"1\"/>"}) {
        if (bytes) {
            write("t_dailybattlefield.xml", bytes);
        }
        DailyBattlefieldTable::destroyInstance();
        EXPECT_EQ(table()->size(), 0) << (bytes ? bytes : "no file");
        EXPECT_EQ(table()->at(0), nullptr);
        EXPECT_EQ(table()->findById(1), nullptr);
    }
}

}  // namespace
