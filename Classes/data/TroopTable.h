#pragma once

#include <string>

#include "Classes/base/ConfigTable.h"
#include "Classes/data/CTroop.h"

// Every troop of "t_troops.xml" by "troop_id"; a later row with the same id replaces the earlier.
class TroopTable : public ConfigTable<TroopTable, CTroop> {
public:
    TroopTable() { loadRows("t_troops.xml"); }
    // The same from the file at that path: a private copy that a thread other than the main one may make and
    // read (the local server's).
    explicit TroopTable(const std::string& path) { loadRowsFromFile(path); }
};
