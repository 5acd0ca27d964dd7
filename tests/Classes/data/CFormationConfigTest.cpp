/*
 * Checks the store of five legion formations, which holds a string for each legion and one parsed
 * record, the current one, for editing. setFormations replaces strings alone, selectFormation
 * parses the chosen string into the record, and commitCurrentFormation writes the record back to
 * the string at the current index. The army queries read the strings, so an edit counts there once
 * it is committed. The order of these calls therefore decides which version a reader sees.
 */
#include "Classes/data/CFormationConfig.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/Classes/battle/LegionTablesTest.h"

namespace {

using Ints = std::vector<int>;

// Slots are parted by '$' and hold a general id followed by three troop ids, 0 meaning empty; '#'
// parts one legion from the next. kFirst spells out all five slots, while kSecond stops after two
// to show how the rest is padded.
const std::string kFirst = "101,201,202,203$102,201,0,0$0,0,0,0$0,0,0,0$0,0,0,0";
const std::string kSecond = "103,0,0,0$101,0,0,0";

class CFormationConfigTest : public LegionTablesTest {
protected:
    static std::vector<std::string> stored() {
        std::vector<std::string> strings;
        for (int index = 0; index < CFormationConfig::kLegions; ++index) {
            strings.push_back(legions()->getFormationString(index));
        }
        return strings;
    }
};

TEST_F(CFormationConfigTest, TheStoreStartsEmptyWithLegionZeroSelected) {
    EXPECT_EQ(stored(), std::vector<std::string>(5, ""));
    EXPECT_EQ(legions()->getCurrentIndex(), 0);
    // The record exists before anything has been selected; the assertion guards the dereference
    // that follows.
    ASSERT_NE(legions()->getCurrentFormation(), nullptr);
    EXPECT_EQ(legions()->getCurrentFormation()->toString(), "") << "an empty record";
    EXPECT_EQ(legions()->getLeadGeneral(), 0);
    EXPECT_EQ(legions()->getListOffset(), 0.0);
}

TEST_F(CFormationConfigTest, StringsAreStoredAsTheyCameAndOnlyTheFirstFiveKept) {
    struct Case {
        const char* text;
        std::vector<std::string> stored;
    };
    // The cases share one store and run in order, each starting from what the last one left. In
    // "#x" the empty first piece counts as a field, so it blanks legion 0, while legions 2 to 4
    // keep "3", "4" and "5".
    const Case cases[] = {
        {"a#b", {"a", "b", "", "", ""}},
        // Strings without a field keep theirs.
        {"c", {"c", "b", "", "", ""}},
        {"1#2#3#4#5#6#7", {"1", "2", "3", "4", "5"}},
        {"#x", {"", "x", "3", "4", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        legions()->setFormations(c.text);
        EXPECT_EQ(stored(), c.stored);
    }
    EXPECT_EQ(legions()->getFormationString(5), "");
    EXPECT_EQ(legions()->getFormationString(-1), "");
}

TEST_F(CFormationConfigTest, SelectingParsesTheStoredStringAndAnIndexOutsideSelectsLegionZero) {
    legions()->setFormations(kFirst + "#" + kSecond);
    legions()->selectFormation(1);
    EXPECT_EQ(legions()->getCurrentIndex(), 1);
    // Parsing pads the two stored slots to five, and toString writes all five out.
    EXPECT_EQ(legions()->getCurrentFormation()->toString(), "103,0,0,0$101,0,0,0$0,0,0,0$0,0,0,0$0,0,0,0");
    EXPECT_EQ(legions()->getLeadGeneral(), 103);
    EXPECT_EQ(legions()->getFormationString(1), kSecond) << "the string stays as it came";

    legions()->setFormations("9,0,0,0#8,0,0,0");
    EXPECT_EQ(legions()->getLeadGeneral(), 103) << "storing strings does not parse again";

    // Falling back to legion 0 also parses its string again, so the lead general changes from 103
    // to the newly stored 9.
    for (const int index : {-1, 5, INT_MAX}) {
        SCOPED_TRACE(index);
        legions()->selectFormation(index);
        EXPECT_EQ(legions()->getCurrentIndex(), 0);
        EXPECT_EQ(legions()->getLeadGeneral(), 9);
    }
}

TEST_F(CFormationConfigTest, CommittingWritesTheWholeEditAndReselectingReverts) {
    legions()->setFormations("101,0,0,0#" + kSecond);
    legions()->selectFormation(1);
    // The edit fills the empty third slot and, with troop index 0, the first troop place of the
    // first slot.
    legions()->getCurrentFormation()->setGeneral(2, 105);
    legions()->getCurrentFormation()->setTroop(0, 201);
    EXPECT_TRUE(legions()->isChanged());

    // Selecting the legion that is already current is enough to parse its string again and reset
    // the changed flag.
    legions()->selectFormation(1);
    EXPECT_FALSE(legions()->isChanged());
    EXPECT_EQ(legions()->getCurrentFormation()->toString(), "103,0,0,0$101,0,0,0$0,0,0,0$0,0,0,0$0,0,0,0")
        << "the edit is dropped";
    EXPECT_EQ(legions()->getFormationString(1), kSecond);

    legions()->getCurrentFormation()->setGeneral(2, 105);
    legions()->getCurrentFormation()->setTroop(0, 201);
    legions()->commitCurrentFormation();
    // A commit stores the padded form with five slots, so the string no longer has the two slots
    // it came with.
    EXPECT_EQ(legions()->getFormationString(1), "103,201,0,0$101,0,0,0$105,0,0,0$0,0,0,0$0,0,0,0");
    EXPECT_EQ(legions()->getFormationString(0), "101,0,0,0") << "only the current index";
    EXPECT_TRUE(legions()->isChanged()) << "committing leaves the flag to the editor";
    legions()->clearChanged();
    EXPECT_FALSE(legions()->isChanged());

    legions()->selectFormation(1);
    EXPECT_EQ(legions()->getCurrentFormation()->toString(), legions()->getFormationString(1));
}

TEST_F(CFormationConfigTest, AutoFillFillsTheCurrentLegion) {
    own({101, 102, 103});
    legions()->setFormations("103,0,0,0");
    legions()->selectFormation(0);
    EXPECT_TRUE(legions()->autoFill());
    // 103 keeps the first slot and gets no troop, while the other two owned generals take the next
    // slots and the last two stay empty.
    EXPECT_EQ(legions()->getCurrentFormation()->toString(),
              "103,0,0,0$102,201,0,0$101,201,202,203$0,0,0,0$0,0,0,0");
    EXPECT_TRUE(legions()->isChanged());
}

TEST_F(CFormationConfigTest, ArmiesAreReadFromTheStoredStringsOfLegionsZeroToTwo) {
    own({101, 102, 103});
    GeneralInfoManager::getInstance()->refresh(101, GeneralInfoManager::kReasonGeneralObtained)->troops = {
        {201, "", 10, 20, 40}};
    // The doubled '#' leaves legion 1 empty. Legion 3 gets a real general, so its refusal below
    // comes from the index and not from missing content.
    legions()->setFormations(kFirst + "##" + kSecond + "#104,0,0,0");
    legions()->selectFormation(0);
    legions()->getCurrentFormation()->setGeneral(2, 103);

    struct Case {
        int index;
        bool answered;
        Ints ids;
        int power;
    };
    // The ids follow the slots written in the string without padding: five for kFirst, two for
    // kSecond, and a single 0 for an empty string. The powers come to 2140 for legion 0 and 1840
    // for legion 2.
    const Case cases[] = {
        // Not the edited record: 103 is not counted.
        {0, true, {101, 102, 0, 0, 0}, 910 + 1200 + 20 + 10},
        {1, true, {0}, 0},
        {2, true, {103, 101}, 900 + 910 + 20 + 10},
        {3, false, {7}, 0},
        {-1, false, {7}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The 7 is a marker: a refused call leaves it in place, and an answered one replaces the
        // vector's content instead of appending.
        Ints ids{7};
        EXPECT_EQ(legions()->getArmyGeneralIds(c.index, ids), c.answered);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(legions()->getArmyPower(c.index), c.power);
    }
}

TEST_F(CFormationConfigTest, TheListOffsetIsKept) {
    // 316.7 has no exact binary form, so exact equality would fail if the offset passed through a
    // float or an integer.
    legions()->setListOffset(316.7);
    EXPECT_EQ(legions()->getListOffset(), 316.7);
}

}  // namespace
