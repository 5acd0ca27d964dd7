/*
 * Fills a record from its table row, once, at construction.
 */
#include "Classes/data/AccountLevelRecord.h"

#include "Classes/base/TableRow.h"

AccountLevelRecord::AccountLevelRecord(const TableRow& row) {
    row.readInt("toLevel", m_level);
    row.readInt("exp", m_exp);
}
