/*
 * Checks the bag of items and what a change to it sets off elsewhere. grantReward adds to the bag
 * and, depending on the item's type, credits the account, hands a new card to its own store,
 * raises a badge or reports gems. init takes over the login list without those effects, and
 * removeItem may tell a fragment's general. The bag, account, badge flags and stores are
 * singletons, so loops over cases destroy the ones they compare. The later tests cover the lists,
 * the exchange limit and the comparison functions that read the same bag.
 */
#include "Classes/data/BagManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/social/CMail.h"
#include "tests/Classes/data/CardTablesTest.h"
#include "tests/support/GeneralChangeRecorder.h"

namespace {

using Ints = std::vector<int>;
using Calls = std::vector<std::string>;

// Item ids of the fixture's item table: one of every type, the currencies (type 13, as the sample pack
// has them) and the general cards of the general table.
constexpr int kEquipBase = 200000;  // + slot 0 to 9
constexpr int kTroopCard = 120001;
constexpr int kGeneralCard = 110001;
constexpr int kFormationCard = 400001;
constexpr int kOrdinary = 5001;
constexpr int kStrategyCard = 600001;
constexpr int kFragment = 310001;
constexpr int kCounsellorCard = 700001;
// In neither table.
constexpr int kUnknown = 999;

// The fields that are not set here keep the defaults of the struct, so a case that needs a name or
// a card flag sets it afterwards.
_ItemInfo reward(int count, int value = 0) {
    _ItemInfo info;
    info.count = count;
    info.value = value;
    return info;
}

// Generals 110001 (kingdom 1, strong, rarity 3), 110002 (kingdom 2, weak, rarity 1) and 110004 (kingdom 1,
// rarity 2, a general without a card); 110003 is a card without a general.
class BagManagerTest : public CardTablesTest {
protected:
    void SetUp() override {
        CardTablesTest::SetUp();
        std::string items;
        // For equipment the type number is the slot, so 200000 to 200009 cover the types 0 to 9
        // once each.
        for (int slot = 0; slot <= 9; ++slot) {
            items += item(kEquipBase + slot, slot);
        }
        // The currencies share type 13 with the ordinary item, so they are told apart by id, and a
        // list of type 13 contains them too.
        for (const int currency : {10, 20, 30, 40, 80}) {
            items += item(currency, 13);
        }
        // The fragment's row is written out because item() has no ItemValue. That value names
        // general 110001, who is told when fragments are removed.
        items += item(kTroopCard, 10) + item(110001, 11) + item(110002, 11) + item(110003, 11) +
                 item(kFormationCard, 12) + item(kOrdinary, 13) + item(kStrategyCard, 14) +
                 "<i itemID=\"310001\" itemType=\"18\" ItemValue=\"110001\"/>" + item(kCounsellorCard, 19);
        writeTable("t_iteminfo.xml", items);
        writeTable("t_general.xml",
                   "<g general_id=\"110001\" type1=\"1\" atk=\"1000\" def=\"100\" hp=\"1000\" Rarity=\"3\"/>"
                   "<g general_id=\"110002\" type1=\"2\" atk=\"10\" def=\"10\" hp=\"10\" Rarity=\"1\"/>"
                   "<g general_id=\"110004\" type1=\"1\" atk=\"500\" def=\"50\" hp=\"500\" Rarity=\"2\"/>");
        // The recorder starts once the tables are written, so it hears only what the test itself
        // causes.
        m_generalChanges = std::make_unique<gx::test::GeneralChangeRecorder>();
    }

    static std::string item(int id, int type) {
        return "<i itemID=\"" + std::to_string(id) + "\" itemType=\"" + std::to_string(type) + "\"/>";
    }

    void TearDown() override {
        m_generalChanges.reset();
        CardTablesTest::TearDown();
    }

    static BagManager* bag() { return BagManager::getInstance(); }
    // What the general information was told.
    Calls generalCalls() const { return m_generalChanges->texts({110001, 110002, 110003, 110004}); }
    static const std::vector<AnalyticsAgent::RewardReport>& rewards() {
        return AnalyticsAgent::getInstance()->getRecordedRewards();
    }

    // The badges raised, by kind.
    static std::vector<std::string> raisedBadges() {
        // The order of the checks is fixed, so a test can compare the whole list and notice a
        // badge too many as well as one missing.
        const NewBadgeFlags* flags = NewBadgeFlags::getInstance();
        std::vector<std::string> raised;
        if (flags->isFormationNew()) {
            raised.push_back("formation");
        }
        if (flags->isGeneralNew()) {
            raised.push_back("general");
        }
        if (flags->isTroopNew()) {
            raised.push_back("troop");
        }
        for (int slot = 0; slot < NewBadgeFlags::kEquipSlots; ++slot) {
            if (flags->isEquipNew(slot)) {
                raised.push_back("equip" + std::to_string(slot));
            }
        }
        if (flags->isItemNew()) {
            raised.push_back("item");
        }
        return raised;
    }

    // Every pair and triple of the ids keeps the rules of a strict weak order.
    template <class T, class Compare>
    static void expectStrictWeakOrder(const std::vector<T>& values, Compare less) {
        // std::stable_sort needs these rules, and its behaviour is undefined when a comparison
        // breaks them. All triples are tried, which grows with the cube of the number of values,
        // so the lists are kept short.
        for (const T& a : values) {
            EXPECT_FALSE(less(a, a));
            for (const T& b : values) {
                EXPECT_FALSE(less(a, b) && less(b, a));
                for (const T& c : values) {
                    if (less(a, b) && less(b, c)) {
                        EXPECT_TRUE(less(a, c));
                    }
                    // Two values tie when neither comes before the other. Ties must carry over
                    // from a to c as well, and this is the rule a special case for missing ids
                    // breaks most easily.
                    const bool abTie = !less(a, b) && !less(b, a);
                    const bool bcTie = !less(b, c) && !less(c, b);
                    if (abTie && bcTie) {
                        EXPECT_TRUE(!less(a, c) && !less(c, a));
                    }
                }
            }
        }
    }

    // The comparison is checked before it is used, and the sort runs on the copy passed in. The
    // sort is stable, so ids that tie keep their input order, and the expected lists rely on that.
    template <class Compare>
    static Ints sorted(Ints ids, Compare less) {
        expectStrictWeakOrder(ids, less);
        std::stable_sort(ids.begin(), ids.end(), less);
        return ids;
    }

    std::unique_ptr<gx::test::GeneralChangeRecorder> m_generalChanges;
};

TEST_F(BagManagerTest, CurrenciesChangeTheAccountAndStayInTheBag) {
    DB_User* user = DB_User::getInstance();
    user->setGem(5);
    user->setMaxLevel(80);
    // The result tells whether the id is new to the bag. It is true here and for the first grant
    // of 80, and false for the second.
    EXPECT_TRUE(bag()->grantReward(10, reward(7), "任务"));
    bag()->grantReward(20, reward(100), "任务");
    bag()->grantReward(30, reward(30), "任务");
    bag()->grantReward(40, reward(10), "任务");
    EXPECT_TRUE(bag()->grantReward(80, reward(50), "邮箱"));
    EXPECT_FALSE(bag()->grantReward(80, reward(20), "签到"));

    EXPECT_EQ(user->getMoney(), 7);
    // No account-level table: the experience is kept without a level.
    EXPECT_EQ(user->getExp(), 100);
    EXPECT_EQ(user->getLevel(), 1);
    EXPECT_EQ(user->getPower(), 30) << "a stamina reward goes past the maximum";
    // The account drops what goes over the cap, but the bag still counts the full 10 below.
    EXPECT_EQ(user->getCappedCounter(), 0) << "the counter's cap is 0";
    // Each report carries the gems after its addition, so it follows it.
    ASSERT_EQ(rewards().size(), 2u);
    EXPECT_EQ(rewards()[0].reason, "邮箱");
    EXPECT_EQ(rewards()[0].currency, "宝石");
    EXPECT_EQ(rewards()[0].amount, 50);
    // The account began with 5 gems, so the reports carry 5 + 50 = 55 and then 55 + 20 = 75. The
    // other currencies make no report.
    EXPECT_EQ(rewards()[0].balance, 55);
    EXPECT_EQ(rewards()[1].reason, "签到");
    EXPECT_EQ(rewards()[1].balance, 75);
    EXPECT_EQ(user->getGem(), 75);

    // The bag counts what was granted and not what the account holds: 50 + 20 = 70 gems here,
    // against 75 in the account.
    for (const auto& [id, count] :
         std::vector<std::pair<int, int>>{{10, 7}, {20, 100}, {30, 30}, {40, 10}, {80, 70}}) {
        EXPECT_EQ(bag()->getItemCount(id), count) << id;
    }
}

TEST_F(BagManagerTest, EveryItemTypeNewAndAgain) {
    // badges, firstCalls and handedOver describe the first grant of an item, and againCalls the
    // second. handedOver stays empty where no other store takes the item.
    struct Case {
        int id;
        std::vector<std::string> badges;
        Calls firstCalls;
        Calls againCalls;
        std::function<bool()> handedOver;
    };
    std::vector<Case> cases;
    for (int slot = 0; slot <= 9; ++slot) {
        cases.push_back({kEquipBase + slot, {"equip" + std::to_string(slot)}, {}, {}, nullptr});
    }
    // Two cards are granted, yet the troop is only marked as owned and its own count stays at 0.
    // The number of cards is kept in the bag.
    cases.push_back({kTroopCard, {"troop"}, {}, {}, [] {
                         const OwnedTroopSet::Entry* troop = OwnedTroopSet::getInstance()->find(kTroopCard);
                         return troop && troop->owned == 1 && troop->count == 0;
                     }});
    // A new general is announced with reason 7 and his id. A second card for him announces
    // nothing.
    cases.push_back({kGeneralCard, {"general"}, {"7 110001"}, {}, [] {
                         // Owned at level 1 with the table's rarity.
                         return GeneralStateStore::getInstance()->getRarity(kGeneralCard) == 3;
                     }});
    cases.push_back({kFormationCard, {"formation"}, {}, {}, nullptr});
    cases.push_back({kOrdinary, {"item"}, {}, {}, nullptr});
    cases.push_back({kStrategyCard, {}, {}, {}, nullptr});
    // Its general is not in the bag (see RemoveItem).
    cases.push_back({kFragment, {}, {}, {}, nullptr});
    cases.push_back({kCounsellorCard, {}, {}, {}, nullptr});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The flags and the bag are made afresh, so the badges and calls that follow belong to
        // this item alone and the id is new again.
        BagManager::destroyInstance();
        NewBadgeFlags::destroyInstance();
        DB_User::destroyInstance();
        m_generalChanges->clear();

        _ItemInfo first = reward(2, 7);
        first.extra4 = 4;
        first.showCard = true;
        first.name = "名";
        EXPECT_TRUE(bag()->grantReward(c.id, first, ""));
        // This pointer is used again after the second grant, so the test also relies on the entry
        // being updated in place.
        const _ItemInfo* entry = bag()->findItem(c.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->firstTime);
        EXPECT_EQ(entry->count, 2);
        EXPECT_EQ(entry->value, 7);
        EXPECT_EQ(entry->extra4, 4);
        EXPECT_TRUE(entry->showCard);
        EXPECT_EQ(entry->name, "名");
        EXPECT_EQ(raisedBadges(), c.badges);
        EXPECT_EQ(generalCalls(), c.firstCalls);
        if (c.handedOver) {
            EXPECT_TRUE(c.handedOver());
        }

        // Again: no new hand-over, and a badge cleared meanwhile stays down.
        NewBadgeFlags::destroyInstance();
        DB_User::destroyInstance();
        m_generalChanges->clear();
        EXPECT_FALSE(bag()->grantReward(c.id, reward(3, 9), ""));
        // The second reward adds to the count, 2 + 3 = 5, but replaces the value, 7 by 9. It
        // brings no name, and that does not erase the one already stored.
        EXPECT_FALSE(entry->firstTime);
        EXPECT_EQ(entry->count, 5);
        EXPECT_EQ(entry->value, 9);
        EXPECT_EQ(entry->name, "名");
        EXPECT_EQ(raisedBadges(), std::vector<std::string>());
        EXPECT_EQ(generalCalls(), c.againCalls);
    }
}

TEST_F(BagManagerTest, AnIdTheItemTableLacksIsCreditedToTheBagOnly) {
    EXPECT_TRUE(bag()->grantReward(kUnknown, reward(4), ""));
    EXPECT_FALSE(bag()->grantReward(kUnknown, reward(1), ""));
    EXPECT_EQ(bag()->getItemCount(kUnknown), 5);
    EXPECT_EQ(raisedBadges(), std::vector<std::string>());
    EXPECT_TRUE(generalCalls().empty());

    // Removing also works on the bag alone: 4 + 1 - 2 = 3, with no general told.
    EXPECT_EQ(bag()->removeItem(kUnknown, 2), 1);
    EXPECT_EQ(bag()->getItemCount(kUnknown), 3);
    EXPECT_TRUE(generalCalls().empty());
    Ints ids;
    // Lists by type look the type up in the item table, so an id without a row there appears under
    // none of them, although the bag holds it.
    for (int type = 0; type <= 19; ++type) {
        bag()->collectItemsOfType(type, ids);
    }
    EXPECT_EQ(ids, Ints());
}

TEST_F(BagManagerTest, InitFromTheLoginItemList) {
    bag()->grantReward(kOrdinary, reward(9, 9), "");
    bag()->grantReward(kStrategyCard, reward(1), "");
    // The fields are id, count and value. The list has a short entry, two entries without a number
    // and one whose count is not a number, and reading goes on past each of them.
    bag()->init("1001,3#110001,2,8,5#abc#kEquip#5001,x7,4");

    const _ItemInfo* entry = bag()->findItem(1001);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->count, 3);
    EXPECT_EQ(entry->value, 0);
    // Only the map key holds the id after a login list, so itemId stays 0. Rewards from a list do
    // fill it in, as the next test shows.
    EXPECT_EQ(entry->itemId, 0);
    EXPECT_FALSE(entry->firstTime);
    EXPECT_EQ(bag()->findItem(110001)->value, 8);
    // Replaced: the count field does not start with a number.
    EXPECT_EQ(bag()->getItemCount(kOrdinary), 0);
    EXPECT_EQ(bag()->findItem(kOrdinary)->value, 4);
    // Not named: kept.
    EXPECT_EQ(bag()->getItemCount(kStrategyCard), 1);
    // Entries without an id read as id 0.
    EXPECT_TRUE(bag()->hasItem(0));
    // The list changes no account and raises no badge.
    EXPECT_TRUE(generalCalls().empty());
    EXPECT_EQ(DB_User::getInstance()->getMoney(), 0);

    BagManager::destroyInstance();
    bag()->init("");
    EXPECT_FALSE(bag()->hasItem(0));
}

TEST_F(BagManagerTest, GrantRewardList) {
    struct Case {
        const char* list;
        Ints ids;
        Ints counts;
        Ints values;
    };
    // The part before the first bar is a heading and is skipped, so a text without a bar grants
    // nothing. In the parts that follow, the first field does not select: 0#1001#x#1 is granted
    // too, adding nothing to the count of 2 but replacing the value 7 by 1. Missing fields read as
    // 0, and a count of 0 still makes an entry.
    for (const Case& c :
         {Case{"", {}, {}, {}}, Case{"1#2#3", {}, {}, {}}, Case{"x|5#1001#2#7", {1001}, {2}, {7}},
          Case{"h|5#1001#2#7|5#1002#4|0#1001#x#1", {1001, 1002}, {2, 4}, {1, 0}},
          Case{"h|5#1003", {1003}, {0}, {0}}}) {
        SCOPED_TRACE(c.list);
        BagManager::destroyInstance();
        bag()->grantRewardList(c.list, "");
        for (size_t i = 0; i < c.ids.size(); ++i) {
            const _ItemInfo* entry = bag()->findItem(c.ids[i]);
            ASSERT_NE(entry, nullptr) << c.ids[i];
            EXPECT_EQ(entry->itemId, c.ids[i]);
            EXPECT_EQ(entry->count, c.counts[i]) << c.ids[i];
            EXPECT_EQ(entry->value, c.values[i]) << c.ids[i];
        }
        // The ids are also collected from the bag, so an entry that should not have been made is
        // noticed.
        Ints owned;
        for (const int id : {1001, 1002, 1003}) {
            if (bag()->hasItem(id)) {
                owned.push_back(id);
            }
        }
        EXPECT_EQ(owned, c.ids);
    }

    DB_User::getInstance()->setGem(1);
    bag()->grantRewardList("1#2|5#80#30#0|5#10#5", "任务奖励");
    // The heading 1#2 adds nothing, so the gems come to 1 + 30 = 31. The money is credited as well
    // but not reported, which leaves one report.
    EXPECT_EQ(DB_User::getInstance()->getGem(), 31);
    EXPECT_EQ(DB_User::getInstance()->getMoney(), 5);
    ASSERT_EQ(rewards().size(), 1u);
    EXPECT_EQ(rewards()[0].reason, "任务奖励");
    EXPECT_EQ(rewards()[0].balance, 31);
}

TEST_F(BagManagerTest, RemoveItem) {
    // Removing an item that is not held returns 0, and it must not leave an empty entry behind.
    EXPECT_EQ(bag()->removeItem(kOrdinary, 1), 0);
    EXPECT_FALSE(bag()->hasItem(kOrdinary));

    bag()->init("5001,3#310001,10#110001,1");
    // More may be removed than is held: 3 - 5 = -2. The entry stays, and hasItem asks for the
    // entry and not for a positive count.
    EXPECT_EQ(bag()->removeItem(kOrdinary, 5), 1);
    EXPECT_EQ(bag()->getItemCount(kOrdinary), -2);
    EXPECT_TRUE(bag()->hasItem(kOrdinary));
    EXPECT_TRUE(generalCalls().empty());

    // The fragment's general is in the bag, so it is told (he has no record here: no login made one).
    EXPECT_EQ(bag()->removeItem(kFragment, 10), 1);
    EXPECT_EQ(bag()->getItemCount(kFragment), 0);
    // Reason 8 comes with null because the fragment's general is looked up and has no record. A
    // listener has to cope with that.
    EXPECT_EQ(generalCalls(), (Calls{"8 null"}));
}

TEST_F(BagManagerTest, CountsHoldAtTheLimitsOfInt) {
    // The numbers do not fit an int, so reading them stops at the nearer limit instead of wrapping
    // round.
    bag()->init("5001,99999999999#1001,-99999999999");
    EXPECT_EQ(bag()->getItemCount(kOrdinary), INT_MAX);
    EXPECT_EQ(bag()->getItemCount(1001), INT_MIN);

    bag()->grantReward(kOrdinary, reward(INT_MAX), "");
    EXPECT_EQ(bag()->getItemCount(kOrdinary), INT_MAX);
    bag()->removeItem(1001, INT_MAX);
    EXPECT_EQ(bag()->getItemCount(1001), INT_MIN);
    // Removing INT_MIN means adding more than an int can hold, and INT_MIN has no positive
    // counterpart in int. The result must still stop at INT_MAX.
    bag()->removeItem(kOrdinary, INT_MIN);
    EXPECT_EQ(bag()->getItemCount(kOrdinary), INT_MAX);

    DB_User::getInstance()->setGem(INT_MAX - 1);
    bag()->grantRewardList("h|5#80#99999999999#0", "");
    EXPECT_EQ(DB_User::getInstance()->getGem(), INT_MAX);
    ASSERT_EQ(rewards().size(), 1u);
    // The report names the amount granted, not the 1 gem that still fitted into the account.
    EXPECT_EQ(rewards()[0].amount, INT_MAX);
    EXPECT_EQ(rewards()[0].balance, INT_MAX);
}

TEST_F(BagManagerTest, CollectItemsOfType) {
    bag()->init("200004,1#5001,2#10,5#20,0#200003,1#200103,4#1001,3");
    Ints ids{42};
    // Ids are appended to what the list already holds, and the result is the length of the whole
    // list. The 42 is counted, so two finds give 3. The ids come in ascending order, whatever the
    // order of the login text.
    EXPECT_EQ(bag()->collectItemsOfType(13, ids), 3);
    // 20 has none left; 1001 is not in the item table.
    EXPECT_EQ(ids, (Ints{42, 10, 5001}));
    ids.clear();
    EXPECT_EQ(bag()->collectItemsOfType(3, ids), 1);
    EXPECT_EQ(ids, Ints{200003});
    ids.clear();
    EXPECT_EQ(bag()->collectItemsOfType(11, ids), 0);
}

TEST_F(BagManagerTest, GeneralListsLeaveOutTheCurrentLegion) {
    // 110003 is a card without a general; 110004 a general without a card, owned all the same.
    bag()->init("110002,0#110001,1#110003,1#110004,1#5001,1");
    Ints all;
    // A count does not matter for generals: 110002 is listed with 0 cards. What matters is the row
    // in the general table, so 110003 and the ordinary item are left out.
    EXPECT_EQ(bag()->collectGenerals(all, 0), 3);
    EXPECT_EQ(all, (Ints{110001, 110002, 110004}));

    CFormationConfig* legions = CFormationConfig::getInstance();
    // The third place of the formation holds general 110002 with troop 120001, so he is the one
    // missing from the list in mode 1 below.
    legions->setFormations("0,0,0,0$0,0,0,0$110002,120001,0,0");
    legions->selectFormation(0);
    Ints free{7};
    EXPECT_EQ(bag()->collectGenerals(free, 1), 3);
    EXPECT_EQ(free, (Ints{7, 110001, 110004}));
    all.clear();
    bag()->collectGenerals(all, 0);
    EXPECT_EQ(all, (Ints{110001, 110002, 110004}));

    struct Case {
        const char* condition;
        int mode;
        Ints passing;
        Ints failing;
    };
    // Now both 110001 and 110002 stand in the legion. In mode 1 that keeps a general out of the
    // passing list only. With condition "2", 110002 meets it but is left out, while 110001 fails
    // it and is listed as failing although he is in the legion.
    legions->getCurrentFormation()->setGeneral(0, 110001);
    for (const Case& c :
         {Case{"0", 0, {110001, 110002, 110004}, {}}, Case{"1", 0, {110001, 110004}, {110002}},
          Case{"1", 1, {110004}, {110002}}, Case{"2", 1, {}, {110001, 110004}}, Case{"", 1, {110004}, {}}}) {
        SCOPED_TRACE(std::string(c.condition) + " mode " + std::to_string(c.mode));
        Ints passing;
        Ints failing;
        EXPECT_EQ(bag()->splitGeneralsByCondition(passing, failing, c.condition, c.mode),
                  static_cast<int>(c.passing.size()));
        EXPECT_EQ(passing, c.passing);
        EXPECT_EQ(failing, c.failing);
    }
}

TEST_F(BagManagerTest, MaxExchangeTimes) {
    struct Case {
        const char* what;
        std::vector<ItemCount> materials;
        int times;
    };
    // The limit is the smallest whole quotient of owned by needed: 10 / 3 = 3 and 3 / 2 = 1 give
    // 1. A need of 0 is passed over and never divided by, and if nothing is left to limit the
    // exchange, the answer is 0 and not endless. An owned count of -4 also gives 0, not a negative
    // number.
    bag()->init("5,10#6,3#7,-4");
    for (const Case& c : {Case{"min(10 / 3, 3 / 2)", {{5, 3}, {6, 2}}, 1}, Case{"one material", {{5, 3}}, 3},
                          Case{"none owned", {{5, 3}, {8, 2}}, 0}, Case{"no materials", {}, 0},
                          Case{"needs none", {{5, 0}, {6, 2}}, 1}, Case{"needs less than none", {{5, -1}}, 0},
                          Case{"nothing needed at all", {{5, 0}, {6, 0}}, 0},
                          Case{"owned below zero", {{7, 3}, {5, 1}}, 0}}) {
        EXPECT_EQ(bag()->getMaxExchangeTimes(c.materials), c.times) << c.what;
    }
}

TEST_F(BagManagerTest, ComparisonsSortLargestFirstAndMissingLast) {
    bag()->init("1,1,5#2,1,9#3,1,5#110001,1#110003,1");
    // Items 1 and 3 both have the value 5, so they keep their input order behind item 2 with its
    // 9. The unknown id goes last.
    EXPECT_EQ(sorted({1, kUnknown, 2, 3}, compareByOwnedValue), (Ints{2, 1, 3, kUnknown}));

    // These records make 110002 level 7 and 110001 level 3. The unknown id and 110004 both read
    // level 1 and tie, so the unknown id stays in front, as in the input.
    store()->initDetails("110002,7,0,0,0,0,0,0,0,0,0,1#110001,3,0,0,0,0,0,0,0,0,0,1");
    // Generals not owned read level 1.
    EXPECT_EQ(sorted({kUnknown, 110001, 110002, 110004}, compareByGeneralLevel),
              (Ints{110002, 110001, kUnknown, 110004}));
    // The current values: 110004 is not owned, so of rarity 0 and power 0.
    EXPECT_EQ(sorted({kUnknown, 110004, 110002, 110001}, compareByPower),
              (Ints{110001, 110002, 110004, kUnknown}));

    // In the bag the general information's rarity counts (110003 has none), elsewhere the table's.
    GeneralInfoManager::getInstance()->refresh(110001, 7)->rarity = 1;
    // 110001 is in the bag, so his changed rarity of 1 counts and not the table's 3. 110004 leads
    // with the table's 2, and 110001 and 110002 tie at 1 and keep their order. 110003 is held but
    // has no general behind it, so it follows them.
    EXPECT_EQ(sorted({110003, kUnknown, 110001, 110002, 110004}, compareByRarity),
              (Ints{110004, 110001, 110002, 110003, kUnknown}));
}

TEST_F(BagManagerTest, MailsSortBySortKeyAndNullLast) {
    const auto first = std::make_unique<CMail>("1#t#b#0#0#5#");
    const auto second = std::make_unique<CMail>("2#t#b#0#0#9#101,5$203,1");
    const auto third = std::make_unique<CMail>("3#t#b#0#0#x");
    // The sort key is the sixth field: 5, 9 and, for the x, 0. The mail without a number therefore
    // comes after the others but still before the null pointer. The list holds plain pointers, and
    // the mails stay owned by the variables above.
    std::vector<const CMail*> mails{first.get(), nullptr, third.get(), second.get()};
    expectStrictWeakOrder(mails, compareByMailOrder);
    std::stable_sort(mails.begin(), mails.end(), compareByMailOrder);
    EXPECT_EQ(mails, (std::vector<const CMail*>{second.get(), first.get(), third.get(), nullptr}));
}

TEST_F(BagManagerTest, NothingFillsTheEquipmentBonuses) {
    bag()->init("200001,1");
    bag()->grantReward(200002, reward(1), "");
    // One piece came with the login list and one as a reward, so neither way into the bag creates
    // a bonus record. The id 0 stands for an item not held.
    for (const int id : {200001, 200002, 0}) {
        EXPECT_EQ(bag()->findEquipBonus(id), nullptr) << id;
    }
}

}  // namespace
