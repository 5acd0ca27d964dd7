#pragma once

#include <string>

#include "Classes/base/ConfigTable.h"
#include "Classes/data/CGeneral.h"

// Every general of "t_general.xml" by "general_id"; a later row with the same id replaces the earlier.
class GeneralTable : public ConfigTable<GeneralTable, CGeneral> {
public:
    GeneralTable() { loadRows("t_general.xml"); }
    // A copy of the table from the file at that path, for a thread other than the main one. Its records'
    // current values still read the main thread's state store: only their table values, and their values
    // at a level, grade, rarity and bonus given whole, are for it.
    explicit GeneralTable(const std::string& path) { loadRowsFromFile(path); }
};
