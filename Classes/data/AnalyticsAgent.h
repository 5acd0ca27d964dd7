#pragma once

#include <string>
#include <vector>

// Where the game reports level-ups, gem purchases and rewards to an analytics service. No service is
// bound: the hooks do nothing, except that onReward, a stand-in until the analytics side is built, writes
// down what it was given.
class AnalyticsAgent {
public:
    struct RewardReport {
        std::string reason;
        std::string currency;
        int amount = 0;
        int balance = 0;
    };

    static AnalyticsAgent* getInstance();

    void setLevel(int level) {}
    void onPurchase(const std::string& item, const std::string& currency, int count) {}
    void onReward(const std::string& reason, const std::string& currency, int amount, int balance) {
        m_rewards.push_back({reason, currency, amount, balance});
    }

    // Every onReward so far, in order; forgetRewards starts the record afresh (for tests).
    const std::vector<RewardReport>& getRecordedRewards() const { return m_rewards; }
    void forgetRewards() { m_rewards.clear(); }

private:
    AnalyticsAgent() = default;

    std::vector<RewardReport> m_rewards;
};
