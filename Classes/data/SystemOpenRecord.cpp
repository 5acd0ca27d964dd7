#include "Classes/data/SystemOpenRecord.h"

#include "Classes/data/TableRow.h"

SystemOpenRecord::SystemOpenRecord(const TableRow& row) {
    row.readInt("array_id", m_arrayId);
    row.readInt("open_lv", m_openLevel);
}
