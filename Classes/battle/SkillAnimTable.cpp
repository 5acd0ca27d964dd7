/*
 * Reads the skill staging rows into a map at construction and answers lookups by skill id from it.
 */
#include "Classes/battle/SkillAnimTable.h"

#include "Classes/base/RecordLookup.h"

SkillAnimTable::SkillAnimTable() {
    const RxmlDoc file("skill_anim.xml");
    file.readRowsById("id", m_rows, SkillAnimRecord::read);
}

const SkillAnimRecord& SkillAnimTable::find(int skillId) const {
    const SkillAnimRecord* row = lookUpRecord(m_rows, skillId);
    return row ? *row : m_default;
}
