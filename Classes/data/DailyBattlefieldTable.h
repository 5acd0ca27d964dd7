#pragma once

#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/data/DailyBattlefieldRecord.h"

// The week battles of "t_dailybattlefield.xml", one row per weekday in file order: the row at position k
// is weekday k + 1, Monday being 1. Rows are never merged, whatever their ids. Main thread only.
class DailyBattlefieldTable : public ConfigSingleton<DailyBattlefieldTable> {
public:
    DailyBattlefieldTable() { load(); }

    // The first row, in file order, with that id; null when there is none.
    const DailyBattlefieldRecord* findById(const int& id) const;
    // The row at the position, counted from 0; null outside the list (a weekday the file has no row for).
    const DailyBattlefieldRecord* at(const int& position) const;
    int size() const { return static_cast<int>(m_days.size()); }

private:
    void load();

    std::vector<DailyBattlefieldRecord> m_days;
};
