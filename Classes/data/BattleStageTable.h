#pragma once

#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/ConfigTable.h"

// The stages of "t_battleinfo.xml" by "battleID"; a later row with the same id replaces the earlier one.
class BattleStageTable : public ConfigTable<BattleStageTable, BattleStageRecord> {
public:
    BattleStageTable() { load(); }

private:
    void load() { loadRows("t_battleinfo.xml"); }
};
