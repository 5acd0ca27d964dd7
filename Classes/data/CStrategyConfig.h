#pragma once

#include <string>

#include "Classes/data/ConfigSingleton.h"

// The counsellor and the strategies the player carries into battle. A stand-in until the strategy
// configuration is built: the login's two fields are written to StandInCalls, nothing is read from them.
class CStrategyConfig : public ConfigSingleton<CStrategyConfig> {
public:
    // The saved setups, "#"-separated.
    void initStrategies(const std::string& setups);
    // The current counsellor's id in decimal.
    void initCounselor(const std::string& counsellorId);
};
