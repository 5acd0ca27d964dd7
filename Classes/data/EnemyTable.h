#pragma once

#include <string>

#include "Classes/base/ConfigTable.h"
#include "Classes/data/EnemyRecord.h"

// The enemies of "t_enemy.xml" by "enemy_id"; a later row with the same id replaces the earlier one.
class EnemyTable : public ConfigTable<EnemyTable, EnemyRecord> {
public:
    EnemyTable() { load(); }
    // A copy of the table from the file at that path, for a thread other than the main one.
    explicit EnemyTable(const std::string& path) { loadRowsFromFile(path); }

private:
    void load() { loadRows("t_enemy.xml"); }
};
