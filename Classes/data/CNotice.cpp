/*
 * Fills a notice from its table row, once, at construction.
 */
#include "Classes/data/CNotice.h"

#include "Classes/base/TableRow.h"

CNotice::CNotice(const TableRow& row) : m_text(row.getText("text")) {
    row.readInt("ID", m_id);
}
