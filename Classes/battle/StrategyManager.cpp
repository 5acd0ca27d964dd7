#include "Classes/battle/StrategyManager.h"

#include "Classes/base/StandInCalls.h"

StrategyManager::StrategyManager() {
    StandInCalls::record("StrategyManager::StrategyManager()");
}
