#pragma once

#include "Classes/base/ConfigTable.h"
#include "Classes/data/BattlefieldRecord.h"

// The campaign's chapters of "t_battlefieldInfo.xml" by "ID"; a later row with the same id replaces the
// earlier one. The campaign screens number the chapters in id order, from 0.
class BattlefieldTable : public ConfigTable<BattlefieldTable, BattlefieldRecord> {
public:
    BattlefieldTable() { load(); }

private:
    void load() { loadRows("t_battlefieldInfo.xml"); }
};
