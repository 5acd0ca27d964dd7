/*
 * Groups the recipes that ExchangeRecord accepts by team and finds one by scanning the searched
 * teams; both constructors feed the same addRow.
 */
#include "Classes/data/ExchangeTable.h"

#include "Classes/base/TableRow.h"

ExchangeTable::ExchangeTable() {
    TableRow::forEach("t_exchange.xml", [this](const TableRow& row) { addRow(row); });
}

ExchangeTable::ExchangeTable(const std::string& path) {
    TableRow::forEachInFile(path, [this](const TableRow& row) { addRow(row); });
}

void ExchangeTable::addRow(const TableRow& row) {
    // A refused row arrives as null and adds nothing, not even an empty team.
    if (std::unique_ptr<ExchangeRecord> recipe = ExchangeRecord::create(row)) {
        const int team = recipe->getTeam();
        m_teams[team].push_back(std::move(recipe));
    }
}

const ExchangeRecord* ExchangeTable::findByExchangeId(const int& exchangeId) const {
    // The map is ordered by team, so lower_bound skips those below 1 and the scan stops at the
    // first above 5.
    for (auto team = m_teams.lower_bound(kFirstTeam); team != m_teams.end() && team->first <= kLastTeam;
         ++team) {
        for (const std::unique_ptr<ExchangeRecord>& recipe : team->second) {
            if (recipe->getExchangeId() == exchangeId) {
                return recipe.get();
            }
        }
    }
    return nullptr;
}
