#include "Classes/data/SystemOpenRecord.h"

#include "Classes/data/TableRow.h"

SystemOpenRecord::SystemOpenRecord(const TableRow& row)
    : m_arrayId(row.getInt("array_id")), m_openLevel(row.getInt("open_lv")) {}
