/*
 * Holds the single agent and forwards the free functions to it.
 */
#include "Classes/data/AnalyticsAgent.h"

#include "Classes/net/PublishManager.h"

namespace {
constexpr int kReportingChannel = 1;
}

AnalyticsAgent::AnalyticsAgent()
    : m_enabled(PublishManager::getInstance()->getChannel() == kReportingChannel) {}

AnalyticsAgent* AnalyticsAgent::getInstance() {
    static AnalyticsAgent instance;
    return &instance;
}

// The balance goes no further than this call, as a purchase report has no field for it.
void analyticsPurchase(const std::string& item, const std::string& currency, int count, int balance) {
    AnalyticsAgent::getInstance()->onPurchase(item, currency, count);
}

void analyticsLevelUp(int level) {
    AnalyticsAgent::getInstance()->setLevel(level);
}
