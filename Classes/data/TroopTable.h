#pragma once

#include "Classes/data/CTroop.h"
#include "Classes/data/ConfigTable.h"

// Every troop of "t_troops.xml" by "troop_id"; a later row with the same id replaces the earlier.
class TroopTable : public ConfigTable<TroopTable, CTroop> {
public:
    TroopTable();
};
