#pragma once

#include <string>
#include <vector>

#include "Classes/data/CGeneral.h"

// One troop the general may lead, with its values when he leads it.
struct GeneralTroopInfo {
    int troopId = 0;
    // A text the battle's views carry with an entry; nothing derives one, so it stays empty.
    std::string text;
    int attack = 0;
    int defence = 0;
    int hitPoints = 0;
};

// One equipment slot of the general's current office grade.
struct GeneralEquipInfo {
    int itemId = 0;
    // How many of the item the bag holds.
    int ownedCount = 0;
    // The slot is filled.
    bool equipped = false;
    // An exchange recipe makes the item (its exchangeID is not 0).
    bool exchangeable = false;
};

// What the card screens show and the card rules test of one owned general, derived by GeneralInfoManager
// from the tables, the per-general state store and the bag. A new record holds zeros and empty texts and
// lists.
struct GeneralInfo {
    // The equipment put on most recently and what it adds. The manager only zeroes it; the account record
    // fills it after a successful equip reply, so the training page can show the gains.
    struct LastEquip {
        int generalId = 0;
        int slot = 0;
        int attack = 0;
        int defence = 0;
        int hitPoints = 0;
    };

    // The general card item's name, and the introduction's title (the general's skill).
    std::string name;
    std::string title;
    // What the general's skill does, and what each strengthening adds (entry k for strengthening k + 1;
    // empty texts are not shown). The battle's card detail shows them.
    std::string skillText;
    std::vector<std::string> strengthenTexts;
    int level = 0;
    // The current values: level, office grade, rarity and equipment applied.
    int attack = 0;
    int defence = 0;
    int hitPoints = 0;
    // What the equipment put on so far adds.
    int equipAttack = 0;
    int equipDefence = 0;
    int equipHitPoints = 0;
    // One per troop id of the general's TroopList, in that order.
    std::vector<GeneralTroopInfo> troops;
    // Stars.
    int rarity = 0;
    // The general's fragment item, how many of them the bag holds (0 when the item table lacks it), and
    // how many the next rarity takes (-1 when there is no next rarity).
    int fragmentCount = 0;
    int fragmentId = 0;
    int fragmentsToBreak = 0;
    // The values one rarity up; the current ones above rarity 5.
    int nextRarityAttack = 0;
    int nextRarityDefence = 0;
    int nextRarityHitPoints = 0;
    std::string gradeName;
    // The office grade, 0 to 9.
    int grade = 0;
    // What each office grade gives, one line per grade.
    std::vector<GeneralIntroLine> introLines;
    // The current grade's equipment, in slot order: at most five.
    std::vector<GeneralEquipInfo> equips;
    // The copper the next level costs (0 at the highest player level), and the highest level the general
    // may reach now (the smaller of the account level and the highest player level).
    int trainCost = 0;
    int levelCap = 0;
    // The values at the next level and the current grade.
    int nextLevelAttack = 0;
    int nextLevelDefence = 0;
    int nextLevelHitPoints = 0;
    LastEquip lastEquip;
};
