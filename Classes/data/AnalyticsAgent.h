#pragma once

#include <string>

// Where the game reports level-ups, gem purchases and rewards to an analytics service. No service is
// bound: every hook does nothing.
class AnalyticsAgent {
public:
    static AnalyticsAgent* getInstance();

    void setLevel(int level) {}
    void onPurchase(const std::string& item, const std::string& currency, int count) {}
    void onReward(const std::string& reason, const std::string& currency, int amount, int balance) {}

private:
    AnalyticsAgent() = default;
};
