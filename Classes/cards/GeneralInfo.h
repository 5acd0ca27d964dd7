#pragma once

#include <string>
#include <vector>

// One troop a general may lead, with its values when he leads it.
struct GeneralTroopInfo {
    int troopId = 0;
    std::string text;
    int attack = 0;
    int defence = 0;
    int hitPoints = 0;
};

// One equipment slot of a general's current grade.
struct GeneralEquipInfo {
    int itemId = 0;
    // How many of the item the bag holds.
    int ownedCount = 0;
    // The slot is filled.
    bool equipped = false;
    // An exchange recipe makes the item.
    bool exchangeable = false;
};

// What the card screens know of one owned general. A stand-in until the general information is built:
// only the rarity (stars), the fragments of a rarity rise, the troops he leads and the equipment slots of
// his grade (both filled by whoever holds the record) and the last equipment put on are here yet.
struct GeneralInfo {
    // The equipment put on most recently and what it adds.
    struct LastEquip {
        int generalId = 0;
        int slot = 0;
        int attack = 0;
        int defence = 0;
        int hitPoints = 0;
    };

    int rarity = 0;
    // The general's fragment item, and how many of them the next rarity takes.
    int fragmentId = 0;
    int fragmentsToBreak = 0;
    // One per troop of the general's troop list, in its order.
    std::vector<GeneralTroopInfo> troops;
    LastEquip lastEquip;
    // One per slot of the current grade, in slot order.
    std::vector<GeneralEquipInfo> equips;
};
