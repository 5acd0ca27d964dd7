/*
 * Works out a troop card's attack, defence, hit points and power, either bare or as led by a
 * general. The WithGeneral getters look the general up by id, while the LedBy getters take his
 * record, level and grade from the caller. Both routes end in valueLedBy, so one formula serves
 * them. Results are reckoned in double and brought back to int by saturatingInt.
 */
#include "Classes/data/CTroop.h"

#include <cmath>

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/CGeneral.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"

CTroop::CTroop(const TableRow& row) {
    row.readInt("troop_id", m_id);
    m_name = row.getText("troop_Name");
    readSharedAttributes(row);
    row.readInt("type4", m_type4);
    // Copied only after readSharedAttributes has run, so it holds the row's sub-type; setValues
    // later changes this copy alone.
    m_ownType3 = m_type3;
}

int CTroop::getPower() const {
    // The cast makes the whole sum a double, so three large ints cannot overflow before
    // saturatingInt.
    return saturatingInt(std::ceil(static_cast<double>(getAtk()) + getDef() + getHp()));
}

int CTroop::getAtkWithGeneral(int generalId) const {
    return valueWithGeneral(m_atk, CGeneral::kBonusTroopAtk, generalId);
}

int CTroop::getDefWithGeneral(int generalId) const {
    return valueWithGeneral(m_def, CGeneral::kBonusTroopDef, generalId);
}

int CTroop::getHpWithGeneral(int generalId) const {
    return valueWithGeneral(m_hp, CGeneral::kBonusTroopHp, generalId);
}

int CTroop::getAtkLedBy(const CGeneral* general, int level, int grade) const {
    return valueLedBy(m_atk, CGeneral::kBonusTroopAtk, general, level, grade);
}

int CTroop::getDefLedBy(const CGeneral* general, int level, int grade) const {
    return valueLedBy(m_def, CGeneral::kBonusTroopDef, general, level, grade);
}

int CTroop::getHpLedBy(const CGeneral* general, int level, int grade) const {
    return valueLedBy(m_hp, CGeneral::kBonusTroopHp, general, level, grade);
}

int CTroop::getPowerWithGeneral(int generalId) const {
    // Hit points count a quarter here but in full in getPower, so the two powers are not
    // comparable. Led values of 100, 50 and 30 give 157.5, rounded up to 158.
    return saturatingInt(std::ceil(static_cast<double>(getAtkWithGeneral(generalId)) +
                                   getDefWithGeneral(generalId) + getHpWithGeneral(generalId) * 0.25));
}

bool CTroop::matchesCondition(const std::string& codes) const {
    const Codes list = conditionCodes(codes);
    return passesBaseTest(list) || namesSubType(list, 21, 23, m_ownType3);
}

void CTroop::setValues(int id, const std::string& name, int hp, int atk, int def, int type1, int type2,
                       int type3, int type4) {
    m_id = id;
    m_name = name;
    m_hp = hp;
    m_atk = atk;
    m_def = def;
    m_type1 = type1;
    m_type2 = type2;
    m_ownType3 = type3;
    m_type4 = type4;
}

int CTroop::valueWithGeneral(int tableValue, int bonusColumn, int generalId) {
    const GeneralStateStore* store = GeneralStateStore::getInstance();
    return valueLedBy(tableValue, bonusColumn, GeneralTable::getInstance()->find(generalId),
                      store->getLevel(generalId), store->getGrade(generalId));
}

// d = level factor x table value; the general's grade rows 0 to its grade add the stat's troop column and
// the all-three troop column, in hundredths of a percent of d.
int CTroop::valueLedBy(int tableValue, int bonusColumn, const CGeneral* general, int level, int grade) {
    const double d = ((static_cast<double>(level) - 1) * 0.1 + 1) * tableValue;
    const float bonus = general ? general->sumGradeBonus(bonusColumn, grade) +
                                      general->sumGradeBonus(CGeneral::kBonusTroopAll, grade)
                                : 0.0f;
    // Table value 200 at level 11 gives d = 400; a summed bonus of 1500 adds 60, so the result is
    // 460.
    return saturatingInt(std::floor(d + static_cast<double>(bonus) * d * 0.0001));
}
