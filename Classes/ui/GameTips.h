#pragma once

#include "Classes/data/ConfigSingleton.h"

// The red-dot reminders. A stand-in until the common interface is built: init, which the login's daily
// sign-in chain ends with, is only written to StandInCalls.
class GameTips : public ConfigSingleton<GameTips> {
public:
    void init();
};
