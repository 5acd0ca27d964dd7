#include "Classes/data/AnalyticsAgent.h"

AnalyticsAgent* AnalyticsAgent::getInstance() {
    static AnalyticsAgent instance;
    return &instance;
}
