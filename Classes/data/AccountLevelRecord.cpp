#include "Classes/data/AccountLevelRecord.h"

#include "Classes/data/TableRow.h"

AccountLevelRecord::AccountLevelRecord(const TableRow& row) {
    row.readInt("toLevel", m_level);
    row.readInt("exp", m_exp);
}
