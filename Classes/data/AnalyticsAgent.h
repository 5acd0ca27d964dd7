#pragma once

#include <string>
#include <vector>

// Where the game reports level-ups, gem purchases, rewards and the start and end of stage battles to an
// analytics service. No service is bound: the hooks do nothing, except that onReward writes down what it
// was given, for the reward grants' tests. The service would report only for the store channel 1.
class AnalyticsAgent {
public:
    struct RewardReport {
        std::string reason;
        std::string currency;
        int amount = 0;
        int balance = 0;
    };

    // Made on first use; the store channel is read then.
    static AnalyticsAgent* getInstance();

    bool isEnabled() const { return m_enabled; }

    void setLevel(int level) {}
    void onPurchase(const std::string& item, const std::string& currency, int count) {}
    void onMissionBegin(const std::string& stage) {}
    void onMissionCompleted(const std::string& stage) {}
    void onMissionFailed(const std::string& stage) {}
    void onReward(const std::string& reason, const std::string& currency, int amount, int balance) {
        m_rewards.push_back({reason, currency, amount, balance});
    }

    // Every onReward so far, in order; forgetRewards starts the record afresh (for tests).
    const std::vector<RewardReport>& getRecordedRewards() const { return m_rewards; }
    void forgetRewards() { m_rewards.clear(); }

private:
    AnalyticsAgent();

    bool m_enabled = false;

    std::vector<RewardReport> m_rewards;
};
