#pragma once

#include <set>
#include <string>

#include "Classes/base/ConfigSingleton.h"

// The main and daily tasks. A stand-in until the quest screens are built: the login's task data is
// written to StandInCalls; no task is listed and no push observer registered; whether a task of a list can
// be handed in is set by hand.
class TaskManager : public ConfigSingleton<TaskManager> {
public:
    static constexpr int kMainList = 1;
    static constexpr int kDailyList = 2;

    void init(const std::string& taskField);

    // True when a task of the list (kDailyList or kMainList) has reached its goal.
    bool hasCompletableTask(int list) const { return m_completableLists.count(list) > 0; }
    void setHasCompletableTask(int list, bool completable) {
        if (completable) {
            m_completableLists.insert(list);
        } else {
            m_completableLists.erase(list);
        }
    }

private:
    std::set<int> m_completableLists;
};
