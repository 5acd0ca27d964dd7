/*
 * Copies one table row into a new record: the ids through readInt, the spoken line ids as unsplit
 * text, and the excluded generals split into numbers once here.
 */
#include "Classes/data/BattleDialogueRecord.h"

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"

std::unique_ptr<BattleDialogueRecord> BattleDialogueRecord::create(const TableRow& row) {
    auto conversation = std::make_unique<BattleDialogueRecord>();
    row.readInt("battleID", conversation->m_battleId);
    row.readInt("waveID", conversation->m_waveId);
    conversation->m_dialogueIds = row.getText("dialogueID");
    conversation->m_bossEnemyIds = splitToInts(row.getText("bossEnemyId"), ",");
    return conversation;
}
