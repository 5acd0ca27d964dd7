#pragma once

#include "Classes/battle/LegionFormation.h"
#include "Classes/data/ConfigSingleton.h"

// The player's legions. A stand-in until the legions are built: only the legion chosen now, which starts
// empty and is arranged through getCurrentFormation; the login's legion strings do not reach it yet.
class CFormationConfig : public ConfigSingleton<CFormationConfig> {
public:
    // Never null; owned by the store.
    LegionFormation* getCurrentFormation() { return &m_current; }

private:
    LegionFormation m_current;
};
