#pragma once

#include "Classes/base/ConfigSingleton.h"

// The use of strategies in battle. A stand-in until the battle is built: it only exists, from the login
// on, and writes its making to StandInCalls, so the login's order can be checked.
class StrategyManager : public ConfigSingleton<StrategyManager> {
public:
    StrategyManager();
};
