/*
 * Records which troop cards the player has as map entries, where presence is what counts.
 * initFromItems picks the troop cards out of an item list, and add enters a single id.
 */
#include "Classes/data/OwnedTroopSet.h"

#include "Classes/base/TextUtils.h"
#include "Classes/data/CItem.h"
#include "Classes/data/ItemTable.h"

void OwnedTroopSet::initFromItems(const std::string& items) {
    if (items.empty()) {
        return;
    }
    const ItemTable* table = ItemTable::getInstance();
    forEachField(items, "#", [&](std::string_view entry) {
        // The entry's leading number, read up to its first ",", is the item id.
        const int id = stringToInt(entry);
        const CItem* item = table->find(id);
        // The type is tested here but not in add, whose caller must pass a troop card's id.
        if (item && item->getType() == kItemTypeTroopCard) {
            m_entries[id] = Entry{id, 1, 0};
        }
    });
}

bool OwnedTroopSet::add(int itemId) {
    // try_emplace leaves an existing entry as it is and reports whether it inserted.
    return m_entries.try_emplace(itemId, Entry{itemId, 1, 0}).second;
}

const OwnedTroopSet::Entry* OwnedTroopSet::find(int itemId) const {
    const auto entry = m_entries.find(itemId);
    return entry == m_entries.end() ? nullptr : &entry->second;
}
