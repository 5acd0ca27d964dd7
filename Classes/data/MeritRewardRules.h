#pragma once

#include <string_view>
#include <vector>

// Which of an event's merit rewards a battle's merit reaches, shared by the event result and the local
// server's battle end, so that the rewards the result credits are the ones the server keeps.

struct MeritReward {
    int threshold = 0;
    int itemId = 0;
    int count = 0;
};

// The rewards of an event's "CreditLoot": "#" entries of "threshold,item id,count" in ascending threshold;
// an entry of fewer than three numbers gives none.
std::vector<MeritReward> parseMeritRewards(std::string_view creditLoot);

struct MeritRewardsReached {
    // 0: no reward lies above the old total; 1: the next one is still out of reach; 2: some were reached.
    int state = 0;
    // Those whose threshold lies above the old total and not above the new one, in list order.
    std::vector<MeritReward> reached;
    // The lowest threshold above the new total, 0 when none lies there.
    int nextThreshold = 0;
};

// A threshold equal to the old total was reached before and does not count again; one equal to the new
// total is reached.
MeritRewardsReached reachMeritRewards(const std::vector<MeritReward>& rewards, int oldTotal, int newTotal);
