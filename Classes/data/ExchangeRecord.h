#pragma once

#include <array>
#include <memory>
#include <vector>

#include "Classes/data/ItemCount.h"

class TableRow;

// One recipe of "t_exchange.xml": up to five materials, the group ("team") it is listed in and the item it
// makes. ExchangeTable owns the records.
class ExchangeRecord {
public:
    static constexpr int kSlotCount = 5;
    using Slots = std::array<ItemCount, kSlotCount>;

    // Reads "exchange_id", "item1" to "item5", "team" and "get_item" (numbers 0 when missing). A slot is
    // "0" when empty, else an item id and a count above 0 joined by ","; any other slot (an empty or
    // missing one included) would give a material for free or make no sense, so the recipe is refused:
    // null, logged.
    static std::unique_ptr<ExchangeRecord> create(const TableRow& row);

    // The materials in slot order, empty slots left out.
    const std::vector<ItemCount>& getMaterials() const { return m_materials; }
    int getExchangeId() const { return m_exchangeId; }
    // Every slot; an empty one holds zeros.
    const Slots& getSlots() const { return m_slots; }
    int getTeam() const { return m_team; }
    // The id of the item the exchange makes.
    int getItemObtained() const { return m_itemObtained; }

private:
    std::vector<ItemCount> m_materials;
    int m_exchangeId = 0;
    Slots m_slots{};
    int m_team = 0;
    int m_itemObtained = 0;
};
