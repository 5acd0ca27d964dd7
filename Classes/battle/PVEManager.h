#pragma once

#include <string>

#include "Classes/base/ConfigSingleton.h"

// The campaign progress. A stand-in until the campaign screens are built: the login's list of won stages
// is written to StandInCalls and kept as it came.
class PVEManager : public ConfigSingleton<PVEManager> {
public:
    // The won stage ids, joined by ",".
    void init(const std::string& completedStages);
    const std::string& getCompletedStages() const { return m_completedStages; }

private:
    std::string m_completedStages;
};
