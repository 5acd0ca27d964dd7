#pragma once

#include <string>
#include <vector>

class TableRow;

// What a troop card and a general card share: the table values of one unit, and the operations the battle
// and the card screens ask of either without knowing which it is. CTroop and CGeneral are the only kinds;
// their tables (TroopTable, GeneralTable) own the records, which do not change after loading apart from
// CTroop::setValues.
//
// Codes: type1 is the kingdom (0 none, 1 to 7 as NATION_NAME lists them), type2 the troop type (0, 11 to
// 14 as TROOP_TYPE_NAME lists them), type3 the sub-type (21 to 23 for troops, 31 to 35 for generals).
class CPeople {
public:
    virtual ~CPeople() = default;
    CPeople(const CPeople&) = delete;
    CPeople& operator=(const CPeople&) = delete;

    // The card's combat power: here ceil(hp + atk + def) of the table values; each kind weighs its own.
    virtual int getPower() const;
    // Does nothing, for every kind.
    virtual void reservedHook() {}
    // The table's hit points, whatever the player has made of the card.
    virtual int getBaseHp() const { return m_hp; }
    // The card's values: the table's, unless the kind computes current ones.
    virtual int getAtk() const { return m_atk; }
    virtual int getDef() const { return m_def; }
    virtual int getHp() const { return m_hp; }
    // A troop's values when the general of that id leads it; 0 for every other kind.
    virtual int getAtkWithGeneral(int generalId) const;
    virtual int getDefWithGeneral(int generalId) const;
    virtual int getHpWithGeneral(int generalId) const;
    virtual int getPowerWithGeneral(int generalId) const;
    virtual bool isGeneral() const { return false; }
    // Whether the card belongs to a hand described by a ","-separated list of codes, taken in order: 0
    // matches every card, 1 to 7 the card's kingdom, 11 to 15 its troop type (matchesTroopType); the first
    // code of these groups decides. An empty piece reads 0, so "" and ",12" match every card. Each kind
    // then also accepts the codes of its sub-type.
    virtual bool matchesCondition(const std::string& codes) const;
    // Whether the card is of that troop type: every card, unless the kind says otherwise.
    virtual bool matchesTroopType(int code) const;
    virtual int getAnimType() const { return m_animType; }
    virtual int getType3() const { return m_type3; }
    // What the screens append to the decimal id to name the card's picture.
    virtual std::string getImageSuffix() const { return ""; }

    const int& getId() const { return m_id; }
    const std::string& getName() const { return m_name; }
    const int& getType1() const { return m_type1; }
    const int& getType2() const { return m_type2; }
    int getRarity() const { return m_rarity; }

protected:
    using Codes = std::vector<int>;

    CPeople() = default;

    // Reads the attributes both tables name alike ("hp", "atk", "def", "type1", "type2", "type3", "text",
    // "animtype", "Rarity"); a missing or non-numeric one leaves 0.
    void readSharedAttributes(const TableRow& row);

    static Codes conditionCodes(const std::string& text);
    // The kingdom and troop-type test of matchesCondition.
    bool passesBaseTest(const Codes& codes) const;
    // Whether a code between low and high (inclusive) equals subType.
    static bool namesSubType(const Codes& codes, int low, int high, int subType);

    int m_id = 0;
    std::string m_name;
    int m_hp = 0;
    int m_atk = 0;
    int m_def = 0;
    int m_type1 = 0;
    int m_type2 = 0;
    // The description as the table stores it.
    std::string m_text;
    // The animation set of the unit.
    int m_animType = 0;
    int m_type3 = 0;
    int m_rarity = 0;
};
