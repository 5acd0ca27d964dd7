/*
 * Checks a legion read from text such as "101,201,202,203$102", where $ parts the positions and
 * commas part a general from his three troops. The legion offers its ids as general slots, as a
 * flat list of troop slots and as positions; whatever writes one view must keep the others in
 * step, which expectListsAgree verifies after the changes. The tests go from parsing and index
 * bounds through the setters and the automatic fills to the power sums. The fills and sums also
 * depend on shared managers: the owned generals, the current legion and the troops kept per
 * general.
 */
#include "Classes/data/LegionFormation.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/Classes/battle/LegionTablesTest.h"

namespace {

using Ints = std::vector<int>;

class LegionFormationTest : public LegionTablesTest {
protected:
    // Reads the flat general list and not the positions, so comparing it with the expected ids
    // tests that view by itself.
    static Ints generalIds(const LegionFormation& legion) {
        Ints ids;
        for (const LegionSlot& slot : legion.getGeneralSlots()) {
            ids.push_back(slot.id);
        }
        return ids;
    }
    // Gives three ids per position in position order: entries 3 to 5 belong to position 1.
    static Ints troopIds(const LegionFormation& legion) {
        Ints ids;
        for (const LegionSlot& slot : legion.getTroopSlots()) {
            ids.push_back(slot.id);
        }
        return ids;
    }

    // The three lists hold the same ids and the codes of their slots.
    static void expectListsAgree(const LegionFormation& legion) {
        std::vector<LegionPosition> positions;
        legion.copyPositions(positions);
        // The sizes are asserted, not just expected, because the loop below indexes all three
        // lists by the position count.
        ASSERT_EQ(legion.getGeneralSlots().size(), positions.size());
        ASSERT_EQ(legion.getTroopSlots().size(), positions.size() * 3);
        for (size_t p = 0; p < positions.size(); ++p) {
            EXPECT_EQ(positions[p].slots[0].code, "0");
            EXPECT_EQ(legion.getGeneralSlots()[p].code, "0");
            EXPECT_EQ(legion.getGeneralSlots()[p].id, positions[p].getGeneralId());
            for (int k = 0; k < 3; ++k) {
                // Troop k of position p lies at p * 3 + k in the flat list but at k + 1 within the
                // position, since slot 0 there is the general. For p = 2 and k = 1 that is flat
                // index 7 and slot 2, with code "22".
                const LegionSlot& flat = legion.getTroopSlots()[p * 3 + k];
                EXPECT_EQ(flat.code, std::to_string(21 + k));
                EXPECT_EQ(positions[p].slots[k + 1].code, flat.code);
                EXPECT_EQ(positions[p].slots[k + 1].id, flat.id);
            }
        }
    }
};

TEST_F(LegionFormationTest, ParsingPadsToFivePositionsAndWritesEveryValueBack) {
    struct Case {
        const char* legion;
        const char* written;
        Ints generals;
    };
    const Case cases[] = {
        {"101,201,202,203$102,204,205,206",
         "101,201,202,203$102,204,205,206$0,0,0,0$0,0,0,0$0,0,0,0",
         {101, 102, 0, 0, 0}},
        {"101,201,202,203$102,204,205,206$103,1,2,3$104,4,5,6$105,7,8,9",
         "101,201,202,203$102,204,205,206$103,1,2,3$104,4,5,6$105,7,8,9",
         {101, 102, 103, 104, 105}},
        // Missing values read 0; values past the fourth have no slot; no leading digits read 0.
        {"101$102,7$x,1,2,3,4", "101,0,0,0$102,7,0,0$0,1,2,3$0,0,0,0$0,0,0,0", {101, 102, 0, 0, 0}},
        {"", "0,0,0,0$0,0,0,0$0,0,0,0$0,0,0,0$0,0,0,0", {0, 0, 0, 0, 0}},
        // Positions past the fifth are kept.
        {"1,0,0,0$2,0,0,0$3,0,0,0$4,0,0,0$5,0,0,0$6,0,0,0",
         "1,0,0,0$2,0,0,0$3,0,0,0$4,0,0,0$5,0,0,0$6,0,0,0",
         {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legion);
        const LegionFormation legion = parsed(c.legion);
        EXPECT_EQ(legion.toString(), c.written);
        EXPECT_EQ(generalIds(legion), c.generals);
        // Holds for the row with six positions too: the count stays at 5 while the lists and the
        // written text keep the sixth.
        EXPECT_EQ(legion.getPositionCount(), 5);
        // Padding and parsing are not changes, so a legion just read is not marked.
        EXPECT_FALSE(legion.isChanged());
        expectListsAgree(legion);
    }
}

// A default-built legion has no positions at all until padPositions is called, unlike one parsed
// from an empty text, which already has five.
TEST_F(LegionFormationTest, ARecordIsBuiltEmptyAndSettersOutsideItChangeNothing) {
    LegionFormation legion;
    EXPECT_EQ(legion.getPositionCount(), 0);
    EXPECT_TRUE(legion.hasNoGeneral(101));
    legion.setGeneral(0, 101);
    legion.setTroop(0, 201);
    EXPECT_EQ(legion.toString(), "");
    EXPECT_FALSE(legion.isChanged());

    legion.padPositions();
    EXPECT_EQ(legion.toString(), "0,0,0,0$0,0,0,0$0,0,0,0$0,0,0,0$0,0,0,0");
    // 5 is the first position past the end. INT_MAX and, below, INT_MIN show that extreme indices
    // are turned away as well.
    for (const int position : {-1, 5, INT_MAX}) {
        legion.setGeneral(position, 101);
    }
    // Five positions of three troops give the flat indices 0 to 14, so 15 is the first one
    // outside.
    for (const int flat : {-1, 15, INT_MIN}) {
        legion.setTroop(flat, 201);
    }
    EXPECT_EQ(legion.toString(), "0,0,0,0$0,0,0,0$0,0,0,0$0,0,0,0$0,0,0,0");
    EXPECT_FALSE(legion.isChanged());
}

TEST_F(LegionFormationTest, SettersWriteBothListsAndQueriesReadThem) {
    // The text has four positions and the fifth is padded, which lets setGeneral(4, 101) below
    // find a place.
    LegionFormation legion = parsed("0,0,0,0$105,201,0,0$0,0,0,0$0,201,0,0");
    EXPECT_EQ(legion.getLeadGeneral(), 105) << "position 0 is empty";
    EXPECT_FALSE(legion.hasNoGeneral(105));
    EXPECT_TRUE(legion.hasNoGeneral(101));
    EXPECT_EQ(legion.countTroop(201), 2) << "across positions";

    // The index is flat: 7 / 3 is position 2 and 7 % 3 is 1, the second troop slot.
    legion.setTroop(7, 222);
    EXPECT_EQ(legion.getTroopSlots()[7].code, "22");
    EXPECT_EQ(legion.toString(), "0,0,0,0$105,201,0,0$0,0,222,0$0,201,0,0$0,0,0,0")
        << "slot 22 of position 2";
    EXPECT_TRUE(legion.isChanged());
    // Lowered between the two setters, so that the next check shows setGeneral raising the flag by
    // itself.
    legion.clearChanged();
    legion.setGeneral(4, 101);
    EXPECT_TRUE(legion.isChanged());
    EXPECT_FALSE(legion.hasNoGeneral(101));
    expectListsAgree(legion);

    // The flag has to be down before clear(), otherwise the check below could not tell whether
    // clear() raised it.
    legion.clearChanged();
    legion.clear();
    EXPECT_EQ(legion.toString(), "0,0,0,0$0,0,0,0$0,0,0,0$0,0,0,0$0,0,0,0");
    EXPECT_EQ(legion.getLeadGeneral(), 0) << "every position empty";
    EXPECT_FALSE(legion.isChanged()) << "clearing leaves the flag";
    expectListsAgree(legion);
}

TEST_F(LegionFormationTest, FillingGeneralsTakesTheFreeHighestRatedFirstAndEqualRatingsInIdOrder) {
    own({101, 102, 103});
    // Positions 1 and 3 are free. The generals already placed, 104, 105 and 106, are not owned
    // here and still keep their places.
    LegionFormation legion = parsed("104,0,0,0$0,0,0,0$105,0,0,0$0,0,0,0$106,0,0,0");
    EXPECT_TRUE(legion.fillGenerals());
    // 102 goes to the first gap. 101 and 103 are both rated 900, so 101 takes the second gap and
    // 103 is left over.
    EXPECT_EQ(generalIds(legion), (Ints{104, 102, 105, 101, 106})) << "1200, then the 900 of the lower id";
    EXPECT_TRUE(legion.isChanged());
    expectListsAgree(legion);

    // 103 is owned and free in this legion, so the false result comes from the lack of room and
    // not from a lack of generals.
    LegionFormation full = parsed("104,0,0,0$102,0,0,0$105,0,0,0$101,0,0,0$106,0,0,0");
    EXPECT_FALSE(full.fillGenerals()) << "no empty position";
    EXPECT_FALSE(full.isChanged());
}

TEST_F(LegionFormationTest, FillingGeneralsLeavesOutThoseOfTheCurrentLegion) {
    own({101, 102, 103});
    // The legion has to be the selected one here, because the generals to leave out are those of
    // the current legion. That leaves 103 as the one candidate.
    legions()->setFormations("102,0,0,0$101,0,0,0");
    legions()->selectFormation(0);
    LegionFormation* legion = legions()->getCurrentFormation();
    EXPECT_TRUE(legion->fillGenerals());
    EXPECT_EQ(generalIds(*legion), (Ints{102, 101, 103, 0, 0}))
        << "one free general, two positions stay empty";

    // Opens a gap at position 2 first, so that the missing generals, and not a full legion, make
    // the fill return false.
    legions()->getCurrentFormation()->setGeneral(2, 0);
    BagManager::destroyInstance();
    EXPECT_FALSE(legions()->getCurrentFormation()->fillGenerals()) << "no free general";
}

TEST_F(LegionFormationTest, FillingTroopsGivesEachPositionItsGeneralsFirstThreeTroops) {
    // The old troops are 9 where they should visibly be replaced. Position 2 turns from 9,9,9 into
    // zeros, so a general without troops clears his slots.
    LegionFormation legion = parsed("101,9,9,9$102,9,9,9$103,9,9,9$105,0,0,0$106,9,9,9");
    EXPECT_TRUE(legion.fillTroops());
    EXPECT_EQ(troopIds(legion), (Ints{201, 202, 203, 201, 0, 0, 0, 0, 0, 203, 201, 202, 201, 0, 0}))
        << "shorter lists leave slots 0, a longer one gives its first three";
    EXPECT_FALSE(legion.isChanged()) << "troops alone do not mark the legion";
    expectListsAgree(legion);

    // The fill works from position 0 onwards and stops at the unknown general. Position 0 is
    // already written by then, so a false result does not mean an unchanged legion.
    LegionFormation unknown = parsed("101,0,0,0$109,9,9,9$102,9,9,9");
    EXPECT_FALSE(unknown.fillTroops()) << "the general table lacks 109";
    EXPECT_EQ(unknown.toString(), "101,201,202,203$109,9,9,9$102,9,9,9$0,0,0,0$0,0,0,0")
        << "later ones untouched";
}

TEST_F(LegionFormationTest, AutoFillAfterClearingTakesTheFiveHighestRatedOwnedGenerals) {
    own({101, 102, 103, 104, 105, 106, 107});
    LegionFormation legion = parsed("106,201,0,0$0,0,0,0$0,0,0,0$0,0,0,0$0,0,0,0");
    // 106 stands in the legion until this call, and clearing makes him a candidate like the
    // others. He and 104 are the two of the seven who are not placed.
    legion.clear();
    EXPECT_TRUE(legion.autoFill());
    EXPECT_EQ(generalIds(legion), (Ints{107, 102, 101, 103, 105}));
    EXPECT_EQ(legion.toString(), "107,202,0,0$102,201,0,0$101,201,202,203$103,0,0,0$105,203,201,202");

    // No position is free this time, so the result is true without any general being placed.
    EXPECT_TRUE(legion.autoFill()) << "the troops are set again";
    LegionFormation empty = parsed("");
    BagManager::destroyInstance();
    EXPECT_FALSE(empty.autoFill()) << "no general to place, and empty positions have no troops";
}

TEST_F(LegionFormationTest, PowerSumsEachGeneralWithHisOwnTroops) {
    own({101, 102, 103});
    GeneralInfo* info =
        GeneralInfoManager::getInstance()->refresh(101, GeneralInfoManager::kReasonGeneralObtained);
    info->troops = {{201, "", 10, 20, 30}, {202, "", 1, 2, 3}, {203, "", 0, 0, 0}};
    GeneralInfoManager::getInstance()->refresh(102, GeneralInfoManager::kReasonGeneralObtained)->troops = {
        {201, "", 100, 0, 4}};

    struct Case {
        const char* legion;
        int atk;
        int def;
        int hp;
        int power;
    };
    const Case cases[] = {
        // 101: 900 + 10 + 1 attack, 20 + 2 defence, 33 hit points: 911 + 22 + floor(8.25).
        {"101,0,0,0", 911, 22, 33, 941},
        // 103 has no general information: his own values only. 109 is not in the general table.
        {"103,0,0,0$109,0,0,0$0,0,0,0", 900, 0, 0, 900},
        // The legion's own troop slots do not count; 102's troop adds 4 hit points (floor of 1).
        {"102,202,202,202$101,0,0,0", 2211, 22, 37, 2242},
        {"", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legion);
        const LegionFormation legion = parsed(c.legion);
        EXPECT_EQ(legion.getAtkSum(), c.atk);
        EXPECT_EQ(legion.getDefSum(), c.def);
        EXPECT_EQ(legion.getHpSum(), c.hp);
        // In the third row 102 gives 1200 + 100 attack and 101 gives 911, together 2211. Of 37 hit
        // points a quarter is 9.25, so the power is 2211 + 22 + 9 = 2242. Rounding per general, 8
        // + 1, gives the same 9, so this row does not tell the two ways apart.
        EXPECT_EQ(legion.getPower(), c.power);
    }
}

TEST_F(LegionFormationTest, PowerRoundsAQuarterOfTheHitPointsDownAndSaturates) {
    EXPECT_EQ((LegionPower{0, 0, 10}).getPower(), 2) << "floor of 2.5";
    // Attack and defence alone pass the int range when added. The result must stop at the limit
    // and not wrap to a negative power.
    EXPECT_EQ((LegionPower{INT_MAX, INT_MAX, INT_MAX}).getPower(), INT_MAX);
    // The lower end is the int limit and not 0: a negative power is passed on as it is.
    EXPECT_EQ((LegionPower{INT_MIN, 0, 0}).getPower(), INT_MIN);

    own({101, 102});
    // 101's own 900 attack plus INT_MAX is already too large before 102 is added, so the limit
    // must hold both within one general and across the legion.
    GeneralInfoManager::getInstance()->refresh(101, GeneralInfoManager::kReasonGeneralObtained)->troops = {
        {201, "", INT_MAX, INT_MAX, INT_MAX}};
    GeneralInfoManager::getInstance()->refresh(102, GeneralInfoManager::kReasonGeneralObtained)->troops = {
        {201, "", INT_MAX, 0, 0}};
    const LegionFormation legion = parsed("101,0,0,0$102,0,0,0");
    EXPECT_EQ(legion.getAtkSum(), INT_MAX);
    // 102 adds 0 hit points, so this sum reaches the limit exactly, without going past it.
    EXPECT_EQ(legion.getHpSum(), INT_MAX);
    EXPECT_EQ(legion.getPower(), INT_MAX);
}

}  // namespace
