/*
 * Builds one chapter from its row, with both stage lists split into numbers here and the two
 * picture names read through getFileName instead of getText.
 */
#include "Classes/data/BattlefieldRecord.h"

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"

std::unique_ptr<BattlefieldRecord> BattlefieldRecord::create(const TableRow& row) {
    auto chapter = std::make_unique<BattlefieldRecord>();
    row.readInt("ID", chapter->m_id);
    chapter->m_name = row.getText("Name");
    // A blank cell becomes one stage id 0, so testing the list for emptiness does not reveal a
    // chapter without stages.
    chapter->m_battleList = splitToInts(row.getText("battleList"), ",");
    chapter->m_eliteBattleList = splitToInts(row.getText("eliteBattleList"), ",");
    row.readInt("next", chapter->m_next);
    row.readInt("last_battle", chapter->m_lastBattle);
    chapter->m_enemyPic = row.getFileName("EnemyPic");
    chapter->m_title = row.getFileName("Title");
    row.readInt("battle_power", chapter->m_battlePower);
    return chapter;
}
