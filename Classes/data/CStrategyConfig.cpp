#include "Classes/data/CStrategyConfig.h"

#include "Classes/shell/StandInCalls.h"

void CStrategyConfig::initStrategies(const std::string& setups) {
    StandInCalls::record("CStrategyConfig::initStrategies(" + setups + ")");
}

void CStrategyConfig::initCounselor(const std::string& counsellorId) {
    StandInCalls::record("CStrategyConfig::initCounselor(" + counsellorId + ")");
}
