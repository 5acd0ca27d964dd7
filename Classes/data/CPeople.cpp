/*
 * Supplies the behaviour a card has unless its kind overrides it, plus the code-list tests the
 * kinds build their matchesCondition from. A list is split by conditionCodes, then judged by
 * passesBaseTest, which calls back into the virtual matchesTroopType.
 */
#include "Classes/data/CPeople.h"

#include <cmath>

#include "Classes/base/TableRow.h"
#include "Classes/base/TextUtils.h"

int CPeople::getPower() const {
    return saturatingInt(std::ceil(static_cast<double>(m_hp) + m_atk + m_def));
}

int CPeople::getAtkWithGeneral(int) const {
    return 0;
}

int CPeople::getDefWithGeneral(int) const {
    return 0;
}

int CPeople::getHpWithGeneral(int) const {
    return 0;
}

int CPeople::getPowerWithGeneral(int) const {
    return 0;
}

bool CPeople::matchesCondition(const std::string& codes) const {
    return passesBaseTest(conditionCodes(codes));
}

bool CPeople::matchesTroopType(int) const {
    return true;
}

void CPeople::readSharedAttributes(const TableRow& row) {
    row.readInt("hp", m_hp);
    row.readInt("atk", m_atk);
    row.readInt("def", m_def);
    row.readInt("type1", m_type1);
    row.readInt("type2", m_type2);
    row.readInt("type3", m_type3);
    m_text = row.getText("text");
    row.readInt("animtype", m_animType);
    row.readInt("Rarity", m_rarity);
}

CPeople::Codes CPeople::conditionCodes(const std::string& text) {
    return splitToInts(text, ",");
}

// The first code of a known group settles the answer: "2,12" rejects a card of kingdom 3 without
// looking at 12, while "21,12" skips 21 and asks for troop type 12.
bool CPeople::passesBaseTest(const Codes& codes) const {
    for (const int code : codes) {
        if (code == 0) {
            return true;
        }
        if (code >= 1 && code <= 7) {
            return m_type1 == code;
        }
        if (code >= 11 && code <= 15) {
            return matchesTroopType(code);
        }
    }
    return false;
}

// Here order does not matter, and codes outside the range are passed over.
bool CPeople::namesSubType(const Codes& codes, int low, int high, int subType) {
    for (const int code : codes) {
        if (code >= low && code <= high && code == subType) {
            return true;
        }
    }
    return false;
}
