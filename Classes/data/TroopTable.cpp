/*
 * Stores a CTroop for each row of the troop file under the record's own id.
 */
#include "Classes/data/TroopTable.h"

#include <memory>

#include "Classes/data/TableRow.h"

TroopTable::TroopTable() {
    TableRow::forEach("t_troops.xml", [this](const TableRow& row) {
        auto troop = std::make_unique<CTroop>(row);
        const int id = troop->getId();
        store(id, std::move(troop));
    });
}
