/*
 * Turns one table row into a general card and computes its attack, defence and hit points on
 * demand. The constructor reads the plain attributes first, then the private readers take the
 * composite texts apart into maps, arrays and lists. The stat getters all end in the five-argument
 * valueAt, which needs no player state; the shorter forms fetch level, grade, rarity or equipment
 * bonus from GeneralStateStore by m_id before calling it. The bonus table that readSkillList fills
 * is what valueAt and sumGradeBonus later add up, row by row.
 */
#include "Classes/data/CGeneral.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/GeneralStateStore.h"

namespace {

// The last grade row a sum over rows 0 to grade takes in: -1 (none) below 0, row 9 above it, so a grade
// the server sends outside 0 to 9 reads no row past the table.
int lastGradeRow(int grade) {
    // A negative grade comes back unchanged, which suffices because the callers loop from row 0
    // while row <= the result.
    return std::min(grade, CGeneral::kGrades - 1);
}

// The bonus column a "skill_list" code sets, or -1 for a code that sets none.
int bonusColumnOfCode(int code) {
    // The subtraction relies on the order of BonusColumn: 1003 gives kBonusHp, 1012 gives
    // kBonusTroopDef. Reordering the enum would silently move bonuses to other stats.
    if (code >= 1001 && code <= 1004) {
        return CGeneral::kBonusAtk + (code - 1001);
    }
    if (code >= 1011 && code <= 1014) {
        return CGeneral::kBonusTroopAtk + (code - 1011);
    }
    return -1;
}

}  // namespace

CGeneral::CGeneral(const TableRow& row) {
    row.readInt("general_id", m_id);
    m_name = row.getText("general_name");
    // Must run before the next line and before readIntroduction, since it fills m_type3 and
    // m_text, which they use.
    readSharedAttributes(row);
    m_ownType3 = m_type3;
    m_skill = row.getText("Skill");
    // front() relies on splitToInts returning at least one number, even for an empty text.
    m_firstSkillId = splitToInts(m_skill, ",").front();
    readCardEffectConditions(row.getText("cardEffectCondition"));
    row.readInt("startlevel", m_startLevel);
    row.readInt("skillanim", m_skillAnim);
    row.readInt("fragsNeedToSummon", m_fragsNeedToSummon);
    row.readInt("frag", m_fragId);
    readIntroduction(m_text);
    m_troopList = splitToInts(row.getText("TroopList"), ",");
    readEquipLists(row.getText("Equip"));
    readSkillList(row.getText("skill_list"));
}

int CGeneral::getPower() const {
    // Hit points weigh a quarter and the fraction rounds up: attack 100, defence 50, hit points
    // 201 give 200.25, so 201. Adding as double keeps large values from overflowing int before
    // saturatingInt.
    return saturatingInt(std::ceil(static_cast<double>(getAtk()) + getDef() + getHp() * 0.25));
}

int CGeneral::getAtk() const {
    return currentValue(Stat::kAtk);
}

int CGeneral::getDef() const {
    return currentValue(Stat::kDef);
}

int CGeneral::getHp() const {
    return currentValue(Stat::kHp);
}

// The sub-type test runs over the whole list even when the base test has failed: with "1,33", a
// general of kingdom 2 and sub-type 33 fails at code 1 but still matches through 33.
bool CGeneral::matchesCondition(const std::string& codes) const {
    const Codes list = conditionCodes(codes);
    return passesBaseTest(list) || namesSubType(list, 31, 35, m_ownType3);
}

std::vector<int> CGeneral::getEquipListForGrade(int grade) const {
    // Unlike the bonus sums, a grade above 9 is not clamped to the last row here but yields an
    // empty list.
    if (grade < 0 || grade >= kGrades) {
        return {};
    }
    return m_equipLists[grade];
}

int CGeneral::getAtkAt(int level, int grade) const {
    return valueAt(Stat::kAtk, level, grade, GeneralStateStore::getInstance()->getRarity(m_id));
}

int CGeneral::getDefAt(int level, int grade) const {
    return valueAt(Stat::kDef, level, grade, GeneralStateStore::getInstance()->getRarity(m_id));
}

int CGeneral::getHpAt(int level, int grade) const {
    return valueAt(Stat::kHp, level, grade, GeneralStateStore::getInstance()->getRarity(m_id));
}

int CGeneral::getAtkAt(int level, int grade, int rarity, int equipBonus) const {
    return valueAt(Stat::kAtk, level, grade, rarity, equipBonus);
}

int CGeneral::getDefAt(int level, int grade, int rarity, int equipBonus) const {
    return valueAt(Stat::kDef, level, grade, rarity, equipBonus);
}

int CGeneral::getHpAt(int level, int grade, int rarity, int equipBonus) const {
    return valueAt(Stat::kHp, level, grade, rarity, equipBonus);
}

int CGeneral::getNextRarityAtk() const {
    return nextRarityValue(Stat::kAtk);
}

int CGeneral::getNextRarityDef() const {
    return nextRarityValue(Stat::kDef);
}

int CGeneral::getNextRarityHp() const {
    return nextRarityValue(Stat::kHp);
}

int CGeneral::getPrevRarityAtk() const {
    return prevRarityValue(Stat::kAtk);
}

int CGeneral::getPrevRarityDef() const {
    return prevRarityValue(Stat::kDef);
}

int CGeneral::getPrevRarityHp() const {
    return prevRarityValue(Stat::kHp);
}

// The result stays in hundredths of a percent: rows holding 100, 150 and 0 give 250 at grade 2,
// which is 2.5 percent. The column check keeps the array index in range.
float CGeneral::sumGradeBonus(int column, int grade) const {
    if (column < 0 || column >= kBonusColumns) {
        return 0.0f;
    }
    float sum = 0.0f;
    for (int row = 0; row <= lastGradeRow(grade); ++row) {
        sum += m_gradeBonuses[row][column];
    }
    return sum;
}

int CGeneral::valueAt(Stat stat, int level, int grade, int rarity) const {
    const GeneralStateStore* store = GeneralStateStore::getInstance();
    const int equipBonus = stat == Stat::kAtk   ? store->getEquipAtk(m_id)
                           : stat == Stat::kDef ? store->getEquipDef(m_id)
                                                : store->getEquipHp(m_id);
    return valueAt(stat, level, grade, rarity, equipBonus);
}

// base = floor(rarity x level factor x table value); v = equipment bonus + base; each grade row adds its
// own column and the all-three column in hundredths of a percent of v.
int CGeneral::valueAt(Stat stat, int level, int grade, int rarity, int equipBonus) const {
    // The starting values already describe attack, so the kAtk case has nothing to set.
    int tableValue = m_atk;
    int column = kBonusAtk;
    switch (stat) {
        case Stat::kAtk:
            break;
        case Stat::kDef:
            tableValue = m_def;
            column = kBonusDef;
            break;
        case Stat::kHp:
            tableValue = m_hp;
            column = kBonusHp;
            break;
    }
    // Level 1 gives factor 1 and each further level adds a tenth. Worked through with table value
    // 100, level 11, rarity 2: factor 2, base 400.
    const double base = std::floor(rarity * (((static_cast<double>(level) - 1) * 0.1 + 1) * tableValue));
    // Continuing with an equipment bonus of 50, v is 450; the equipment bonus is therefore raised
    // by the grade percentages too.
    const double v = saturatingInt(equipBonus + base);
    double share = 0.0;
    for (int row = 0; row <= lastGradeRow(grade); ++row) {
        share += static_cast<double>(m_gradeBonuses[row][column] + m_gradeBonuses[row][kBonusAll]);
    }
    // With 500 in the stat's own column and 300 in kBonusAll over the counted rows, share is 800,
    // so 450 gains floor(36) and ends at 486. Only the gain is floored, as v is already whole.
    return saturatingInt(v + std::floor(v * share * 0.0001));
}

int CGeneral::currentValue(Stat stat) const {
    const GeneralStateStore* store = GeneralStateStore::getInstance();
    return valueAt(stat, store->getLevel(m_id), store->getGrade(m_id), store->getRarity(m_id));
}

int CGeneral::nextRarityValue(Stat stat) const {
    const GeneralStateStore* store = GeneralStateStore::getInstance();
    const int rarity = store->getRarity(m_id);
    // Rarity 5 is still raised to 6; from 6 upwards it stays. Level, grade and equipment are
    // unchanged, so the difference from the current value is due to rarity alone.
    return valueAt(stat, store->getLevel(m_id), store->getGrade(m_id), rarity > 5 ? rarity : rarity + 1);
}

int CGeneral::prevRarityValue(Stat stat) const {
    const GeneralStateStore* store = GeneralStateStore::getInstance();
    const int rarity = store->getRarity(m_id);
    return valueAt(stat, store->getLevel(m_id), store->getGrade(m_id), rarity <= 1 ? rarity : rarity - 1);
}

// "level#kind#v1,v2|…", every separator trimmed: "|a|", "a||b" read as "a" and "a|b".
void CGeneral::readCardEffectConditions(const std::string& text) {
    for (const std::string& part : splitTrimmed(text, "|")) {
        const std::vector<std::string> fields = splitTrimmed(part, "#");
        if (fields.size() != 3) {
            continue;
        }
        std::vector<int> values;
        for (const std::string& value : splitTrimmed(fields[2], ",")) {
            values.push_back(stringToInt(value));
        }
        m_cardEffects.emplace(stringToInt(fields[0]), CardEffect(stringToInt(fields[1]), std::move(values)));
    }
}

// "title#…|line#flag|line#flag…": the title is the first "#" field of the first part.
void CGeneral::readIntroduction(const std::string& text) {
    const std::vector<std::string> parts = splitString(text, "|");
    m_introTitle = splitString(parts.front(), "#").front();
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::vector<std::string> fields = splitString(parts[i], "#");
        m_introLines.push_back({fields[0], fields.size() > 1 && stringToInt(fields[1]) != 0});
    }
}

// "ids#ids#…", one group per office grade; groups past grade 9 are left out.
void CGeneral::readEquipLists(const std::string& text) {
    size_t grade = 0;
    // The counter is captured by reference so that it carries over from one group to the next; a
    // group's position alone decides its grade.
    forEachField(text, "#", [this, &grade](std::string_view group) {
        if (grade < m_equipLists.size()) {
            m_equipLists[grade++] = splitToInts(group, ",");
        }
    });
}

// "grade,code,value|…"; a later entry for the same cell replaces the earlier one.
void CGeneral::readSkillList(const std::string& text) {
    m_skillEntries = splitString(text, "|");
    for (const std::string& entry : m_skillEntries) {
        const std::vector<int> numbers = splitToInts(entry, ",");
        if (numbers.size() < 3 || numbers[0] < 0 || numbers[0] >= kGrades) {
            continue;
        }
        const int column = bonusColumnOfCode(numbers[1]);
        if (column >= 0) {
            m_gradeBonuses[numbers[0]][column] = static_cast<float>(numbers[2]);
        }
    }
}
