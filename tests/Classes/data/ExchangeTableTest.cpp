/*
 * Checks how exchange recipes are read from t_exchange.xml and found by id. Rows are grouped by
 * team, and findByExchangeId goes through teams 1 to 5 in order, so a recipe can be stored and
 * still not be found. A malformed material slot makes its whole recipe unfindable. Tests build
 * rows with recipe() and write them before the first call to table(), which reads the file into a
 * shared instance that TearDown destroys.
 */
#include "Classes/data/ExchangeTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Classes/data/ConfigFilesTest.h"

namespace {

class ExchangeTableTest : public ConfigFilesTest {
protected:
    void TearDown() override {
        ExchangeTable::destroyInstance();
        ConfigFilesTest::TearDown();
    }

    static const ExchangeTable* table() { return ExchangeTable::getInstance(); }

    // A recipe row; slots default to empty.
    static std::string recipe(int id, int team, const std::string& slots, int obtained = 0) {
        return "<x exchange_id=\"" + std::to_string(id) + "\" team=\"" + std::to_string(team) +
               "\" get_item=\"" + std::to_string(obtained) + "\" " + slots + "/>";
    }
    static std::string emptySlots() { return "item1=\"0\" item2=\"0\" item3=\"0\" item4=\"0\" item5=\"0\""; }
};

TEST_F(ExchangeTableTest, MaterialsKeepSlotOrderWithoutTheEmptySlots) {
    writeRows(
        "t_exchange.xml",
        recipe(12, 2, "item1=\"2001,30\" item2=\"0\" item3=\"2002,10\" item4=\"0\" item5=\"0\"", 110001));
    const ExchangeRecord* found = table()->findByExchangeId(12);
    ASSERT_NE(found, nullptr);
    // Materials close the gaps left by empty slots, while getSlots keeps all five positions, with
    // a default ItemCount for an empty one.
    EXPECT_EQ(found->getMaterials(), (std::vector<ItemCount>{{2001, 30, false}, {2002, 10, false}}));
    EXPECT_EQ(found->getSlots(),
              (ExchangeRecord::Slots{ItemCount{2001, 30, false}, ItemCount{}, ItemCount{2002, 10, false},
                                     ItemCount{}, ItemCount{}}));
    EXPECT_EQ(found->getExchangeId(), 12);
    EXPECT_EQ(found->getTeam(), 2);
    EXPECT_EQ(found->getItemObtained(), 110001);
}

TEST_F(ExchangeTableTest, OnlyTeamsOneToFiveAreSearchedInTeamOrder) {
    // Recipe 7 stands in team 3 first and then twice in team 1. The get_item values 3, 1 and 11
    // tell the rows apart, and 1 has to win.
    writeRows("t_exchange.xml", recipe(7, 3, emptySlots(), 3) + recipe(7, 1, emptySlots(), 1) +
                                    recipe(7, 1, emptySlots(), 11) + recipe(8, 0, emptySlots()) +
                                    recipe(9, 6, emptySlots()) + recipe(10, 5, emptySlots(), 5));
    ASSERT_NE(table()->findByExchangeId(7), nullptr);
    EXPECT_EQ(table()->findByExchangeId(7)->getItemObtained(), 1) << "team 1 first, then document order";
    EXPECT_EQ(table()->findByExchangeId(8), nullptr) << "team 0";
    EXPECT_EQ(table()->findByExchangeId(9), nullptr) << "team 6";
    EXPECT_NE(table()->findByExchangeId(10), nullptr) << "team 5";
    EXPECT_EQ(table()->findByExchangeId(11), nullptr);
    EXPECT_EQ(table()->getTeams().at(0).size(), 1u) << "kept, only not searched";
    EXPECT_EQ(table()->getTeams().at(1).size(), 2u);
}

TEST_F(ExchangeTableTest, ASlotThatIsNeitherEmptyNorAnItemWithACountMakesItsRecipeUnavailable) {
    // An empty slot must be exactly "0", so "" and "00" are both bad. A filled one needs two
    // numbers split by a comma, with a count above zero. Item1 is valid in these rows, which
    // leaves the second slot as the cause of the rejection.
    const char* const bad[] = {"",     "2001",   "2001,0", "2001,-3", "2001,30,5",
                               "a,30", "2001,x", ",30",    "00",      "2001;30"};
    std::string rows;
    int id = 100;
    for (const char* slot : bad) {
        rows += recipe(
            ++id, 1,
            "item1=\"5001,1\" item2=\"" + std::string(slot) + "\" item3=\"0\" item4=\"0\" item5=\"0\"");
    }
    // Absent slot attributes count as malformed, not as empty.
    rows += recipe(++id, 1, "item1=\"5001,1\"");  // item2 to item5 missing
    rows += recipe(200, 1, "item1=\" 5001, 1\" item2=\"0\" item3=\"0\" item4=\"0\" item5=\"0\"");
    writeRows("t_exchange.xml", rows);
    // The ten bad cells took ids 101 to 110 and the row without item2 to item5 took 111, so the
    // bound includes id.
    for (int bad = 101; bad <= id; ++bad) {
        EXPECT_EQ(table()->findByExchangeId(bad), nullptr) << "recipe " << bad;
    }
    const ExchangeRecord* spaced = table()->findByExchangeId(200);
    ASSERT_NE(spaced, nullptr) << "blanks before a number are allowed, as in every number of the tables";
    EXPECT_EQ(spaced->getMaterials(), (std::vector<ItemCount>{{5001, 1, false}}));
}

TEST_F(ExchangeTableTest, AFileThatCannotBeReadGivesNoRecipe) {
    // The row itself is complete. Leaving the root element open is enough to lose the whole file.
    write("t_exchange.xml", "<t>" + recipe(1, 1, emptySlots()));
    EXPECT_EQ(table()->findByExchangeId(1), nullptr);
    EXPECT_TRUE(table()->getTeams().empty());
}

}  // namespace
