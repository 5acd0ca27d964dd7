/*
 * Creates one item per row of the item file and stores it under the id the item itself reports.
 */
#include "Classes/data/ItemTable.h"

#include <memory>

#include "Classes/data/TableRow.h"

ItemTable::ItemTable() {
    TableRow::forEach("t_iteminfo.xml", [this](const TableRow& row) {
        std::unique_ptr<CItem> item = CItem::create(row);
        // Read before the move, which leaves item null.
        const int id = item->getId();
        store(id, std::move(item));
    });
}
