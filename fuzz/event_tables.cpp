// The event campaign and week-battle tables, each read from the same bytes. Whatever they hold, an event
// sits under its own id, its favoured kingdoms come in ascending key order with one value per key, a
// moment is read whole or not at all, and the week battles answer by position exactly within the list,
// the first row of an id answering for it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Classes/data/DailyBattlefieldTable.h"
#include "Classes/data/EventBattlefieldTable.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzScratch.h"
#include "fuzz/support/GxFuzzTables.h"

namespace {

using Moment = bool (EventBattlefieldRecord::*)(int&, int&, int&, int&, int&) const;

void checkMoment(const EventBattlefieldRecord& event, Moment moment) {
    int parts[5] = {-1, -1, -1, -1, -1};
    if (!(event.*moment)(parts[0], parts[1], parts[2], parts[3], parts[4])) {
        for (int part : parts) {
            GX_FUZZ_CHECK(part == 0);
        }
    }
}

void checkEvent(int id, const EventBattlefieldRecord& event) {
    GX_FUZZ_CHECK(event.getId() == id);
    GX_FUZZ_CHECK(!event.getBattleList().empty());
    std::vector<int> keys{1, 2, 3};
    std::vector<int> values;
    event.getWeaknesses(keys, values);
    GX_FUZZ_CHECK(keys.size() == values.size());
    for (size_t i = 1; i < keys.size(); ++i) {
        GX_FUZZ_CHECK(keys[i - 1] < keys[i]);
    }
    GX_FUZZ_CHECK(event.getWeaknessesText() != "0" || keys.empty());
    checkMoment(event, &EventBattlefieldRecord::getOpenTime);
    checkMoment(event, &EventBattlefieldRecord::getEndTime);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gx::GxResourceRoot::setPath(gx::fuzz::GxFuzzScratch::folder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gx::fuzz::writeTables({"t_eventbattlefield.xml", "t_dailybattlefield.xml"}, data, size);
    EventBattlefieldTable::destroyInstance();
    DailyBattlefieldTable::destroyInstance();

    for (const auto& [id, event] : EventBattlefieldTable::getInstance()->records()) {
        checkEvent(id, *event);
    }

    const DailyBattlefieldTable* days = DailyBattlefieldTable::getInstance();
    GX_FUZZ_CHECK(days->at(-1) == nullptr && days->at(days->size()) == nullptr);
    for (int position = 0; position < days->size(); ++position) {
        const DailyBattlefieldRecord* day = days->at(position);
        GX_FUZZ_CHECK(day != nullptr && !day->getBattleList().empty());
        const DailyBattlefieldRecord* first = days->findById(day->getId());
        GX_FUZZ_CHECK(first != nullptr && first <= day && first->getId() == day->getId());
    }
    return 0;
}
