/*
 * Fills the general table from a file, one record per row.
 */
#include "Classes/data/GeneralTable.h"

#include <memory>

#include "Classes/data/TableRow.h"

GeneralTable::GeneralTable() {
    TableRow::forEach("t_general.xml", [this](const TableRow& row) {
        auto general = std::make_unique<CGeneral>(row);
        // Read before the move, after which general no longer holds the record.
        const int id = general->getId();
        store(id, std::move(general));
    });
}
