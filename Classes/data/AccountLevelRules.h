#pragma once

#include <cstdint>

// How experience raises the account level and what a new level gives in stamina, shared by the account
// record and the local server's rules, so that what the client shows after a reward is what the server
// keeps.

// The level and experience after a gain.
struct ExpGain {
    int level = 0;
    int64_t exp = 0;
    bool levelledUp = false;
};

// Adds amount to the experience (held to 64 bits) and gains at most one level: when the sum reaches need,
// the experience the next level asks for (0 when the account-level table has no row for it, which raises
// nothing), it loses need and the level rises by one. At maxLevel or above nothing changes.
ExpGain gainExp(int level, int64_t exp, int64_t amount, int64_t need, int maxLevel);

// The stamina and its maximum once level is reached.
struct LevelUpStamina {
    int power = 0;
    int maxPower = 0;
};

// The maximum becomes baseMaxPower + level - 1, and the stamina gains baseLvUpPower + 10 x floor(level / 10)
// with no cap; both held to the range of int.
LevelUpStamina levelUpStamina(int level, int power, int baseMaxPower, int baseLvUpPower);
