#pragma once

#include <string>

#include "Classes/data/CItem.h"

// An equipment item (types 0 to 9). It keeps its values, rarity, drop stages and obtaining information in
// fields of its own: the base's attack, defence, hit points, rarity, cooldown and skill stay 0 and its
// item value, obtaining information and drop stages empty.
class CEquip : public CItem {
public:
    // Reads "itemID", "itemName", "itemText", "image", "itemType" and "exchangeID" into the base, and
    // "atk", "def", "hp", "skillID" (as text), "Rarity", "getFromBattle" and "getinfo" into its own fields.
    void parse(const TableRow& row) override;
    std::string getInfo() const override { return m_equipInfo; }
    int getRarity() const override { return m_equipRarity; }

    int getAtk() const { return m_equipAtk; }
    int getDef() const { return m_equipDef; }
    int getHp() const { return m_equipHp; }
    const std::string& getSkillId() const { return m_equipSkillId; }
    std::string getFromBattleText() const { return m_equipFromBattle; }
    // The own values plus what the bag adds for this item (BagManager::findEquipBonus), if anything.
    int getTotalAtk() const;
    int getTotalDef() const;
    int getTotalHp() const;

private:
    int m_equipAtk = 0;
    int m_equipDef = 0;
    std::string m_equipSkillId;
    int m_equipRarity = 0;
    int m_equipHp = 0;
    std::string m_equipFromBattle;
    std::string m_equipInfo;
};
