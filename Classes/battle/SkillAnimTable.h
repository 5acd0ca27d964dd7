#pragma once

#include <map>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/battle/SkillAnimRecord.h"

// How each skill is staged, "skill_anim.xml" by "id", read with RxmlDoc on the first getInstance. A row
// without "id" is skipped and the first row of an id wins; without the file every skill has the default
// record. Main thread only.
class SkillAnimTable : public ConfigSingleton<SkillAnimTable> {
public:
    SkillAnimTable();

    // The row of the skill, else the default record (walk to place 2, no effects, no pauses); never null.
    const SkillAnimRecord& find(int skillId) const;

private:
    SkillAnimRecord m_default;
    std::map<int, SkillAnimRecord> m_rows;
};
