/*
 * Checks how a troop row is read, what the troop is worth alone and under a general, and which
 * condition codes it meets. The fixture writes a full troop row, a bare one and one general; the
 * tests then set the general's level and grade in the shared store, and the led values follow from
 * these. The level scales the troop's own values, and the grade decides which skill rows of the
 * general add to them.
 */
#include "Classes/data/CTroop.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/Classes/data/CardTablesTest.h"

namespace {

// This id and the next must match the rows that SetUp writes.
constexpr int kTroop = 120001;
constexpr int kGeneral = 110001;

class CTroopTest : public CardTablesTest {
protected:
    // The base class comes first, because it points the resource root at the test's own folder and
    // drops the tables read before.
    void SetUp() override {
        CardTablesTest::SetUp();
        writeTable(
            "t_troops.xml",
            "<troop troop_id=\"120001\" troop_Name=\"长枪兵\" hp=\"200\" atk=\"50\" def=\"30\" type1=\"2\" "
            "type2=\"11\" type3=\"22\" type4=\"4\" text=\"前排\" animtype=\"3\" Rarity=\"2\"/>"
            "<troop troop_id=\"120002\"/>");
        // Rows 0 and 1 give the led troop 200 on attack and 300 on all three.
        writeTable("t_general.xml",
                   "<general general_id=\"110001\" startlevel=\"1\" skill_list=\"0,1011,200|1,1014,300\"/>");
    }

    // Gives null for an id the table lacks.
    static const CTroop* troop(int id = kTroop) { return TroopTable::getInstance()->find(id); }
};

TEST_F(CTroopTest, ReadsEveryAttribute) {
    const CTroop* record = troop();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getId(), kTroop);
    EXPECT_EQ(record->getName(), "长枪兵");
    EXPECT_EQ(record->getHp(), 200);
    EXPECT_EQ(record->getBaseHp(), 200);
    EXPECT_EQ(record->getAtk(), 50);
    EXPECT_EQ(record->getDef(), 30);
    EXPECT_EQ(record->getType1(), 2);
    EXPECT_EQ(record->getType2(), 11);
    EXPECT_EQ(record->getType3(), 22);
    // Both getters agree for a row of the table; they differ for a troop made by setValues.
    EXPECT_EQ(record->getType3Ref(), 22);
    EXPECT_EQ(record->getType4(), 4);
    EXPECT_EQ(record->getAnimType(), 3);
    EXPECT_EQ(record->getRarity(), 2);
    EXPECT_FALSE(record->isGeneral());
    // Health counts in full here: 200 + 50 + 30.
    EXPECT_EQ(record->getPower(), 280);
    EXPECT_EQ(record->getImageSuffix(), "_Battle.png");

    // A row with nothing but its id is still a record, worth 0, while an id without a row gives
    // null.
    const CTroop* empty = troop(120002);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getName(), "");
    EXPECT_EQ(empty->getPower(), 0);
    EXPECT_EQ(troop(120003), nullptr);
}

TEST_F(CTroopTest, ValuesWhenLedFollowTheWorkedExample) {
    // Level 11 doubles the troop's values, and grade 1 lets rows 0 and 1 count.
    store()->setLevel(kGeneral, 11);
    store()->setGrade(kGeneral, 1);
    // d = 2.0 x 50 = 100, 100 + (200 + 300) x 100 x 0.0001 = 105.
    EXPECT_EQ(troop()->getAtkWithGeneral(kGeneral), 105);
    // d = 60 and 400, with only the all-three column.
    EXPECT_EQ(troop()->getDefWithGeneral(kGeneral), 61);
    // 400 + 300 x 400 x 0.0001 = 412. The defence above is 60 + 1.8 = 61.8, and the fraction is
    // dropped.
    EXPECT_EQ(troop()->getHpWithGeneral(kGeneral), 412);
    // Only a quarter of the health counts when led, 412 / 4 = 103, unlike the plain power.
    EXPECT_EQ(troop()->getPowerWithGeneral(kGeneral), 105 + 61 + 103);
    // The troop's own values do not change.
    EXPECT_EQ(troop()->getAtk(), 50);

    // Grade 0 leaves row 1 out; a grade the server sends above 9 sums the ten rows.
    store()->setGrade(kGeneral, 0);
    // Row 0 alone: 100 + 200 x 100 x 0.0001 = 102.
    EXPECT_EQ(troop()->getAtkWithGeneral(kGeneral), 102);
    store()->setGrade(kGeneral, 40);
    EXPECT_EQ(troop()->getAtkWithGeneral(kGeneral), 105);
    // Below 0 no row counts, and only the growth by level remains.
    store()->setGrade(kGeneral, -1);
    EXPECT_EQ(troop()->getAtkWithGeneral(kGeneral), 100);
}

// Nothing is set in the store here: 50 + 500 x 50 x 0.0001 = 52.5, cut to 52.
TEST_F(CTroopTest, AGeneralNotOwnedLeadsAtLevelOneAndItsStartGrade) {
    // Level 1, grade 1 (startlevel): d = 50.
    EXPECT_EQ(troop()->getAtkWithGeneral(kGeneral), 52);
    // A general the table lacks adds no rows.
    store()->setLevel(110009, 11);
    // The level in the store still counts, so the values double: 50 to 100 and 200 to 400.
    EXPECT_EQ(troop()->getAtkWithGeneral(110009), 100);
    EXPECT_EQ(troop()->getHpWithGeneral(110009), 400);
}

// A general has the same getters but is not led itself, so they give 0 even for its own id.
TEST_F(CTroopTest, OtherKindsAnswerZeroWhenLed) {
    const CGeneral* general = GeneralTable::getInstance()->find(kGeneral);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->getAtkWithGeneral(kGeneral), 0);
    EXPECT_EQ(general->getDefWithGeneral(kGeneral), 0);
    EXPECT_EQ(general->getHpWithGeneral(kGeneral), 0);
    EXPECT_EQ(general->getPowerWithGeneral(kGeneral), 0);
}

// One fitting code in the list is enough: "3,22" matches by its sub-type although the kingdom is
// 2. ",3" matches too, though 3 is none of the troop's three types.
TEST_F(CTroopTest, MatchesCondition) {
    // Kingdom 2, spearmen, sub-type 22.
    struct Case {
        const char* codes;
        bool matches;
    };
    for (const Case& c :
         {Case{"22", true}, Case{"21", false}, Case{"31", false}, Case{"2", true}, Case{"3,22", true},
          Case{"11", true}, Case{"12", false}, Case{"15", false}, Case{",3", true}, Case{"24,2", true}}) {
        EXPECT_EQ(troop()->matchesCondition(c.codes), c.matches) << '"' << c.codes << '"';
    }
}

// The sub-type passed in, 23, goes to the value getType3Ref reads, while getType3 stays at 0.
TEST_F(CTroopTest, SetValuesLeavesTheBaseSubTypeAlone) {
    CTroop made;
    made.setValues(120009, "骑兵", 10, 20, 30, 4, 13, 23, 7);
    EXPECT_EQ(made.getId(), 120009);
    EXPECT_EQ(made.getName(), "骑兵");
    EXPECT_EQ(made.getPower(), 60);
    EXPECT_EQ(made.getType1(), 4);
    EXPECT_EQ(made.getType2(), 13);
    EXPECT_EQ(made.getType4(), 7);
    EXPECT_EQ(made.getType3Ref(), 23);
    EXPECT_EQ(made.getType3(), 0);
    // Matches although getType3 is 0, so conditions go by the other sub-type.
    EXPECT_TRUE(made.matchesCondition("23"));
    EXPECT_TRUE(made.matchesCondition("13"));
}

}  // namespace
