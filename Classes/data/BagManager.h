#pragma once

#include <array>
#include <map>

#include "Classes/data/ConfigSingleton.h"

// What the player owns. Only the equipment bonus table is here yet: the attack, defence and hit points
// the bag adds to an equipment's own values, by item id. Nothing fills it, so every lookup answers null.
class BagManager : public ConfigSingleton<BagManager> {
public:
    // Attack, defence, hit points.
    using EquipBonus = std::array<int, 3>;

    // The bonus kept for the item, or null when there is none.
    const EquipBonus* findEquipBonus(int itemId) const;

private:
    std::map<int, EquipBonus> m_equipBonuses;
};
