#include "Classes/battle/PVEManager.h"

#include "Classes/base/StandInCalls.h"

void PVEManager::init(const std::string& completedStages) {
    StandInCalls::record("PVEManager::init(" + completedStages + ")");
    m_completedStages = completedStages;
}
