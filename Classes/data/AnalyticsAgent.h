#pragma once

#include <string>
#include <vector>

// Where the game reports level-ups, gem purchases and rewards to an analytics service. No service is
// bound: the hooks do nothing, except that onReward and onPurchase, stand-ins until the analytics side is
// built, write down what they were given.
class AnalyticsAgent {
public:
    struct RewardReport {
        std::string reason;
        std::string currency;
        int amount = 0;
        int balance = 0;
    };

    struct PurchaseReport {
        std::string item;
        std::string currency;
        int count = 0;
    };

    static AnalyticsAgent* getInstance();

    void setLevel(int level) {}
    void onPurchase(const std::string& item, const std::string& currency, int count) {
        m_purchases.push_back({item, currency, count});
    }
    void onReward(const std::string& reason, const std::string& currency, int amount, int balance) {
        m_rewards.push_back({reason, currency, amount, balance});
    }

    // Every onReward and every onPurchase so far, in order; forgetRewards starts both records afresh (for
    // tests).
    const std::vector<RewardReport>& getRecordedRewards() const { return m_rewards; }
    const std::vector<PurchaseReport>& getRecordedPurchases() const { return m_purchases; }
    void forgetRewards() {
        m_rewards.clear();
        m_purchases.clear();
    }

private:
    AnalyticsAgent() = default;

    std::vector<RewardReport> m_rewards;
    std::vector<PurchaseReport> m_purchases;
};
