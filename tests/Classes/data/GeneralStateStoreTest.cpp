/*
 * Exercises the store that holds the state of each general: level, grade, rarity, equipment slots
 * and bonuses. Records come from the login's item list, from the login details, from a grant, or
 * from setting a level or grade, and each way starts with different values. Most tests change the
 * store and compare a Snapshot of what it then answers. SetUp writes the general and item tables
 * first, since they decide which ids are general cards and what a grant starts with.
 */
#include "Classes/data/GeneralStateStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/Classes/data/CardTablesTest.h"

namespace {

using Ints = std::vector<int>;

// Bundles the answers for one general so that a single comparison also catches a change in a field
// the test was not about.
struct Snapshot {
    int level;
    int grade;
    std::string gradeName;
    int rarity;
    Ints slots;
    Ints bonuses;

    bool operator==(const Snapshot& other) const {
        return level == other.level && grade == other.grade && gradeName == other.gradeName &&
               rarity == other.rarity && slots == other.slots && bonuses == other.bonuses;
    }
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. It prints
// the number of slots but neither their flags nor the bonuses, so a mismatch in those alone shows
// two equal texts.
void PrintTo(const Snapshot& s, std::ostream* out) {
    *out << "level " << s.level << ", grade " << s.grade << " " << s.gradeName << ", rarity " << s.rarity
         << ", " << s.slots.size() << " slots";
}

// What the store answers for one general; kFresh: a general just owned from the login's item list.
const Snapshot kFresh{1, 0, "无", 0, {0, 0, 0, 0, 0}, {0, 0, 0}};

// Generals 110001 (startlevel 2, rarity 3) and 110002 have cards; 110003 has a card but no table row, and
// 110004 (startlevel 5) a row but no card; 120001 is a troop card.
class GeneralStateStoreTest : public CardTablesTest {
protected:
    void SetUp() override {
        CardTablesTest::SetUp();
        writeTable("t_general.xml",
                   "<g general_id=\"110001\" startlevel=\"2\" Rarity=\"3\" atk=\"100\"/>"
                   "<g general_id=\"110002\"/><g general_id=\"110004\" startlevel=\"5\"/>");
        writeTable("t_iteminfo.xml",
                   "<i itemID=\"110001\" itemType=\"11\"/><i itemID=\"110002\" itemType=\"11\"/>"
                   "<i itemID=\"110003\" itemType=\"11\"/><i itemID=\"120001\" itemType=\"10\"/>");
        // Fixes the account's maximum level, on which the training cost and the level cap depend.
        DB_User::getInstance()->setMaxLevel(80);
    }

    // Only reads, so it can be taken of a general that is not owned without creating a record. The
    // values must follow the field order of Snapshot.
    static Snapshot snapshot(int id) {
        const GeneralStateStore* s = store();
        return {s->getLevel(id),          s->getGrade(id),
                s->getGradeName(id),      s->getRarity(id),
                s->getEquipSlotFlags(id), {s->getEquipAtk(id), s->getEquipDef(id), s->getEquipHp(id)}};
    }
};

TEST_F(GeneralStateStoreTest, GradeNames) {
    struct Case {
        int grade;
        const char* name;
    };
    // Names count down as the grade goes up: grade 1 is the ninth rank and grade 9 the first.
    // Numbers outside 1 to 9 share the name for none.
    for (const Case& c : {Case{0, "无"}, Case{10, "无"}, Case{-1, "无"}, Case{INT_MIN, "无"}, Case{1, "九品"},
                          Case{2, "八品"}, Case{5, "五品"}, Case{8, "二品"}, Case{9, "一品"}}) {
        EXPECT_EQ(getGradeName(c.grade), c.name) << c.grade;
    }
}

TEST_F(GeneralStateStoreTest, AGeneralNotOwnedReadsItsDefaults) {
    // Level 1 is a fixed default and grade 2 comes from startlevel, but the table's rarity 3 is
    // not used until the general is granted. The empty slot list is how the tests recognise a
    // general that is not owned.
    EXPECT_EQ(snapshot(110001), (Snapshot{1, 2, "八品", 0, {}, {0, 0, 0}}));
    // Not in the general table either.
    EXPECT_EQ(snapshot(110003), (Snapshot{1, 0, "", 0, {}, {0, 0, 0}}));

    // Rarity, slots and equipment need an owned general; level and grade make one.
    store()->setRarity(110001, 4);
    store()->clearEquipSlots(110001);
    EXPECT_FALSE(store()->putOnEquip(110001, 0, 1, 1, 1));
    EXPECT_TRUE(store()->getEquipSlotFlags(110001).empty());
    store()->setLevel(110001, 7);
    // A record made by setLevel starts blank, so the grade drops from the table's 2 to 0 and its
    // name is empty.
    EXPECT_EQ(snapshot(110001), (Snapshot{7, 0, "", 0, {0, 0, 0, 0, 0}, {0, 0, 0}}));
    // Made through the grade, the record has level 0, not the 1 reported for a general that is not
    // owned.
    store()->setGrade(110002, 9);
    EXPECT_EQ(snapshot(110002), (Snapshot{0, 9, "一品", 0, {0, 0, 0, 0, 0}, {0, 0, 0}}));
}

TEST_F(GeneralStateStoreTest, TheLoginItemListOwnsTheGeneralCards) {
    // Creates a record beforehand so that the item list has something to replace.
    store()->setLevel(110002, 30);
    // Entries are split by "#" and begin with the id. The last one has no count and is still
    // accepted, while the empty entry and "abc" yield no general.
    store()->initFromItems("110001,1#110002,3,9#120001,2#999,1#abc##110003");
    EXPECT_EQ(snapshot(110001), kFresh);
    // A record it had is replaced.
    EXPECT_EQ(snapshot(110002), kFresh);
    EXPECT_EQ(snapshot(110003), kFresh);
    // Troop cards and ids the item table lacks are not generals.
    EXPECT_TRUE(store()->getEquipSlotFlags(120001).empty());
    EXPECT_TRUE(store()->getEquipSlotFlags(999).empty());
    EXPECT_TRUE(store()->getEquipSlotFlags(0).empty());
}

TEST_F(GeneralStateStoreTest, TheLoginDetailsSetEachGeneral) {
    store()->initFromItems("110001,1#110002,1");
    store()->initDetails("");
    EXPECT_EQ(snapshot(110001), kFresh);

    // An entry holds twelve fields: id, level, grade, five slot flags, attack, defence, hit points
    // and rarity. The one for 110002 has ten and is skipped, and the thirteenth field of 110003 is
    // ignored.
    store()->initDetails(
        "110001,12,3,1,0,1,0,0,40,50,60,4#"
        // Too short, not a general card, unknown: skipped.
        "110002,5,1,0,0,0,0,0,0,0#120001,5,1,0,0,0,0,0,1,1,1,1#999,5,1,0,0,0,0,0,1,1,1,1#"
        // A general card the item list did not name gets a record.
        "110003,2,1,0,0,0,0,1,0,0,7,1,extra");
    EXPECT_EQ(snapshot(110001), (Snapshot{12, 3, "七品", 4, {1, 0, 1, 0, 0}, {40, 50, 60}}));
    EXPECT_EQ(snapshot(110002), kFresh);
    EXPECT_TRUE(store()->getEquipSlotFlags(120001).empty());
    EXPECT_TRUE(store()->getEquipSlotFlags(999).empty());
    EXPECT_EQ(snapshot(110003), (Snapshot{2, 1, "九品", 1, {0, 0, 0, 0, 1}, {0, 0, 7}}));
}

TEST_F(GeneralStateStoreTest, AGrantedGeneralStartsAtItsTableGradeAndRarity) {
    EXPECT_TRUE(store()->addGeneral(110001));
    EXPECT_EQ(snapshot(110001), (Snapshot{1, 2, "八品", 3, {0, 0, 0, 0, 0}, {0, 0, 0}}));
    store()->setLevel(110001, 9);
    // A second grant is refused and leaves the record alone, so the level stays 9.
    EXPECT_FALSE(store()->addGeneral(110001));
    EXPECT_EQ(store()->getLevel(110001), 9);
    // A general the table lacks starts at grade 0 and rarity 0.
    EXPECT_TRUE(store()->addGeneral(110003));
    EXPECT_EQ(snapshot(110003), kFresh);
}

TEST_F(GeneralStateStoreTest, TrainingCosts) {
    struct Case {
        int level;
        int cost;
    };
    // The costs fit (level + 1) * level * 5 * (level / 10 + 1) + 40 with whole-number division:
    // level 10 gives 11 * 10 * 5 * 2 + 40 = 1140. Level 80, the maximum set in SetUp, costs 0,
    // while 81 follows the formula again. For INT_MAX the result stops at INT_MAX instead of
    // overflowing.
    for (const Case& c : {Case{1, 50}, Case{9, 490}, Case{10, 1140}, Case{19, 3840}, Case{80, 0},
                          Case{81, 82 * (81 * 5 * 9) + 40}, Case{INT_MAX, INT_MAX}}) {
        store()->setLevel(110001, c.level);
        EXPECT_EQ(store()->getTrainCost(110001), c.cost) << c.level;
    }
}

TEST_F(GeneralStateStoreTest, TheTrainingCostOfAGeneralNotOwnedOwnsNothing) {
    // 40 is what the cost formula gives for level 0, although getLevel answers 1 for a general
    // that is not owned.
    EXPECT_EQ(store()->getTrainCost(110004), 40);
    EXPECT_TRUE(store()->getEquipSlotFlags(110004).empty());
    // So a later grant still gives it level 1 and its table grade.
    EXPECT_TRUE(store()->addGeneral(110004));
    EXPECT_EQ(store()->getLevel(110004), 1);
    EXPECT_EQ(store()->getGrade(110004), 5);
}

TEST_F(GeneralStateStoreTest, TheLevelCapIsTheAccountLevelWithinItsCap) {
    DB_User* user = DB_User::getInstance();
    user->setLevel(30);
    // Neither general is owned here; the cap is the smaller of the account's level and its
    // maximum, first 30 of 80, then 20 against 30.
    EXPECT_EQ(store()->getLevelCap(110001), 30);
    user->setMaxLevel(20);
    EXPECT_EQ(store()->getLevelCap(110002), 20);
}

TEST_F(GeneralStateStoreTest, EquipmentFillsEachSlotOnce) {
    store()->addGeneral(110001);
    EXPECT_TRUE(store()->putOnEquip(110001, 2, 10, 20, 30));
    // A filled slot refuses a second item, and the bonuses checked below show that the refused
    // values were not added.
    EXPECT_FALSE(store()->putOnEquip(110001, 2, 10, 20, 30));
    for (const int slot : {5, -1}) {
        EXPECT_FALSE(store()->putOnEquip(110001, slot, 1, 1, 1)) << slot;
    }
    // Slot 0 is free, so the negative bonus alone causes the refusal, and the slot must stay
    // empty.
    EXPECT_FALSE(store()->putOnEquip(110001, 0, 1, -1, 1));
    EXPECT_EQ(store()->getEquipSlotFlags(110001), (Ints{0, 0, 1, 0, 0}));
    EXPECT_EQ(snapshot(110001).bonuses, (Ints{10, 20, 30}));

    // Attack already stands at 10, so adding INT_MAX would overflow; the sum is held at INT_MAX.
    EXPECT_TRUE(store()->putOnEquip(110001, 4, INT_MAX, 0, 0));
    EXPECT_EQ(store()->getEquipAtk(110001), INT_MAX);
}

TEST_F(GeneralStateStoreTest, APromotionEmptiesTheSlotsAndKeepsTheBonuses) {
    store()->addGeneral(110001);
    ASSERT_TRUE(store()->putOnEquip(110001, 0, 40, 0, 0));
    ASSERT_TRUE(store()->putOnEquip(110001, 1, 10, 0, 0));
    // The general table's attack includes the store's equipment bonus, here 40 + 10 = 50.
    const int attack = GeneralTable::getInstance()->find(110001)->getAtk();
    EXPECT_EQ(attack, 300 + 50);

    // A promotion takes two calls, since the new grade and the emptied slots are set separately.
    store()->setGrade(110001, 3);
    store()->clearEquipSlots(110001);
    EXPECT_EQ(store()->getEquipSlotFlags(110001), (Ints{0, 0, 0, 0, 0}));
    EXPECT_EQ(store()->getEquipAtk(110001), 50);
    EXPECT_EQ(store()->getGradeName(110001), "七品");
    // The table's attack depends on the bonuses kept in the store, so clearing the slots must not
    // lower it.
    EXPECT_EQ(GeneralTable::getInstance()->find(110001)->getAtk(), attack);
    // The emptied slot takes an item again, on top of the bonuses already gathered.
    EXPECT_TRUE(store()->putOnEquip(110001, 0, 1, 0, 0));
}

}  // namespace
