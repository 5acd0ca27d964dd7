#pragma once

#include <memory>
#include <string>
#include <vector>

class TableRow;

// One chapter of the campaign ("t_battlefieldInfo.xml"): its normal and elite stages in playing order and
// the pictures of its map. Read-only once made.
class BattlefieldRecord {
public:
    // Every field 0 or empty, "last_battle" -1.
    BattlefieldRecord() = default;

    // A record from one row; the stage lists are "," cells (an empty cell is the list {0}).
    static std::unique_ptr<BattlefieldRecord> create(const TableRow& row);

    int getId() const { return m_id; }
    std::string getName() const { return m_name; }
    const std::vector<int>& getBattleList() const { return m_battleList; }
    const std::vector<int>& getEliteBattleList() const { return m_eliteBattleList; }
    int getNext() const { return m_next; }
    // -1 when the row has no "last_battle".
    int getLastBattle() const { return m_lastBattle; }
    int getBattlePower() const { return m_battlePower; }
    // Picture name prefixes of the map ("_campaign.png", "_campaign_title.png" follow); empty when the
    // cell is not a safe resource name.
    std::string getEnemyPic() const { return m_enemyPic; }
    std::string getTitle() const { return m_title; }

private:
    int m_id = 0;
    std::string m_name;
    std::vector<int> m_battleList;
    std::vector<int> m_eliteBattleList;
    int m_next = 0;
    int m_lastBattle = -1;
    int m_battlePower = 0;
    std::string m_enemyPic;
    std::string m_title;
};
