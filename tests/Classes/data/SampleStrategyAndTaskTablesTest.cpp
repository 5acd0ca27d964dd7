// The sample pack's strategy, unlock, exchange, task and event tables hold together with the item table,
// and cover the kinds the screens tell apart.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/data/CItem.h"
#include "Classes/data/CStrategyConfig.h"
#include "Classes/data/EventConfigTable.h"
#include "Classes/data/ExchangeTable.h"
#include "Classes/data/QuestTable.h"
#include "Classes/data/StrategyTable.h"
#include "Classes/data/SystemOpenTable.h"
#include "tests/Classes/data/CardTablesTest.h"

namespace {

// The tables are read through shared instances that outlive a single test, so the fixture selects
// the sample pack before a test body runs and drops the instances after it.
class SampleStrategyAndTaskTablesTest : public CardTablesTest {
protected:
    void SetUp() override {
        CardTablesTest::SetUp();
        useSamplePack();
    }

    // This fixture's own tables go first and the base's TearDown runs last, the reverse of SetUp.
    // A table added to these tests needs its destroyInstance() here, or its rows stay for the next
    // test.
    void TearDown() override {
        CStrategyConfig::destroyInstance();
        StrategyTable::destroyInstance();
        SystemOpenTable::destroyInstance();
        ExchangeTable::destroyInstance();
        QuestTable::destroyInstance();
        EventConfigTable::destroyInstance();
        CardTablesTest::TearDown();
    }

    // The check is not fatal, so one run reports each missing item of a table, with the row that
    // names it.
    static void expectItem(int id, const std::string& where) {
        EXPECT_NE(ItemTable::getInstance()->find(id), nullptr) << where << " names item " << id;
    }

    // Every "id,count" entry of a "#" list names an item and a count above 0.
    static void expectLoot(const std::string& loot, const std::string& where) {
        // For "5001,2#5002,1" the loop sees the pairs 5001,2 and 5002,1 and looks up items 5001
        // and 5002.
        for (const std::string& entry : splitString(loot, "#")) {
            const std::vector<int> numbers = splitToInts(entry, ",");
            // Both numbers are indexed below, so a malformed entry must stop here. The fatal check
            // returns from this helper only, and the calling test goes on with its next row.
            ASSERT_EQ(numbers.size(), 2u) << where;
            expectItem(numbers[0], where);
            EXPECT_GT(numbers[1], 0) << where;
        }
    }
};

TEST_F(SampleStrategyAndTaskTablesTest, StrategiesAreStrategyCardsAndCoverEveryWindow) {
    std::set<int> panels;
    std::set<int> bans;
    bool fullSelection = false;
    for (const auto& [id, strategy] : StrategyTable::getInstance()->records()) {
        const CItem* card = ItemTable::getInstance()->find(id);
        // The card is dereferenced next, so a strategy id without an item ends the test instead of
        // crashing it.
        ASSERT_NE(card, nullptr) << id;
        EXPECT_EQ(card->getType(), kItemTypeStrategyCard) << id;
        panels.insert(strategy->getPanelType());
        bans.insert(strategy->getBanPlayerSelected());
        fullSelection = fullSelection || strategy->getStrategyType() == CStrategy::kStrategyTypeFullSelection;
    }
    // Equality checks both ways: a panel type that no strategy uses fails, and so does a strategy
    // with a type outside 0 to 5.
    EXPECT_EQ(panels, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(bans.count(CStrategy::kOnlyGeneralCards) && bans.count(CStrategy::kOnlyTroopCards));
    EXPECT_TRUE(fullSelection);
    for (const int tutorialStrategy : {152002, 151201}) {
        EXPECT_NE(StrategyTable::getInstance()->find(tutorialStrategy), nullptr) << tutorialStrategy;
    }

    // The counsellor card begins with his own strategy, a strategy card with its row.
    CStrategyConfig::getInstance()->initCounselor("700001");
    // Despite the getter's name, the value is used as a strategy id: 600002 is looked up in the
    // strategy table below. It depends on the initCounselor call above.
    const int own = CStrategyConfig::getInstance()->getMaxStrategyCount();
    EXPECT_EQ(own, 600002);
    EXPECT_NE(StrategyTable::getInstance()->find(own), nullptr);
    EXPECT_EQ(CStrategyConfig::getInstance()->getSlotKinds(), (CStrategyConfig::Slots{1, 3, -1, -1}));
}

TEST_F(SampleStrategyAndTaskTablesTest, EveryGatedFeatureHasItsLevel) {
    std::vector<int> ids;
    SystemOpenTable::getInstance()->getAllIds(ids);
    // Comparing vectors also fixes the order and rules out a duplicate, which a set would hide.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
}

TEST_F(SampleStrategyAndTaskTablesTest, RecipesOfEveryTeamMakeTheItemsThatNameThem) {
    const ExchangeTable* exchanges = ExchangeTable::getInstance();
    std::set<int> teams;
    bool gapBetweenMaterials = false;
    for (const auto& [team, recipes] : exchanges->getTeams()) {
        teams.insert(team);
        for (const auto& recipe : recipes) {
            const std::string where = "recipe " + std::to_string(recipe->getExchangeId());
            expectItem(recipe->getItemObtained(), where);
            EXPECT_FALSE(recipe->getMaterials().empty()) << where;
            for (const ItemCount& material : recipe->getMaterials()) {
                expectItem(material.itemId, where);
            }
            const auto& slots = recipe->getSlots();
            // An empty slot counts as a gap only when the next one is filled: counts 2, 0, 1 give
            // one at slot 1. Slot 0 is never taken as the empty one. Writing the bound as slot + 1
            // keeps an empty list out of the loop, where size() - 1 would wrap round.
            for (size_t slot = 1; slot + 1 < slots.size(); ++slot) {
                gapBetweenMaterials =
                    gapBetweenMaterials || (slots[slot].count == 0 && slots[slot + 1].count > 0);
            }
        }
    }
    EXPECT_EQ(teams, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(gapBetweenMaterials);
    // This is the way back from item to recipe. An exchange id of 0 means the item names none; any
    // other id must lead to a recipe that makes this very item.
    for (const auto& [id, item] : ItemTable::getInstance()->records()) {
        if (item->getExchangeId() != 0) {
            const ExchangeRecord* recipe = exchanges->findByExchangeId(item->getExchangeId());
            ASSERT_NE(recipe, nullptr) << "item " << id;
            EXPECT_EQ(recipe->getItemObtained(), id);
        }
    }
}

TEST_F(SampleStrategyAndTaskTablesTest, TheMainChainRunsFrom1001AndEveryTaskPaysInItems) {
    const QuestTable* quests = QuestTable::getInstance();
    int steps = 0;
    int last = 0;
    // The chain is walked as a linked list, each task's next id leading on until 0. Since last
    // starts at 0, the first task must name no predecessor. A chain 1001, 1002, 0 leaves steps at
    // 2, the least accepted below.
    for (int id = 1001; id != 0; ++steps) {
        const QuestConfigRecord* quest = quests->findQuest(id);
        ASSERT_NE(quest, nullptr) << id;
        // The back link check is not fatal, so a chain that loops would run forever without this
        // limit. A hundred tasks pass and a further one fails.
        ASSERT_LT(steps, 100) << "the chain ends";
        EXPECT_EQ(quest->getLast(), last) << id;
        expectLoot(quest->getLoot(), "main task " + std::to_string(id));
        last = id;
        id = quest->getNext();
    }
    EXPECT_GE(steps, 2);

    bool hourWindow = false;
    // Daily ids are looked for below the first main id. They may have gaps, so an id without a row
    // is skipped.
    for (int id = 1; id < QuestConfigRecord::kFirstMainQuestId; ++id) {
        if (const QuestConfigRecord* daily = quests->findDailyQuest(id)) {
            expectLoot(daily->getLoot(), "daily task " + std::to_string(id));
            // One daily task of this type whose start lies before its end is enough.
            hourWindow = hourWindow || (daily->getType() == QuestConfigRecord::kTypeHourWindow &&
                                        daily->getStartTime() < daily->getEndTime());
        }
    }
    EXPECT_TRUE(hourWindow);

    // Event 1 must exist, and each id in its comma list must have a quest row whose loot names
    // real items.
    const EventConfigRecord* event = EventConfigTable::getInstance()->findEvent(1);
    ASSERT_NE(event, nullptr);
    for (const int task : splitToInts(event->getEventList(), ",")) {
        const EventQuestRecord* quest = EventConfigTable::getInstance()->findEventQuest(task);
        ASSERT_NE(quest, nullptr) << task;
        expectLoot(quest->getLoot(), "event task " + std::to_string(task));
    }
}

}  // namespace
