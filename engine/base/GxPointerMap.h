#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gx {

// A map from object addresses to pointers, for tables that are looked up far more often than walked and
// may hold a hundred thousand keys: open addressing with linear probing in one flat array, so a lookup,
// hit or miss, usually touches one cache line where a chained table walks scattered records. Keys and
// values are non-null; the map owns neither. Iteration order is not kept.
template <typename Value>
class GxPointerMap {
public:
    Value* find(const void* key) const {
        if (m_count == 0) {
            return nullptr;
        }
        for (std::size_t slot = home(key);; slot = (slot + 1) & m_mask) {
            const Slot& entry = m_slots[slot];
            if (entry.key == key) {
                return entry.value;
            }
            if (!entry.key) {
                return nullptr;
            }
        }
    }

    // The key must not be in the map yet.
    void insert(const void* key, Value* value) {
        if ((m_count + 1) * 2 > m_slots.size()) {
            grow();
        }
        place(key, value);
        ++m_count;
    }

    // Removing a key that is not there does nothing.
    void erase(const void* key) {
        if (m_count == 0) {
            return;
        }
        std::size_t hole = home(key);
        while (m_slots[hole].key != key) {
            if (!m_slots[hole].key) {
                return;
            }
            hole = (hole + 1) & m_mask;
        }
        // Backward shift: later members of the probe run move into the hole when it lies on their way
        // home, so lookups never need tombstones.
        for (std::size_t next = (hole + 1) & m_mask; m_slots[next].key; next = (next + 1) & m_mask) {
            const std::size_t wanted = home(m_slots[next].key);
            if (((next - wanted) & m_mask) >= ((next - hole) & m_mask)) {
                m_slots[hole] = m_slots[next];
                hole = next;
            }
        }
        m_slots[hole] = Slot{};
        --m_count;
    }

    std::size_t size() const { return m_count; }

private:
    struct Slot {
        const void* key = nullptr;
        Value* value = nullptr;
    };

    std::size_t home(const void* key) const {
        // Fibonacci hashing: the multiply spreads the aligned low bits of an address over the high ones.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    void place(const void* key, Value* value) {
        std::size_t slot = home(key);
        while (m_slots[slot].key) {
            slot = (slot + 1) & m_mask;
        }
        m_slots[slot] = Slot{key, value};
    }

    void grow() {
        std::vector<Slot> old(m_slots.empty() ? 16 : m_slots.size() * 2);
        old.swap(m_slots);
        m_mask = m_slots.size() - 1;
        m_shift = 64;
        for (std::size_t size = m_slots.size(); size > 1; size >>= 1) {
            --m_shift;
        }
        for (const Slot& entry : old) {
            if (entry.key) {
                place(entry.key, entry.value);
            }
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    unsigned m_shift = 64;
    std::size_t m_count = 0;
};

}  // namespace gx
