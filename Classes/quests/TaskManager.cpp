#include "Classes/quests/TaskManager.h"

#include "Classes/base/StandInCalls.h"

void TaskManager::init(const std::string& taskField) {
    StandInCalls::record("TaskManager::init(" + taskField + ")");
}
