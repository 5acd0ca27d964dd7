#include "Classes/data/BagManager.h"

const BagManager::EquipBonus* BagManager::findEquipBonus(int itemId) const {
    const auto entry = m_equipBonuses.find(itemId);
    return entry == m_equipBonuses.end() ? nullptr : &entry->second;
}
