#pragma once

#include <string>

#include "Classes/base/ConfigTable.h"
#include "Classes/data/CStrategy.h"

// How each strategy item is used, from "t_strategy.xml" by "strategyID"; a later row with the same id
// replaces the earlier.
class StrategyTable : public ConfigTable<StrategyTable, CStrategy> {
public:
    StrategyTable() { loadRows("t_strategy.xml"); }
    // A copy of the table from the file at that path, for a thread other than the main one.
    explicit StrategyTable(const std::string& path) { loadRowsFromFile(path); }
};
