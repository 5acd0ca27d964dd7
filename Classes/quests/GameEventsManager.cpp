#include "Classes/quests/GameEventsManager.h"

#include "Classes/base/StandInCalls.h"

void GameEventsManager::init(const std::string& eventField) {
    StandInCalls::record("GameEventsManager::init(" + eventField + ")");
}
