#pragma once

#include <map>
#include <memory>
#include <string>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/base/TableRow.h"

// The storage of one configuration table: a record per row, kept under the row's integer id in id order.
// The table owns its records for the whole run and hands them out as plain pointers that callers never
// free. A table class derives from it and loads its file in its constructor:
//
//     class TroopTable : public ConfigTable<TroopTable, CTroop> {
//     public:
//         TroopTable() { loadRows("t_troops.xml"); }
//     };
//
// and is then reached as TroopTable::getInstance()->find(id). A table whose rows are not one record each
// reads its file itself (TableRow::forEach) and stores what it makes. Main thread only.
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

    // One record per row of the file, stored under its getId(). The record is made by the record class's
    // static create(const TableRow&) where it has one (it may answer a subclass), else by its constructor
    // from the row.
    void loadRows(const char* fileName) {
        TableRow::forEach(fileName, [this](const TableRow& row) { storeRow(row); });
    }
    // The same from the file at that path (TableRow::forEachInFile): a private copy of the table that a
    // thread other than the main one may make and read.
    void loadRowsFromFile(const std::string& path) {
        TableRow::forEachInFile(path, [this](const TableRow& row) { storeRow(row); });
    }

private:
    void storeRow(const TableRow& row) {
        std::unique_ptr<Record> record = makeRecord<Record>(row, 0);
        const int id = record->getId();
        store(id, std::move(record));
    }

    template <class Made>
    static auto makeRecord(const TableRow& row, int) -> decltype(Made::create(row)) {
        return Made::create(row);
    }
    template <class Made>
    static std::unique_ptr<Made> makeRecord(const TableRow& row, long) {
        return std::make_unique<Made>(row);
    }

    Records m_records;
};
