/*
 * Builds the item record whose class fits the row's type, then lets that object read the row
 * itself. The asEquip and asStrategyItem casts later recover the class chosen here, giving null
 * for other items.
 */
#include "Classes/data/CItem.h"

#include "Classes/base/TableRow.h"
#include "Classes/data/CEquip.h"
#include "Classes/data/StrategyItem.h"

std::unique_ptr<CItem> CItem::create(const TableRow& row) {
    // The type is read ahead of parse because the class must be known before an object exists to
    // hold it.
    const int type = row.getInt("itemType");
    std::unique_ptr<CItem> item;
    if (isEquipType(type)) {
        item = std::make_unique<CEquip>();
    } else if (type == kItemTypeStrategyCard) {
        item = std::make_unique<StrategyItem>();
    } else {
        item = std::make_unique<CItem>();
    }
    // parse is virtual, so a derived class can read its own attributes from the same row.
    item->parse(row);
    return item;
}

void CItem::parse(const TableRow& row) {
    row.readInt("itemID", m_id);
    m_name = row.getText("itemName");
    row.readInt("itemType", m_type);
    m_text = row.getText("itemText");
    m_image = row.getText("image");
    m_info = row.getText("getinfo");
    row.readInt("Cooldown", m_cooldown);
    row.readInt("atk", m_atk);
    row.readInt("def", m_def);
    row.readInt("hp", m_hp);
    row.readInt("skillID", m_skillId);
    row.readInt("Rarity", m_rarity);
    row.readInt("exchangeID", m_exchangeId);
    m_itemValue = row.getText("ItemValue");
    m_fromBattle = row.getText("getFromBattle");
}

CEquip* CItem::asEquip() {
    // The cast needs the full CEquip definition, which the header only forward-declares.
    return dynamic_cast<CEquip*>(this);
}

const CEquip* CItem::asEquip() const {
    return dynamic_cast<const CEquip*>(this);
}

StrategyItem* CItem::asStrategyItem() {
    return dynamic_cast<StrategyItem*>(this);
}

const StrategyItem* CItem::asStrategyItem() const {
    return dynamic_cast<const StrategyItem*>(this);
}
