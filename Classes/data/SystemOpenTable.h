#pragma once

#include <vector>

#include "Classes/base/ConfigTable.h"
#include "Classes/data/SystemOpenRecord.h"

// The account level at which each gated feature opens, from "system_open.xml" by "array_id"; a later row
// with the same id replaces the earlier.
class SystemOpenTable : public ConfigTable<SystemOpenTable, SystemOpenRecord> {
public:
    // The features the game gates.
    static constexpr int kGranaryRaid = 1;
    static constexpr int kGeneralsTrial = 2;
    static constexpr int kPursuitBattle = 3;

    SystemOpenTable() { loadRows("system_open.xml"); }

    // Appends every feature id of the table in ascending order.
    void getAllIds(std::vector<int>& ids) const;
    // Whether the feature is open at the account level. A feature without a row is closed at every level
    // (logged): a gate never opens on a table that lost its row.
    bool isOpen(int arrayId, int accountLevel) const;
};
