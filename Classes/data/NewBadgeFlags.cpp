/*
 * Keeps the badge flags in memory and mirrors each into the user defaults. Getters answer from
 * memory alone, setters change memory and then store the key, and load replaces all flags with the
 * stored values.
 */
#include "Classes/data/NewBadgeFlags.h"

#include <algorithm>
#include <string>

#include "engine/files/GxUserDefault.h"

namespace {

constexpr const char* kFormationKey = "FormationNew";
constexpr const char* kGeneralKey = "GeneralNew";
constexpr const char* kTroopKey = "TroopNew";
constexpr const char* kItemKey = "ItemNew";

// Slot 3 gives "EquipNew3". The slot number is part of the stored key, so renumbering the slots
// would attach stored badges to other kinds of equipment.
std::string equipKey(int slot) {
    return "EquipNew" + std::to_string(slot);
}

bool isEquipSlot(int slot) {
    return slot >= 0 && slot < NewBadgeFlags::kEquipSlots;
}

}  // namespace

void NewBadgeFlags::load() {
    gx::GxUserDefault* defaults = gx::GxUserDefault::sharedUserDefault();
    // A key not stored yet reads as false, so a new player starts without badges.
    m_formation = defaults->getBoolForKey(kFormationKey, false);
    m_general = defaults->getBoolForKey(kGeneralKey, false);
    m_troop = defaults->getBoolForKey(kTroopKey, false);
    for (int slot = 0; slot < kEquipSlots; ++slot) {
        m_equip[slot] = defaults->getBoolForKey(equipKey(slot).c_str(), false);
    }
    m_item = defaults->getBoolForKey(kItemKey, false);
}

void NewBadgeFlags::setFormationNew(bool isNew) {
    m_formation = isNew;
    store(kFormationKey, isNew);
}

void NewBadgeFlags::setGeneralNew(bool isNew) {
    m_general = isNew;
    store(kGeneralKey, isNew);
}

void NewBadgeFlags::setTroopNew(bool isNew) {
    m_troop = isNew;
    store(kTroopKey, isNew);
}

void NewBadgeFlags::setEquipNew(int slot, bool isNew) {
    if (!isEquipSlot(slot)) {
        return;
    }
    m_equip[slot] = isNew;
    // The temporary string lives until the call returns, so the pointer stays valid while store
    // uses it.
    store(equipKey(slot).c_str(), isNew);
}

void NewBadgeFlags::setItemNew(bool isNew) {
    m_item = isNew;
    store(kItemKey, isNew);
}

bool NewBadgeFlags::isEquipNew(int slot) const {
    // The range test comes first, so an outside slot never indexes the array.
    return isEquipSlot(slot) && m_equip[slot];
}

bool NewBadgeFlags::isEquipOrItemNew() const {
    return m_item || std::any_of(m_equip.begin(), m_equip.end(), [](bool isNew) { return isNew; });
}

void NewBadgeFlags::store(const char* key, bool isNew) {
    gx::GxUserDefault* defaults = gx::GxUserDefault::sharedUserDefault();
    defaults->setBoolForKey(key, isNew);
    defaults->flush();
}
