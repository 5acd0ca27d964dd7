#pragma once

#include <map>
#include <memory>

#include "Classes/data/ConfigSingleton.h"
#include "Classes/data/TableRow.h"

// The storage of one configuration table: a record per row, kept under the row's integer id in id order.
// The table owns its records for the whole run and hands them out as plain pointers that callers never
// free. A table class derives from it, reads its file in its constructor (TableRow::forEach) and stores
// each record it makes:
//
//     class TroopTable : public ConfigTable<TroopTable, CTroop> {
//     public:
//         TroopTable() {
//             TableRow::forEach("t_troops.xml", [this](const TableRow& row) {
//                 auto troop = std::make_unique<CTroop>(row);
//                 const int id = troop->getId();
//                 store(id, std::move(troop));
//             });
//         }
//     };
//
// and is then reached as TroopTable::getInstance()->find(id). Main thread only.
template <class Table, class Record>
class ConfigTable : public ConfigSingleton<Table> {
public:
    using Records = std::map<int, std::unique_ptr<Record>>;

    // The record stored under id, or null; a lookup never adds an entry. Every caller tests for null.
    Record* find(const int& id) const {
        const auto entry = m_records.find(id);
        return entry == m_records.end() ? nullptr : entry->second.get();
    }
    // Every record in id order.
    const Records& records() const { return m_records; }

protected:
    // A later row with the same id replaces the earlier one.
    void store(int id, std::unique_ptr<Record> record) { m_records[id] = std::move(record); }

    // The usual loading constructor's whole work: one record per row of the file, made by
    // Record::create(const TableRow&) and stored under its getId().
    void loadRows(const char* fileName) {
        TableRow::forEach(fileName, [this](const TableRow& row) {
            std::unique_ptr<Record> record = Record::create(row);
            const int id = record->getId();
            store(id, std::move(record));
        });
    }

private:
    Records m_records;
};
