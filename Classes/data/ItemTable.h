#pragma once

#include <string>

#include "Classes/base/ConfigTable.h"
#include "Classes/data/CItem.h"

// Every item of "t_iteminfo.xml" by "itemID", each of the class its type asks for (CItem::create); a later
// row with the same id replaces the earlier. Callers reach equipment and strategy cards through
// CItem::asEquip and CItem::asStrategyItem.
class ItemTable : public ConfigTable<ItemTable, CItem> {
public:
    ItemTable() { loadRows("t_iteminfo.xml"); }
    // A copy of the table from the file at that path, for a thread other than the main one.
    explicit ItemTable(const std::string& path) { loadRowsFromFile(path); }
};
