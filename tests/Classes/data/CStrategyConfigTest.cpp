/*
 * Feeds CStrategyConfig the two login texts and then later changes, and compares the chosen
 * counsellor, its slots and the saved setups with a table of expected results. Each case first
 * writes an item table, because the number and the kinds of a counsellor's slots come from its
 * item row. The saved setups are read before the counsellor, which takes its slots from them. Two
 * separate tests cover the list of equipped strategies and the reading of the strategy table. The
 * configuration and the tables are singletons shared by the whole process, so the fixture drops
 * them after each test.
 */
#include "Classes/data/CStrategyConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/data/CStrategy.h"
#include "Classes/data/StrategyTable.h"
#include "tests/Classes/data/CardTablesTest.h"

namespace {

using Slots = CStrategyConfig::Slots;

// Asks for the singleton at each call, since a pointer kept from one test to the next would dangle
// after TearDown destroys the instance.
CStrategyConfig* config() {
    return CStrategyConfig::getInstance();
}

// The login fields, then what the server accepted afterwards, and the setup that results.
struct SetupCase {
    const char* name;
    // The item value of item 7, a counsellor card; null when 7 is no item at all.
    const char* card7;
    // The saved setups: entries separated by '#', each a counsellor's id and then its strategies
    // in slot order. "8,5#7,11,0" saves strategy 5 for counsellor 8, and 11 and an empty slot for
    // counsellor 7.
    const char* field23;
    // The chosen counsellor's id as text; an empty text chooses none, and the id then reads 0.
    const char* field24;
    // Runs once both login fields are read, so it acts on a finished setup.
    std::function<void()> then;
    int counselor;
    // The first number of the card's value, not cut to the four slots there are: "5,1,2,3,4,5"
    // gives 5 here but only four kinds.
    int maxCount;
    // The numbers after the count, one for each slot the card opens; -1 marks a closed slot.
    Slots kinds;
    // The strategy in each slot. 0 stands for an empty slot as well as a closed one, so only the
    // kinds tell the two apart.
    Slots slots;
    // The saved setups of counsellors 7 and 8.
    std::string saved7;
    // An empty text means nothing is saved for the counsellor, while the bare id, such as "7", is
    // a setup saved with no slots.
    std::string saved8;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SetupCase. A failing case then shows its name instead of the bytes of the struct.
void PrintTo(const SetupCase& c, std::ostream* os) {
    *os << c.name;
}

// For the cases checked right after the login. The test calls the function without asking whether
// there is one, and an empty std::function would throw.
const std::function<void()> kNothing = [] {};

class StrategySetupTest : public CardTablesTest {
protected:
    // A kept instance would carry its saved setups or strategy rows into the next test. Both go
    // before the base class takes away the files they were read from.
    void TearDown() override {
        CStrategyConfig::destroyInstance();
        StrategyTable::destroyInstance();
        CardTablesTest::TearDown();
    }
};

// Each case runs in a fixture of its own, so no case sees the setups another one saved.
class CStrategyConfigTest : public StrategySetupTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(CStrategyConfigTest, TheLoginFieldsAndTheServersAnswersMakeTheSetup) {
    const SetupCase& c = GetParam();
    // Item 8 is a second counsellor card, with three slots of kinds 0, 1 and 2. Item 9 has a value
    // shaped like a card's but another item type, so only the type can rule it out.
    std::string items =
        "<i itemID=\"8\" itemType=\"19\" ItemValue=\"3,0,1,2\"/><i itemID=\"9\" itemType=\"14\" "
        "ItemValue=\"4,1\"/>";
    // A null card leaves the row out altogether, so the counsellor's id is known while its item is
    // not.
    if (c.card7) {
        items += "<i itemID=\"7\" itemType=\"19\" ItemValue=\"" + std::string(c.card7) + "\"/>";
    }
    writeTable("t_iteminfo.xml", items);

    // The order matters: with "8,5#7,11,0" stored first, choosing counsellor 7 finds 11 and 0 for
    // its slots.
    config()->initStrategies(c.field23);
    config()->initCounselor(c.field24);
    c.then();

    EXPECT_EQ(config()->getCounselorId(), c.counselor);
    EXPECT_EQ(config()->getMaxStrategyCount(), c.maxCount);
    EXPECT_EQ(config()->getSlotKinds(), c.kinds);
    EXPECT_EQ(config()->getStrategySlots(), c.slots);
    // Both counsellors are checked in each case, so a change to one that spills into the other's
    // entry shows.
    EXPECT_EQ(config()->getSavedSetup(7), c.saved7);
    EXPECT_EQ(config()->getSavedSetup(8), c.saved8);
}

// Closed is -1 and not 0, because 0 is a slot kind of its own, as on card 8.
constexpr Slots kClosed{-1, -1, -1, -1};
constexpr Slots kEmpty{0, 0, 0, 0};

// The lambda at the end turns each name into part of the test's name, so the names must be unique
// and made of letters, digits and underscores. A new setup is saved with one zero for each open
// slot: card "2,1,3" gives "7,0,0", and the card naming five slots gives "7,0,0,0,0", as only four
// exist. A saved entry may fill more slots than the card opens: "7,21,22,23,24,25" fills all four
// though the card opens two.
INSTANTIATE_TEST_SUITE_P(
    Cases, CStrategyConfigTest,
    ::testing::Values(SetupCase{"NoCounsellor", "2,1,3", "", "", kNothing, 0, 0, kClosed, kEmpty, "", ""},
                      SetupCase{"ANewCounsellorGetsAnEmptySetupOfItsCardsSlots",
                                "2,1,3",
                                "",
                                "7",
                                kNothing,
                                7,
                                2,
                                {1, 3, -1, -1},
                                kEmpty,
                                "7,0,0",
                                ""},
                      SetupCase{"TheSavedSetupFillsTheSlots",
                                "2,1,3",
                                "8,5#7,11,0",
                                "7",
                                kNothing,
                                7,
                                2,
                                {1, 3, -1, -1},
                                {11, 0, 0, 0},
                                "7,11,0",
                                "8,5"},
                      SetupCase{"ALaterEntryOfACounsellorReplacesItsEarlierOne",
                                "2,1,3",
                                "7,11,0##7,12,13",
                                "7",
                                kNothing,
                                7,
                                2,
                                {1, 3, -1, -1},
                                {12, 13, 0, 0},
                                "7,12,13",
                                ""},
                      SetupCase{"ACardNamingFiveSlotsFillsFour",
                                "5,1,2,3,4,5",
                                "",
                                "7",
                                kNothing,
                                7,
                                5,
                                {1, 2, 3, 4},
                                kEmpty,
                                "7,0,0,0,0",
                                ""},
                      SetupCase{"AnEntryNamingFiveSlotsFillsFour",
                                "2,1,3",
                                "7,21,22,23,24,25",
                                "7",
                                kNothing,
                                7,
                                2,
                                {1, 3, -1, -1},
                                {21, 22, 23, 24},
                                "7,21,22,23,24,25",
                                ""},
                      SetupCase{"ACounsellorWithoutACardHasNoSlots", nullptr, "", "7", kNothing, 7, 0,
                                kClosed, kEmpty, "7", ""},
                      SetupCase{"AnItemOfAnotherTypeIsNoCard", nullptr, "", "9", kNothing, 9, 0, kClosed,
                                kEmpty, "", ""},
                      SetupCase{"AChangeOfStrategiesFillsTheSlotsAndIsSaved",
                                "2,1,3",
                                "",
                                "7",
                                [] { config()->changeStrategy("7,0,14"); },
                                7,
                                2,
                                {1, 3, -1, -1},
                                {0, 14, 0, 0},
                                "7,0,14",
                                ""},
                      SetupCase{"AnotherCounsellorsEntryChangesNothing",
                                "2,1,3",
                                "7,11,0",
                                "7",
                                [] { config()->changeStrategy("8,14,15"); },
                                7,
                                2,
                                {1, 3, -1, -1},
                                {11, 0, 0, 0},
                                "7,11,0",
                                ""},
                      SetupCase{"AChangeOfCounsellorTakesItsCardAndAnEmptySetup",
                                "2,1,3",
                                "7,11,0",
                                "7",
                                [] { config()->changeCounselor(8); },
                                8,
                                3,
                                {0, 1, 2, -1},
                                kEmpty,
                                "7,11,0",
                                "8,0,0,0"},
                      SetupCase{"AChangeBackTakesTheSavedSetup",
                                "2,1,3",
                                "7,11,0",
                                "7",
                                [] {
                                    // Counsellor 8 has nothing saved yet, so it starts with an
                                    // empty setup.
                                    config()->changeCounselor(8);
                                    // Counts because 8 is the chosen counsellor now; while 7 was
                                    // chosen, an entry for 8 would be ignored.
                                    config()->changeStrategy("8,31,0,32");
                                    // Fills the slots from the saved "7,11,0" again, while 8 keeps
                                    // its own entry with the empty slot in the middle.
                                    config()->changeCounselor(7);
                                },
                                7,
                                2,
                                {1, 3, -1, -1},
                                {11, 0, 0, 0},
                                "7,11,0",
                                "8,31,0,32"},
                      SetupCase{"AChangeToACounsellorWithoutACardClosesEverySlot", nullptr, "", "8",
                                [] { config()->changeCounselor(7); }, 7, 0, kClosed, kEmpty, "7", "8,0,0,0"}),
    [](const ::testing::TestParamInfo<SetupCase>& info) { return std::string(info.param.name); });

// Empty slots are skipped and leave no gap: 11, 0, 12, 0 gives 11 and 12.
TEST_F(StrategySetupTest, EquippedStrategiesAreTheFilledSlotsInOrder) {
    writeTable("t_iteminfo.xml", "<i itemID=\"7\" itemType=\"19\" ItemValue=\"4,1,1,1,1\"/>");
    config()->initStrategies("7,11,0,12,0");
    config()->initCounselor("7");
    // The 99 shows that the call does not clear the list, so a caller who wants the equipped
    // strategies alone must pass an empty one.
    std::vector<int> equipped{99};
    config()->getEquippedStrategies(equipped);
    EXPECT_EQ(equipped, (std::vector<int>{99, 11, 12})) << "appended";
}

TEST_F(StrategySetupTest, TheStrategyTableReadsEveryAttributeAndAMissingOneAsZeroOrEmpty) {
    // The first row sets every attribute the test reads and the second only its id. The escaped
    // ampersand in the title has to come back as a plain '&'.
    writeRows("t_strategy.xml",
              "<s strategyID=\"151202\" panelType=\"2\" strategytype=\"36\" selectedCountMax=\"2\" "
              "BanPlayerSelected=\"2\" value=\"1,2\" name=\"伏兵\" title=\"t &amp; t\" tip=\"tip\"/>"
              "<s strategyID=\"600001\"/>");
    const CStrategy* ambush = StrategyTable::getInstance()->find(151202);
    ASSERT_NE(ambush, nullptr);
    EXPECT_EQ(ambush->getStrategyId(), 151202);
    // The named constants are compared with the numbers in the row, which ties their values to the
    // data: renumbering one would misread the table.
    EXPECT_EQ(ambush->getPanelType(), CStrategy::kPanelSelectMini);
    EXPECT_EQ(ambush->getStrategyType(), CStrategy::kStrategyTypeFullSelection);
    EXPECT_EQ(ambush->getSelectedCountMax(), 2);
    EXPECT_EQ(ambush->getBanPlayerSelected(), CStrategy::kOnlyTroopCards);
    EXPECT_EQ(ambush->getValue(), "1,2");
    EXPECT_EQ(ambush->getName(), "伏兵");
    EXPECT_EQ(ambush->getTitle(), "t & t");
    EXPECT_EQ(ambush->getTip(), "tip");

    const CStrategy* bare = StrategyTable::getInstance()->find(600001);
    ASSERT_NE(bare, nullptr);
    // kPanelNone has to equal the number a missing attribute reads as.
    EXPECT_EQ(bare->getPanelType(), CStrategy::kPanelNone);
    EXPECT_EQ(bare->getSelectedCountMax(), 0);
    EXPECT_EQ(bare->getName(), "");
}

}  // namespace
