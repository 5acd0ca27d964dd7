/*
 * Turns a row of the skill animation XML into a SkillAnimRecord. Plain numbers and texts are
 * copied attribute by attribute, while the two effect columns go through readEffects, which cuts a
 * packed text into effect and delay pairs.
 */
#include "Classes/battle/SkillAnimRecord.h"

#include "Classes/base/TextUtils.h"

SkillAnimRecord SkillAnimRecord::read(const RxmlDoc::Node* row) {
    SkillAnimRecord record;
    record.attackAction = RxmlDoc::getIntAttribute(row, "attackAction");
    record.moveAction = RxmlDoc::getIntAttribute(row, "moveAction");
    // Tested for presence first, because the default is 2 and a missing attribute must not replace
    // it.
    if (RxmlDoc::getAttribute(row, "position")) {
        record.position = RxmlDoc::getIntAttribute(row, "position");
    }
    record.areaEffect = readEffects(RxmlDoc::getTextAttribute(row, "areaEffect"));
    record.injuredEffect = readEffects(RxmlDoc::getTextAttribute(row, "injuredEffect"));
    record.attackToAreaDelay = static_cast<float>(RxmlDoc::getDoubleAttribute(row, "attackToAreaDelay"));
    record.areaToInjuredDelay = static_cast<float>(RxmlDoc::getDoubleAttribute(row, "areaToInjuredDelay"));
    record.afterAttackDelay = static_cast<float>(RxmlDoc::getDoubleAttribute(row, "afterAttackDelay"));
    record.isHideSprite = RxmlDoc::getTextAttribute(row, "isHideSprite") == "1";
    record.skillName = RxmlDoc::getTextAttribute(row, "skillName");
    return record;
}

std::vector<SkillAnimRecord::TimedEffect> SkillAnimRecord::readEffects(const std::string& text) {
    std::vector<TimedEffect> effects;
    if (stringToInt(text) == 0) {
        return effects;
    }
    // For example "12,0.5;0,1;7" gives effect 12 after 0.5 s and effect 7 after 0 s; the middle
    // element has effect 0 and is left out.
    for (const std::string& element : splitTrimmed(text, ";")) {
        const std::vector<std::string> parts = splitTrimmed(element, ",");
        TimedEffect effect;
        effect.effectId = parts.empty() ? 0 : stringToInt(parts[0]);
        // An element without its delay plays at once.
        effect.delay = parts.size() < 2 ? 0.0f : static_cast<float>(stringToDouble(parts[1]));
        if (effect.effectId != 0) {
            effects.push_back(effect);
        }
    }
    return effects;
}
