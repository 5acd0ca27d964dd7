#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/CPeople.h"

// One line of a general's introduction: what the general gains at one office grade, highlighted or not.
struct GeneralIntroLine {
    std::string text;
    bool highlighted = false;
};

// A general card of "t_general.xml". Besides the table's values it carries what the composite attributes
// hold, taken apart once at loading:
//   "cardEffectCondition"  "level#kind#v1,v2|level#kind#…": the card-effect conditions by level
//   "text"                 "title|line#flag|line#flag…": the introduction
//   "TroopList"            "id,id,…": the troops the general may lead
//   "Equip"                "ids of grade 0#ids of grade 1#…": the equipment each office grade asks for
//   "Skill"                "id,…": the skill; its first number is the first skill id
//   "skill_list"           "grade,code,value|…": the grade bonuses, in hundredths of a percent
// The current attack, defence and hit points are not stored: each call reads the player's level, office
// grade, rarity and equipment bonus from GeneralStateStore, so they follow every change at once.
class CGeneral : public CPeople {
public:
    // The columns of a grade bonus row: the general's own attack, defence, hit points and all three, then
    // the same for a troop the general leads.
    enum BonusColumn {
        kBonusAtk,
        kBonusDef,
        kBonusHp,
        kBonusAll,
        kBonusTroopAtk,
        kBonusTroopDef,
        kBonusTroopHp,
        kBonusTroopAll,
        kBonusColumns
    };
    // Office grades run from 0 to 9.
    static constexpr int kGrades = 10;

    // A card-effect condition: its kind (1 the values are hand types, 2 card numbers) and its values.
    using CardEffect = std::pair<int, std::vector<int>>;
    using GradeBonusRow = std::array<float, kBonusColumns>;

    explicit CGeneral(const TableRow& row);

    // ceil(attack + defence + hit points x 0.25) of the current values.
    int getPower() const override;
    int getAtk() const override;
    int getDef() const override;
    int getHp() const override;
    bool isGeneral() const override { return true; }
    // Besides the base test, a code from 31 to 35 equal to the general's sub-type matches.
    bool matchesCondition(const std::string& codes) const override;
    bool matchesTroopType(int code) const override { return m_type2 == code; }
    std::string getImageSuffix() const override { return "_Icon_Assign.png"; }

    // The general's own copy of the sub-type, the one matchesCondition compares.
    const int& getType3Ref() const { return m_ownType3; }
    // The office grade the general has before the player owns it.
    int getStartLevel() const { return m_startLevel; }
    int getSkillAnim() const { return m_skillAnim; }
    // The item id of the general's fragment, and how many of them summon the general.
    int getFragId() const { return m_fragId; }
    int getFragsNeedToSummon() const { return m_fragsNeedToSummon; }
    std::vector<int> getTroopList() const { return m_troopList; }
    // The equipment item ids the office grade asks for; empty for a grade outside 0 to 9.
    std::vector<int> getEquipListForGrade(int grade) const;
    std::string getIntroTitle() const { return m_introTitle; }
    std::vector<GeneralIntroLine> getIntroLines() const { return m_introLines; }

    // The current values at another level and office grade, with the player's rarity and equipment bonus.
    // Grade bonus rows 0 to grade count: none below 0, all ten above 9.
    int getAtkAt(int level, int grade) const;
    int getDefAt(int level, int grade) const;
    int getHpAt(int level, int grade) const;
    // The values at a level, office grade and rarity with an equipment bonus, whoever holds the general: the
    // local server reckons its accounts' generals with them.
    int getAtkAt(int level, int grade, int rarity, int equipBonus) const;
    int getDefAt(int level, int grade, int rarity, int equipBonus) const;
    int getHpAt(int level, int grade, int rarity, int equipBonus) const;
    // The current values one rarity up; the current values themselves above rarity 5.
    int getNextRarityAtk() const;
    int getNextRarityDef() const;
    int getNextRarityHp() const;
    // The current values one rarity down; the current values themselves at rarity 1 or less.
    int getPrevRarityAtk() const;
    int getPrevRarityDef() const;
    int getPrevRarityHp() const;

    // Read by the battle and the card screens.
    // By level, in increasing order; the first entry of a level kept.
    const std::map<int, CardEffect>& getCardEffectConditions() const { return m_cardEffects; }
    const std::string& getSkill() const { return m_skill; }
    int getFirstSkillId() const { return m_firstSkillId; }
    // The "|"-separated parts of "skill_list" as written.
    const std::vector<std::string>& getSkillEntries() const { return m_skillEntries; }
    // Rows 0 to 9 of the grade bonuses, 0 where "skill_list" sets nothing.
    const std::array<GradeBonusRow, kGrades>& getGradeBonuses() const { return m_gradeBonuses; }

    // The column summed over the grade bonus rows 0 to grade (the bounds of getAtkAt), in single
    // precision: what a led troop adds.
    float sumGradeBonus(int column, int grade) const;

private:
    enum class Stat { kAtk, kDef, kHp };

    int valueAt(Stat stat, int level, int grade, int rarity) const;
    int valueAt(Stat stat, int level, int grade, int rarity, int equipBonus) const;
    int currentValue(Stat stat) const;
    int nextRarityValue(Stat stat) const;
    int prevRarityValue(Stat stat) const;

    void readCardEffectConditions(const std::string& text);
    void readIntroduction(const std::string& text);
    void readEquipLists(const std::string& text);
    void readSkillList(const std::string& text);

    std::map<int, CardEffect> m_cardEffects;
    std::string m_skill;
    int m_ownType3 = 0;
    int m_startLevel = 0;
    int m_firstSkillId = 0;
    int m_skillAnim = 0;
    std::vector<int> m_troopList;
    std::array<std::vector<int>, kGrades> m_equipLists;
    int m_fragId = 0;
    int m_fragsNeedToSummon = 0;
    std::string m_introTitle;
    std::vector<GeneralIntroLine> m_introLines;
    std::vector<std::string> m_skillEntries;
    std::array<GradeBonusRow, kGrades> m_gradeBonuses{};
};
