#pragma once

#include <string>

#include "Classes/data/CPeople.h"

class CGeneral;

// A troop card of "t_troops.xml" (attributes "troop_id", "troop_Name", "hp", "atk", "def", "type1",
// "type2", "type3", "type4", "text", "animtype", "Rarity"). Its own values are the table's; led by a
// general they grow with the general's level and with the troop columns of its grade bonuses.
class CTroop : public CPeople {
public:
    CTroop() = default;
    explicit CTroop(const TableRow& row);

    // ceil(attack + defence + hit points).
    int getPower() const override;
    // The values when the general of that id leads the troop: the general's level and office grade come
    // from GeneralStateStore, its grade bonuses from its table record (none when it has no record).
    int getAtkWithGeneral(int generalId) const override;
    int getDefWithGeneral(int generalId) const override;
    int getHpWithGeneral(int generalId) const override;
    // The values when a general of that record (null: no grade bonus) leads the troop at that level and
    // office grade, whoever holds him: the local server reckons its accounts' troops with them.
    int getAtkLedBy(const CGeneral* general, int level, int grade) const;
    int getDefLedBy(const CGeneral* general, int level, int grade) const;
    int getHpLedBy(const CGeneral* general, int level, int grade) const;
    // ceil(attack + defence + hit points x 0.25), all three as led by that general.
    int getPowerWithGeneral(int generalId) const override;
    // Besides the base test, a code from 21 to 23 equal to the troop's sub-type matches.
    bool matchesCondition(const std::string& codes) const override;
    bool matchesTroopType(int code) const override { return m_type2 == code; }
    std::string getImageSuffix() const override { return "_Battle.png"; }

    // Replaces the card's values; the base's type3 keeps its value, the troop's own copy takes type3.
    virtual void setValues(int id, const std::string& name, int hp, int atk, int def, int type1, int type2,
                           int type3, int type4);

    // The troop's own copy of the sub-type, the one matchesCondition compares.
    const int& getType3Ref() const { return m_ownType3; }
    int getType4() const { return m_type4; }

private:
    // tableValue grown by the leading general's level and by its bonus column of that stat.
    static int valueWithGeneral(int tableValue, int bonusColumn, int generalId);
    static int valueLedBy(int tableValue, int bonusColumn, const CGeneral* general, int level, int grade);

    int m_type4 = 0;
    int m_ownType3 = 0;
};
