/*
 * Reads an event's reward text into a list and walks that list once to find what a battle's merit
 * newly reaches.
 */
#include "Classes/data/MeritRewardRules.h"

#include "Classes/base/TextUtils.h"

std::vector<MeritReward> parseMeritRewards(std::string_view creditLoot) {
    std::vector<MeritReward> rewards;
    forEachField(creditLoot, "#", [&rewards](std::string_view text) {
        const std::vector<int> values = splitToInts(text, ",");
        if (values.size() >= 3) {
            rewards.push_back({values[0], values[1], values[2]});
        }
    });
    return rewards;
}

MeritRewardsReached reachMeritRewards(const std::vector<MeritReward>& rewards, int oldTotal, int newTotal) {
    MeritRewardsReached result;
    // Both loops stop at the first threshold that fails their test, so they rely on the ascending
    // order.
    auto reward = rewards.begin();
    while (reward != rewards.end() && reward->threshold <= oldTotal) {
        ++reward;
    }
    if (reward == rewards.end()) {
        return result;
    }
    result.state = 1;
    // Thresholds 10, 20 and 30 with totals from 10 to 25: 10 was passed over above, 20 is reached,
    // 30 becomes the next threshold and the state is 2.
    for (; reward != rewards.end(); ++reward) {
        if (reward->threshold > newTotal) {
            result.nextThreshold = reward->threshold;
            break;
        }
        result.reached.push_back(*reward);
        result.state = 2;
    }
    return result;
}
