#pragma once

#include <map>
#include <string>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/battle/PokerSkillRecord.h"

// The hand types of "t_pokerSkill.xml" by "id", read with RxmlDoc on the first getInstance and never again.
// A row without an id is skipped and the first row of an id wins; without the file the table is empty.
// Main thread only.
class PokerSkillTable : public ConfigSingleton<PokerSkillTable> {
public:
    PokerSkillTable();

    // The row of the hand type, or null.
    const PokerSkillRecord* find(int handType) const;
    // The level, or -1 for a hand type the table lacks.
    int getLevel(int handType) const;
    // The banner animation's name, or "" for a hand type the table lacks.
    std::string getAnimation(int handType) const;

private:
    std::map<int, PokerSkillRecord> m_rows;
};
