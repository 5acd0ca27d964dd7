/*
 * Reads the rows once into a vector in file order and answers lookups with pointers into it, which
 * hold while the vector stays unchanged.
 */
#include "Classes/data/DailyBattlefieldTable.h"

#include "Classes/base/TableRow.h"

void DailyBattlefieldTable::load() {
    TableRow::forEach("t_dailybattlefield.xml",
                      [this](const TableRow& row) { m_days.push_back(DailyBattlefieldRecord::create(row)); });
}

const DailyBattlefieldRecord* DailyBattlefieldTable::findById(const int& id) const {
    for (const DailyBattlefieldRecord& day : m_days) {
        if (day.getId() == id) {
            return &day;
        }
    }
    return nullptr;
}

const DailyBattlefieldRecord* DailyBattlefieldTable::at(const int& position) const {
    // A position of -1 or size() gives null.
    return position >= 0 && position < size() ? &m_days[position] : nullptr;
}
