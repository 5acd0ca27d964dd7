#pragma once

#include <string>

#include "Classes/base/ConfigSingleton.h"

// The event tasks. A stand-in until the event screens are built: the login's event task data is written
// to StandInCalls; no task is listed and no push observer registered.
class GameEventsManager : public ConfigSingleton<GameEventsManager> {
public:
    void init(const std::string& eventField);
};
