#pragma once

#include <vector>

#include "Classes/data/ConfigTable.h"
#include "Classes/data/SystemOpenRecord.h"

// The account level at which each gated feature opens, from "system_open.xml" by "array_id" (1 the
// granary raid, 2 the famous-generals trial, 3 the pursuit battle); a later row with the same id replaces
// the earlier one.
class SystemOpenTable : public ConfigTable<SystemOpenTable, SystemOpenRecord> {
public:
    SystemOpenTable() { loadRows("system_open.xml"); }

    // Appends every feature id, ascending.
    void getAllIds(std::vector<int>& ids) const;
};
