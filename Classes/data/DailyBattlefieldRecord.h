#pragma once

#include <vector>

class TableRow;

// One weekday's week battle of "t_dailybattlefield.xml": its id and its stages in order.
class DailyBattlefieldRecord {
public:
    // "ID" 0 when absent; "battleList" a "," cell (absent: the list {0}).
    static DailyBattlefieldRecord create(const TableRow& row);

    int getId() const { return m_id; }
    const std::vector<int>& getBattleList() const { return m_battleList; }

private:
    int m_id = 0;
    std::vector<int> m_battleList;
};
