#pragma once

#include <map>
#include <string>

#include "Classes/base/ConfigSingleton.h"

// The troop cards the player owns, by item id. The login's item list fills it and granted troop cards add
// to it; it is never emptied. Nothing reads it yet but its tests. Main thread only.
class OwnedTroopSet : public ConfigSingleton<OwnedTroopSet> {
public:
    struct Entry {
        int itemId = 0;
        // Always 1.
        int owned = 1;
        // Always 0: the count stays in the bag.
        int count = 0;
    };

    // From the login's item list ("id,count,…#id,count,…"): every troop card the item table knows gets its
    // entry. Entries of other items, or of ids the table does not know, are skipped; "" changes nothing.
    void initFromItems(const std::string& items);
    // False, changing nothing, when the troop is there already.
    bool add(int itemId);

    // The troop's entry, or null.
    const Entry* find(int itemId) const;
    const std::map<int, Entry>& entries() const { return m_entries; }

private:
    std::map<int, Entry> m_entries;
};
