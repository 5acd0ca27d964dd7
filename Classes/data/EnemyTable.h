#pragma once

#include "Classes/base/ConfigTable.h"
#include "Classes/data/EnemyRecord.h"

// The enemies of "t_enemy.xml" by "enemy_id"; a later row with the same id replaces the earlier one.
class EnemyTable : public ConfigTable<EnemyTable, EnemyRecord> {
public:
    EnemyTable() { load(); }

private:
    void load() { loadRows("t_enemy.xml"); }
};
