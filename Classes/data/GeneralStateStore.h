#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"

// The display name of an office grade: 1 "九品" up to 9 "一品"; 0 and every other value "无".
std::string getGradeName(int grade);
// The copper that trains a general from the level to the next: 0 at the highest player level, otherwise
// (L + 1) x (L x 5 x floor(L / 10 + 1)) + 40 at level L. No state: any thread may call it.
int trainCostAtLevel(int level, int maxPlayerLevel);

// What the player has made of each general he owns: level, office grade, rarity (stars), which of the
// current grade's five equipment slots are filled, and what the equipment has added to attack, defence
// and hit points. A general is owned once it has a record; records are never removed. The login fills
// the store, the replies of training, promotion, rarity and equipment change it, and a granted general
// card adds to it. Every read has a default for a general that is not owned, stated per operation.
// Main thread only.
class GeneralStateStore : public ConfigSingleton<GeneralStateStore> {
public:
    static constexpr int kEquipSlots = 5;
    // The highest rarity a general reaches ("fragsNeededToBreak" prices the rises from 0 to 5).
    static constexpr int kTopRarity = 6;
    // The rarity inside 0 to kTopRarity; a server's value outside it is logged.
    static int boundedRarity(int generalId, int rarity);

    // From the login's item list ("id,count,…#id,count,…"): every general card the item table knows gets
    // a fresh record (level 1, grade 0, rarity 0, no slot filled, no bonus), replacing one it had. Entries
    // of other items, or of ids the table does not know, are skipped.
    void initFromItems(const std::string& items);
    // From the login's general details ("#" entries of twelve ","-separated numbers: id, level, grade, the
    // five slot flags, attack, defence and hit-point bonuses, rarity): each entry of a known general card
    // sets that record, made when absent (the rarity bounded as boundedRarity). Entries with fewer numbers,
    // or of other ids, are skipped; "" changes nothing.
    void initDetails(const std::string& details);
    // Owns a newly granted general: level 1, its table grade (startlevel) and rarity (0 and 0 for a general
    // the table lacks), no slot, no bonus. False, changing nothing, when it is owned already.
    bool addGeneral(int generalId);

    // 1 when not owned.
    int getLevel(int generalId) const;
    // Makes the record when absent.
    void setLevel(int generalId, int level);
    // The account level, at most the account's level cap: the same for every general.
    int getLevelCap(int generalId) const;
    // trainCostAtLevel of the general's level and the account's highest player level. A general that is not
    // owned counts as level 0 (40) and stays not owned.
    int getTrainCost(int generalId) const;

    // When not owned, the general's startlevel (0 when the table lacks it).
    int getGrade(int generalId) const;
    // Stores the grade and its name; makes the record when absent.
    void setGrade(int generalId, int grade);
    // When not owned, the name of the general's startlevel; "" when the table lacks it too.
    std::string getGradeName(int generalId) const;

    // 0 when not owned.
    int getRarity(int generalId) const;
    // Only for an owned general; bounded as boundedRarity.
    void setRarity(int generalId, int rarity);

    // Fills the slot and adds the three values to the bonuses. False, changing nothing, when the general
    // is not owned, the slot is not 0 to 4, a value is negative or the slot is filled already.
    bool putOnEquip(int generalId, int slot, int atk, int def, int hp);
    // Empties the five slots of an owned general (a promotion: the slots belong to the new grade's
    // equipment); the bonuses stay.
    void clearEquipSlots(int generalId);
    // 0 when not owned.
    int getEquipAtk(int generalId) const;
    int getEquipDef(int generalId) const;
    int getEquipHp(int generalId) const;
    // Slot 0 first, 1 for filled; empty when not owned.
    std::vector<int> getEquipSlotFlags(int generalId) const;

private:
    struct State {
        int generalId = 0;
        int level = 0;
        int grade = 0;
        std::string gradeName;
        int rarity = 0;
        std::array<int, kEquipSlots> slots{};
        int equipAtk = 0;
        int equipDef = 0;
        int equipHp = 0;
    };

    const State* find(int generalId) const;
    State* find(int generalId);
    // The general's record, made with every number 0 when absent.
    State& recordOf(int generalId);
    // A fresh record of an owned general at level 1, replacing any it had.
    State& ownAfresh(int generalId, int grade, int rarity);

    std::map<int, State> m_states;
};
