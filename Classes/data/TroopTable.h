#pragma once

#include "Classes/base/ConfigTable.h"
#include "Classes/data/CTroop.h"

// Every troop of "t_troops.xml" by "troop_id"; a later row with the same id replaces the earlier.
class TroopTable : public ConfigTable<TroopTable, CTroop> {
public:
    TroopTable() { loadRows("t_troops.xml"); }
};
