/*
 * Plain arithmetic on the values passed in; sums are held to range instead of wrapping.
 */
#include "Classes/data/AccountLevelRules.h"

#include <cstdint>

#include "Classes/base/TextUtils.h"

ExpGain gainExp(int level, int64_t exp, int64_t amount, int64_t need, int maxLevel) {
    ExpGain gain{level, exp, false};
    if (level >= maxLevel) {
        return gain;
    }
    gain.exp = saturatingSum64(exp, amount);
    // At level 5 with 90 exp, gaining 250 against a need of 100 gives level 6 with 240 left over.
    if (need > 0 && gain.exp >= need) {
        gain.exp -= need;
        ++gain.level;
        gain.levelledUp = true;
    }
    return gain;
}

LevelUpStamina levelUpStamina(int level, int power, int baseMaxPower, int baseLvUpPower) {
    LevelUpStamina stamina;
    stamina.maxPower = saturatingInt(static_cast<double>(baseMaxPower) + level - 1);
    stamina.power = saturatingInt(static_cast<double>(power) + baseLvUpPower + level / 10 * 10);
    return stamina;
}
