#pragma once

#include <string>
#include <vector>

#include "Classes/base/RxmlDoc.h"

// How one skill is staged on the battle screen, a row of "skill_anim.xml": the attacker's attack and walk
// actions (0: none, and the plain walk), where it goes, the effects played over the area and on each
// target with their delays, the pauses between the steps, whether the attacker hides, and the name shown.
// A plain value.
struct SkillAnimRecord {
    struct TimedEffect {
        int effectId = 0;
        float delay = 0.0f;

        bool operator==(const TimedEffect& other) const {
            return effectId == other.effectId && delay == other.delay;
        }
    };

    int attackAction = 0;
    int moveAction = 0;
    int position = 2;
    std::vector<TimedEffect> areaEffect;
    std::vector<TimedEffect> injuredEffect;
    float attackToAreaDelay = 0.0f;
    float areaToInjuredDelay = 0.0f;
    float afterAttackDelay = 0.0f;
    bool isHideSprite = false;
    std::string skillName;

    // The record of a row: an attribute the row lacks keeps the value above.
    static SkillAnimRecord read(const RxmlDoc::Node* row);
    // "id,delay;id,delay": elements at ";" and each at ","; a text whose leading number is 0 is no list,
    // an element of effect 0 is dropped and one without its delay waits 0 s.
    static std::vector<TimedEffect> readEffects(const std::string& text);
};
