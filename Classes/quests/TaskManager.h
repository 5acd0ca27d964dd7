#pragma once

#include <string>

#include "Classes/base/ConfigSingleton.h"

// The main and daily tasks. A stand-in until the quest screens are built: the login's task data is
// written to StandInCalls; no task is listed and no push observer registered.
class TaskManager : public ConfigSingleton<TaskManager> {
public:
    void init(const std::string& taskField);
};
