/*
 * Builds a recipe from a table row, keeping its materials twice: by slot, gaps included, and as a
 * list without gaps. One malformed slot discards the whole recipe.
 */
#include "Classes/data/ExchangeRecord.h"

#include <string>

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"
#include "engine/base/GxLog.h"

namespace {

// A material slot's text: "0" (empty, left as zeros) or "id,count" with a count above 0. False otherwise.
bool readSlot(const std::string& text, ItemCount& slot) {
    // The slot is not written here, so an empty one relies on the zeros m_slots starts with.
    if (text == "0") {
        return true;
    }
    // "1001,5" gives item 1001 with count 5; "1001" and "1001,0" are refused.
    const std::vector<std::string> fields = splitString(text, ",");
    return fields.size() == 2 && parseLeadingInt(fields[0], slot.itemId) &&
           parseLeadingInt(fields[1], slot.count) && slot.count > 0;
}

}  // namespace

std::unique_ptr<ExchangeRecord> ExchangeRecord::create(const TableRow& row) {
    auto recipe = std::make_unique<ExchangeRecord>();
    recipe->m_exchangeId = row.getInt("exchange_id");
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const std::string name = "item" + std::to_string(slot + 1);
        ItemCount& material = recipe->m_slots[slot];
        if (!readSlot(row.getText(name.c_str()), material)) {
            gx::GxLog("t_exchange.xml: recipe %d has a bad %s; the recipe is left out", recipe->m_exchangeId,
                      name.c_str());
            return nullptr;
        }
        // Past readSlot, a count of 0 can only mean an empty slot.
        if (material.count > 0) {
            recipe->m_materials.push_back(material);
        }
    }
    recipe->m_team = row.getInt("team");
    recipe->m_itemObtained = row.getInt("get_item");
    return recipe;
}
