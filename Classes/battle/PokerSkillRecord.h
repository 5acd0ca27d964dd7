#pragma once

#include <string>

#include "Classes/base/RxmlDoc.h"

// One hand type of "t_pokerSkill.xml": its display level (0 shows no numbers, 1 to 3 the small, medium
// and big multiplier font; the battle also takes it as a thrown hand's level), its multiplier, the
// multiplier of a hand whose cards all share one type3, and the banner animation of a thrown hand. A plain
// value.
struct PokerSkillRecord {
    int level = 0;
    float multiply = 0.0f;
    float multiplyColor = 0.0f;
    std::string animation;

    // The record of a row: a missing number reads 0, a missing animation "".
    static PokerSkillRecord read(const RxmlDoc::Node* row);
};
