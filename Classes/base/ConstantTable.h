#pragma once

#include <cstddef>

// A fixed table from int keys to values, built at compile time from an array with static storage: a
// lookup of a key the table lacks answers the table's missing value ("" for the text tables).
template <typename Value>
struct ConstantEntry {
    int key;
    Value value;
};

template <typename Value>
class ConstantTable {
public:
    template <std::size_t N>
    constexpr ConstantTable(const ConstantEntry<Value> (&entries)[N], Value missing)
        : m_entries(entries), m_size(N), m_missing(missing) {}

    // The entry's value, or null when the table has no such key.
    constexpr const Value* find(int key) const {
        for (std::size_t i = 0; i < m_size; ++i) {
            if (m_entries[i].key == key) {
                return &m_entries[i].value;
            }
        }
        return nullptr;
    }

    constexpr Value operator[](int key) const {
        const Value* value = find(key);
        return value ? *value : m_missing;
    }

    constexpr std::size_t size() const { return m_size; }

private:
    const ConstantEntry<Value>* m_entries;
    std::size_t m_size;
    Value m_missing;
};
