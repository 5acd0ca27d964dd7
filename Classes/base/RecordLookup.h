#pragma once

#include <map>
#include <memory>

// The record a table's map holds under the id, or null; the map gains no entry. For the tables that keep
// their own maps beside ConfigTable's.
template <class Record>
const Record* lookUpRecord(const std::map<int, Record>& records, int id) {
    const auto entry = records.find(id);
    return entry == records.end() ? nullptr : &entry->second;
}

template <class Record>
const Record* lookUpRecord(const std::map<int, std::unique_ptr<Record>>& records, int id) {
    const auto entry = records.find(id);
    return entry == records.end() ? nullptr : entry->second.get();
}
