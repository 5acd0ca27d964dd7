// The strategy, unlock, exchange, task and event tables, each read from the same bytes. Whatever they
// hold, a record sits under its own id, the unlock ids ascend, a recipe found by id is of teams 1 to 5 and
// has only materials with a count above 0, in the order of its slots, and the task pair is read whole or
// not at all.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Classes/data/EventConfigTable.h"
#include "Classes/data/ExchangeTable.h"
#include "Classes/data/QuestTable.h"
#include "Classes/data/StrategyTable.h"
#include "Classes/data/SystemOpenTable.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"
#include "fuzz/support/GxFuzzTables.h"

namespace {

void checkRecipe(const ExchangeRecord& recipe) {
    std::vector<ItemCount> filled;
    for (const ItemCount& slot : recipe.getSlots()) {
        GX_FUZZ_CHECK(slot.count >= 0 && !slot.flag);
        if (slot.count > 0) {
            filled.push_back(slot);
        } else {
            GX_FUZZ_CHECK(slot.itemId == 0);
        }
    }
    GX_FUZZ_CHECK(filled == recipe.getMaterials());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gx::GxResourceRoot::setPath(gx::fuzz::GxFuzzScratch::folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gx::fuzz::writeTables({"t_strategy.xml", "system_open.xml", "t_exchange.xml", "t_dayquest.xml",
                           "t_questlist.xml", "t_event_list.xml", "t_event_quest.xml"},
                          data, size);
    StrategyTable::destroyInstance();
    SystemOpenTable::destroyInstance();
    ExchangeTable::destroyInstance();
    QuestTable::destroyInstance();
    EventConfigTable::destroyInstance();

    for (const auto& [id, strategy] : StrategyTable::getInstance()->records()) {
        GX_FUZZ_CHECK(strategy->getStrategyId() == id);
    }

    std::vector<int> ids;
    SystemOpenTable::getInstance()->getAllIds(ids);
    for (size_t i = 0; i < ids.size(); ++i) {
        GX_FUZZ_CHECK(i == 0 || ids[i - 1] < ids[i]);
        GX_FUZZ_CHECK(SystemOpenTable::getInstance()->find(ids[i])->getArrayId() == ids[i]);
    }

    const ExchangeTable* exchanges = ExchangeTable::getInstance();
    for (const auto& [team, recipes] : exchanges->getTeams()) {
        for (const auto& recipe : recipes) {
            GX_FUZZ_CHECK(recipe->getTeam() == team);
            checkRecipe(*recipe);
            const ExchangeRecord* found = exchanges->findByExchangeId(recipe->getExchangeId());
            GX_FUZZ_CHECK(found || team < ExchangeTable::kFirstTeam || team > ExchangeTable::kLastTeam);
            GX_FUZZ_CHECK(!found || (found->getExchangeId() == recipe->getExchangeId() &&
                                     found->getTeam() >= ExchangeTable::kFirstTeam &&
                                     found->getTeam() <= ExchangeTable::kLastTeam));
        }
    }

    // The same bytes are both files of each pair, so a daily task is there exactly when its main twin is.
    const QuestTable* quests = QuestTable::getInstance();
    const EventConfigTable* events = EventConfigTable::getInstance();
    for (const int id : {0, 1, 2, 5, 1001, 1002, -1}) {
        const QuestConfigRecord* daily = quests->findDailyQuest(id);
        const QuestConfigRecord* main = quests->findQuest(id);
        GX_FUZZ_CHECK((daily == nullptr) == (main == nullptr));
        GX_FUZZ_CHECK(!daily || (daily->getQuestId() == id && main->getQuestId() == id));
        const EventConfigRecord* event = events->findEvent(id);
        GX_FUZZ_CHECK(!event || event->getEventId() == id);
        const EventQuestRecord* eventQuest = events->findEventQuest(id);
        GX_FUZZ_CHECK(!eventQuest || eventQuest->getId() == id);
    }
    return 0;
}
