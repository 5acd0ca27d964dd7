#pragma once

#include "Classes/base/ConfigTable.h"
#include "Classes/data/BattleStageRecord.h"

// The stages of "t_battleinfo.xml" by "battleID"; a later row with the same id replaces the earlier one.
class BattleStageTable : public ConfigTable<BattleStageTable, BattleStageRecord> {
public:
    BattleStageTable() { load(); }

private:
    void load() { loadRows("t_battleinfo.xml"); }
};
