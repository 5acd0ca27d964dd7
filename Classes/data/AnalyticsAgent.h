#pragma once

#include <string>
#include <vector>

// Where the game reports level-ups, gem purchases, rewards and the start and end of stage battles to an
// analytics service. No service is bound: the hooks do nothing, except that onReward and onPurchase write
// down what they were given, for the tests of their callers. A service would report only for store
// channel 1.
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

    // Made on first use; the store channel is read then.
    static AnalyticsAgent* getInstance();

    bool isEnabled() const { return m_enabled; }

    void setLevel(int level) {}
    void onPurchase(const std::string& item, const std::string& currency, int count) {
        m_purchases.push_back({item, currency, count});
    }
    void onMissionBegin(const std::string& stage) {}
    void onMissionCompleted(const std::string& stage) {}
    void onMissionFailed(const std::string& stage) {}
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
    AnalyticsAgent();

    bool m_enabled = false;

    std::vector<RewardReport> m_rewards;
    std::vector<PurchaseReport> m_purchases;
};

// Gems spent on item (currency "宝石"); balance is what remains.
void analyticsPurchase(const std::string& item, const std::string& currency, int count, int balance);
void analyticsLevelUp(int level);
