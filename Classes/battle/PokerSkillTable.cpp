/*
 * Loads the rows once in the constructor and answers each query through find, leaving the getters
 * to choose the value for an unknown hand type.
 */
#include "Classes/battle/PokerSkillTable.h"

#include "Classes/base/RecordLookup.h"

PokerSkillRecord PokerSkillRecord::read(const RxmlDoc::Node* row) {
    PokerSkillRecord record;
    record.level = RxmlDoc::getIntAttribute(row, "level");
    record.multiply = static_cast<float>(RxmlDoc::getDoubleAttribute(row, "multiply"));
    record.multiplyColor = static_cast<float>(RxmlDoc::getDoubleAttribute(row, "multiplyColor"));
    record.animation = RxmlDoc::getTextAttribute(row, "animation");
    return record;
}

PokerSkillTable::PokerSkillTable() {
    const RxmlDoc file("t_pokerSkill.xml");
    file.readRowsById("id", m_rows, PokerSkillRecord::read);
}

const PokerSkillRecord* PokerSkillTable::find(int handType) const {
    return lookUpRecord(m_rows, handType);
}

int PokerSkillTable::getLevel(int handType) const {
    const PokerSkillRecord* row = find(handType);
    // 0 is a real level, so a missing row needs a value of its own.
    return row ? row->level : -1;
}

std::string PokerSkillTable::getAnimation(int handType) const {
    const PokerSkillRecord* row = find(handType);
    // A row without an animation also gives "", so use find to tell the two apart.
    return row ? row->animation : std::string();
}
