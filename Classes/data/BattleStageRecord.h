#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/data/ItemCount.h"

class EnemyRecord;
class TableRow;

// One stage of "t_battleinfo.xml": a battle with its waves of enemies, reward lists, the stages around it
// in the campaign, its cost and its background. Read-only once made.
class BattleStageRecord {
public:
    // Every field 0 or empty.
    BattleStageRecord() = default;

    // A record from one row. "EnemyList" keeps every "#" field as a wave, empty ones included; a reward
    // list cell of exactly "0" is empty, otherwise it is "id,count" entries separated by "#" (fields after
    // the second ignored, an entry of fewer than two skipped, a negative number read as 0).
    static std::unique_ptr<BattleStageRecord> create(const TableRow& row);

    int getId() const { return m_battleId; }
    const std::string& getName() const { return m_battleName; }
    // 1 campaign, 2 week battle, 3 campaign-like, 4 challenge, 5 elite.
    int getBattleType() const { return m_battleType; }

    // The waves in order, each a text of enemy ids separated by ",".
    std::vector<std::string> getEnemyWaves() const { return m_enemyList; }
    // An empty or absent "EnemyList" is one empty wave.
    int getWaveCount() const { return static_cast<int>(m_enemyList.size()); }
    // The enemy shown as the stage's boss: the second id of the last wave, looked up in the enemy table.
    // Null when the last wave holds fewer than two ids or the table lacks the enemy.
    const EnemyRecord* getFinalEnemy() const;
    // That enemy's id; 0 when there is none.
    int getFinalEnemyId() const;

    const std::vector<int>& getLoot() const { return m_loot; }
    // The stage to clear before this one opens; 0 when it is open from the start.
    const int& getLastBattle() const { return m_lastBattle; }
    // The stages that clearing this one opens; an entry 0 stands for none.
    const std::vector<int>& getNextBattles() const { return m_nextBattle; }
    int getBaseCredit() const { return m_baseCredit; }
    int getMinCardCount() const { return m_minCardCount; }
    int getBossEnemyId() const { return m_bossEnemyId; }
    int getBossGeneralId() const { return m_bossGeneralId; }
    int getBattlePower() const { return m_battlePower; }
    // Stamina the stage costs.
    int getNeedEnergy() const { return m_needEnergy; }
    // The background's base name ("bg_village"); empty when the cell is not a safe resource name.
    std::string getBattleground() const { return m_battleground; }
    std::string getIntro() const { return m_intro; }

    std::vector<ItemCount> getLoot1() const { return m_loot1; }
    std::vector<ItemCount> getLoot2() const { return m_loot2; }
    std::vector<ItemCount> getLoot3() const { return m_loot3; }
    std::vector<ItemCount> getLoot4() const { return m_loot4; }
    std::vector<ItemCount> getFinishLoot() const { return m_finishLoot; }

private:
    int m_battleId = 0;
    std::string m_battleName;
    int m_battleType = 0;
    std::vector<std::string> m_enemyList;
    std::vector<int> m_loot;
    int m_baseCredit = 0;
    int m_minCardCount = 0;
    int m_bossEnemyId = 0;
    int m_bossGeneralId = 0;
    int m_battlePower = 0;
    int m_lastBattle = 0;
    std::vector<int> m_nextBattle;
    std::string m_battleground;
    int m_needEnergy = 0;
    std::string m_intro;
    std::vector<ItemCount> m_loot1;
    std::vector<ItemCount> m_loot2;
    std::vector<ItemCount> m_loot3;
    std::vector<ItemCount> m_loot4;
    std::vector<ItemCount> m_finishLoot;
};
