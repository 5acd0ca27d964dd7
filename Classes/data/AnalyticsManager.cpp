#include "Classes/data/AnalyticsManager.h"

AnalyticsManager* AnalyticsManager::getInstance() {
    static AnalyticsManager* const instance = new AnalyticsManager();
    return instance;
}
