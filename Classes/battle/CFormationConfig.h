#pragma once

#include <array>
#include <string>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/battle/LegionFormation.h"

// The player's legions. A stand-in until the legions are built: the login's legion strings are kept as
// they came, and the chosen legion knows only which general stands at each position. Its two login
// operations are also written to StandInCalls.
class CFormationConfig : public ConfigSingleton<CFormationConfig> {
public:
    static constexpr int kLegions = 5;

    // The "#"-separated legion strings: string i replaces legion i's; legions without a string keep
    // theirs, and strings past the fifth are dropped. The chosen legion is not read again.
    void setFormations(const std::string& text);
    // Makes legion index the chosen one, read afresh from its string (an index outside 0 to 4 gives an
    // empty legion).
    void selectFormation(int index);

    // Never null; owned by the store, and replaced by selectFormation.
    LegionFormation* getCurrentFormation() { return &m_current; }
    const std::string& getFormationString(int index) const;

private:
    std::array<std::string, kLegions> m_formations;
    LegionFormation m_current;
};
