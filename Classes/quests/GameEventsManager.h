#pragma once

#include <string>

#include "Classes/base/ConfigSingleton.h"

// The event tasks. A stand-in until the event screens are built: the login's event task data is written
// to StandInCalls; no task is listed and no push observer registered; whether a task can be handed in is
// set by hand.
class GameEventsManager : public ConfigSingleton<GameEventsManager> {
public:
    void init(const std::string& eventField);

    // True when some listed event has a task that can be handed in.
    bool hasCompletableTask() const { return m_completable; }
    void setHasCompletableTask(bool completable) { m_completable = completable; }

private:
    bool m_completable = false;
};
