/*
 * Turns one stage row into a record, splitting the reward cells into item counts at once but
 * keeping the enemy waves as text. The boss lookup parses only the last wave, each time it is
 * asked, and takes the enemy from the enemy table, so the record itself stores no enemy pointer.
 */
#include "Classes/data/BattleStageRecord.h"

#include <algorithm>

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/EnemyTable.h"

namespace {

// Item ids and counts are never negative: a minus sign reads as 0.
std::vector<ItemCount> readRewards(const TableRow& row, const char* name) {
    std::vector<ItemCount> rewards;
    const std::string cell = row.getText(name);
    // An early way out only: without it, "0" would be split into a single number and dropped by
    // the two-field test below.
    if (cell == "0") {
        return rewards;
    }
    for (const std::string& entry : splitString(cell, "#")) {
        const std::vector<int> fields = splitToInts(entry, ",");
        // The cell "1001,5,9#7#-3,2" gives two rewards, 1001 x 5 and 0 x 2: the 9 is ignored, the
        // lone 7 is skipped and -3 is raised to 0.
        if (fields.size() >= 2) {
            rewards.push_back({std::max(fields[0], 0), std::max(fields[1], 0), false});
        }
    }
    return rewards;
}

}  // namespace

std::unique_ptr<BattleStageRecord> BattleStageRecord::create(const TableRow& row) {
    auto stage = std::make_unique<BattleStageRecord>();
    row.readInt("battleID", stage->m_battleId);
    stage->m_battleName = row.getText("battleName");
    row.readInt("battle_power", stage->m_battlePower);
    row.readInt("BattleType", stage->m_battleType);
    stage->m_loot1 = readRewards(row, "Loot1");
    stage->m_loot2 = readRewards(row, "Loot2");
    stage->m_loot3 = readRewards(row, "Loot3");
    stage->m_loot4 = readRewards(row, "Loot4");
    stage->m_finishLoot = readRewards(row, "finish_Loot");
    stage->m_enemyList = splitString(row.getText("EnemyList"), "#");
    stage->m_loot = splitToInts(row.getText("loot"), ",");
    row.readInt("lastBattle", stage->m_lastBattle);
    stage->m_nextBattle = splitToInts(row.getText("nextBattle"), ",");
    row.readInt("NeedEn", stage->m_needEnergy);
    stage->m_battleground = row.getFileName("battleground");
    row.readInt("bossEnemyId", stage->m_bossEnemyId);
    row.readInt("bossGeneralId", stage->m_bossGeneralId);
    row.readInt("Base_Credit", stage->m_baseCredit);
    row.readInt("MinCardCount", stage->m_minCardCount);
    stage->m_intro = row.getText("intro");
    return stage;
}

const EnemyRecord* BattleStageRecord::getFinalEnemy() const {
    // Guards back(), which is undefined on an empty vector; a default-made record that never went
    // through create has no waves.
    if (m_enemyList.empty()) {
        return nullptr;
    }
    // A last wave "101,102,103" yields enemy 102, while "101" alone yields none.
    const std::vector<int> ids = splitToInts(m_enemyList.back(), ",");
    return ids.size() < 2 ? nullptr : EnemyTable::getInstance()->find(ids[1]);
}

int BattleStageRecord::getFinalEnemyId() const {
    const EnemyRecord* enemy = getFinalEnemy();
    return enemy ? enemy->getId() : 0;
}
