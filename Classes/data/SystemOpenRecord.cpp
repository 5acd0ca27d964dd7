/*
 * Takes the key and the opening level from a row.
 */
#include "Classes/data/SystemOpenRecord.h"

#include "Classes/base/TableRow.h"

SystemOpenRecord::SystemOpenRecord(const TableRow& row)
    : m_arrayId(row.getInt("array_id")), m_openLevel(row.getInt("open_lv")) {}
