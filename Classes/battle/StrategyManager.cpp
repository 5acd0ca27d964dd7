#include "Classes/battle/StrategyManager.h"

#include "Classes/shell/StandInCalls.h"

StrategyManager::StrategyManager() {
    StandInCalls::record("StrategyManager::StrategyManager()");
}
