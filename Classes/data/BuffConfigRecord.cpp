/*
 * Copies one buff row into a new record. The value stays text, so whoever uses it must parse it
 * according to the buff's kind.
 */
#include "Classes/data/BuffConfigRecord.h"

#include "Classes/base/TableRow.h"

std::unique_ptr<BuffConfigRecord> BuffConfigRecord::create(const TableRow& row) {
    auto buff = std::make_unique<BuffConfigRecord>();
    row.readInt("buff_id", buff->m_id);
    row.readInt("bufftype", buff->m_buffType);
    row.readInt("team", buff->m_team);
    row.readInt("turn", buff->m_turn);
    row.readInt("turntype", buff->m_turnType);
    row.readInt("buffTipsType", buff->m_buffTipsType);
    buff->m_buffValue = row.getText("buffvalue");
    return buff;
}
