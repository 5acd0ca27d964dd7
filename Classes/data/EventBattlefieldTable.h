#pragma once

#include "Classes/base/ConfigTable.h"
#include "Classes/data/EventBattlefieldRecord.h"

// The event campaigns of "t_eventbattlefield.xml" by "ID"; a later row with the same id replaces the
// earlier one.
class EventBattlefieldTable : public ConfigTable<EventBattlefieldTable, EventBattlefieldRecord> {
public:
    EventBattlefieldTable() { load(); }

private:
    void load() { loadRows("t_eventbattlefield.xml"); }
};
