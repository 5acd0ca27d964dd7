#pragma once

#include <string>

#include "Classes/base/ConfigTable.h"
#include "Classes/data/BattleStageRecord.h"

// The stages of "t_battleinfo.xml" by "battleID"; a later row with the same id replaces the earlier one.
class BattleStageTable : public ConfigTable<BattleStageTable, BattleStageRecord> {
public:
    BattleStageTable() { load(); }
    // A copy of the table from the file at that path, for a thread other than the main one.
    explicit BattleStageTable(const std::string& path) { loadRowsFromFile(path); }

private:
    void load() { loadRows("t_battleinfo.xml"); }
};
