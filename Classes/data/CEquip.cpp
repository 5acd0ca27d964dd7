/*
 * Reads an equipment row into the base item's fields and the class's own, and computes totals on
 * demand. Each total asks the bag again for the item's bonus instead of caching it, so it follows
 * the bag's table.
 */
#include "Classes/data/CEquip.h"

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/BagManager.h"

namespace {

// The own value plus the bag's bonus at index (attack 0, defence 1, hit points 2), held to int.
int withBagBonus(int itemId, int value, int index) {
    // The index is used unchecked on a three-element array, so it must be 0 to 2. The sum stops at
    // the int limits: 2147483647 plus 1 stays 2147483647.
    const BagManager::EquipBonus* bonus = BagManager::getInstance()->findEquipBonus(itemId);
    return bonus ? saturatingSum(value, (*bonus)[index]) : value;
}

}  // namespace

void CEquip::parse(const TableRow& row) {
    row.readInt("itemID", m_id);
    m_name = row.getText("itemName");
    m_text = row.getText("itemText");
    m_image = row.getText("image");
    row.readInt("itemType", m_type);
    row.readInt("atk", m_equipAtk);
    row.readInt("def", m_equipDef);
    row.readInt("hp", m_equipHp);
    m_equipSkillId = row.getText("skillID");
    row.readInt("Rarity", m_equipRarity);
    row.readInt("exchangeID", m_exchangeId);
    m_equipFromBattle = row.getText("getFromBattle");
    m_equipInfo = row.getText("getinfo");
}

int CEquip::getTotalAtk() const {
    return withBagBonus(m_id, m_equipAtk, 0);
}

int CEquip::getTotalDef() const {
    return withBagBonus(m_id, m_equipDef, 1);
}

int CEquip::getTotalHp() const {
    return withBagBonus(m_id, m_equipHp, 2);
}
