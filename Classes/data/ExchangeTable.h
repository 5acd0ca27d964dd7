#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/data/ExchangeRecord.h"

class TableRow;

// The exchange recipes of "t_exchange.xml", listed per team in document order. Recipes of any team are
// kept, but only teams 1 to 5 are searched. Main thread only.
class ExchangeTable : public ConfigSingleton<ExchangeTable> {
public:
    static constexpr int kFirstTeam = 1;
    static constexpr int kLastTeam = 5;

    ExchangeTable();
    // A copy of the table from the file at that path, for a thread other than the main one.
    explicit ExchangeTable(const std::string& path);

    // The first recipe with the id in the lists of teams 1, 2, 3, 4 and 5, in this order; null when none.
    const ExchangeRecord* findByExchangeId(const int& exchangeId) const;
    // Every recipe by team, each team's in document order.
    const std::map<int, std::vector<std::unique_ptr<ExchangeRecord>>>& getTeams() const { return m_teams; }

private:
    void addRow(const TableRow& row);

    std::map<int, std::vector<std::unique_ptr<ExchangeRecord>>> m_teams;
};
