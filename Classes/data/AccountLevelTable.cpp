/*
 * Loads the account-level rows by table name or by file path, both through one storing step keyed
 * by level.
 */
#include "Classes/data/AccountLevelTable.h"

#include <memory>

#include "Classes/base/TableRow.h"

AccountLevelTable::AccountLevelTable() {
    TableRow::forEach("t_accountLevel.xml", [this](const TableRow& row) { storeRow(row); });
}

AccountLevelTable::AccountLevelTable(const std::string& path) {
    TableRow::forEachInFile(path, [this](const TableRow& row) { storeRow(row); });
}

void AccountLevelTable::storeRow(const TableRow& row) {
    auto record = std::make_unique<AccountLevelRecord>(row);
    // Read before the move, since a moved-from record is null.
    const int level = record->getLevel();
    store(level, std::move(record));
}
