#pragma once

#include <array>

#include "Classes/base/ConfigSingleton.h"

// Whether the player has received something new of a kind since the screen showing that kind last cleared
// it: a general, a troop, a formation, equipment of each of the ten slots, an item. Each flag is a bool of
// the user defaults ("GeneralNew", "TroopNew", "FormationNew", "EquipNew0" to "EquipNew9", "ItemNew"), so
// the badges survive a restart; every setter writes its key and flushes. The flags start false and are
// read back by load, after each login. Main thread only.
class NewBadgeFlags : public ConfigSingleton<NewBadgeFlags> {
public:
    static constexpr int kEquipSlots = 10;

    void load();

    void setFormationNew(bool isNew);
    void setGeneralNew(bool isNew);
    void setTroopNew(bool isNew);
    // Slots 0 to 9; any other slot changes nothing.
    void setEquipNew(int slot, bool isNew);
    void setItemNew(bool isNew);

    bool isFormationNew() const { return m_formation; }
    bool isGeneralNew() const { return m_general; }
    bool isTroopNew() const { return m_troop; }
    // False for a slot outside 0 to 9.
    bool isEquipNew(int slot) const;
    bool isItemNew() const { return m_item; }

    // The army badge: formation, general or troop.
    bool isArmyNew() const { return m_formation || m_general || m_troop; }
    // The equipment and item badge: any equipment slot, or item.
    bool isEquipOrItemNew() const;

private:
    static void store(const char* key, bool isNew);

    bool m_formation = false;
    bool m_general = false;
    bool m_troop = false;
    std::array<bool, kEquipSlots> m_equip{};
    bool m_item = false;
};
