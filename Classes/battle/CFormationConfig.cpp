/*
 * Keeps the legion strings from the login and parses one of them on demand into the chosen
 * formation. Setting new strings leaves the chosen formation as it was until selectFormation runs
 * again.
 */
#include "Classes/battle/CFormationConfig.h"

#include "Classes/base/StandInCalls.h"
#include "Classes/base/TextUtils.h"

namespace {

bool isLegionIndex(int index) {
    return index >= 0 && index < CFormationConfig::kLegions;
}

}  // namespace

void CFormationConfig::setFormations(const std::string& text) {
    StandInCalls::record("CFormationConfig::setFormations(" + text + ")");
    int index = 0;
    forEachField(text, "#", [&](std::string_view legion) {
        if (isLegionIndex(index)) {
            m_formations[index] = std::string(legion);
        }
        // Counted for dropped strings too, so a sixth one gets index 5 and fails the range test.
        ++index;
    });
}

void CFormationConfig::selectFormation(int index) {
    StandInCalls::record("CFormationConfig::selectFormation(" + intToString(index) + ")");
    // Emptied before the index is tested, so a bad index cannot leave the former legion chosen.
    m_current = LegionFormation();
    if (!isLegionIndex(index)) {
        return;
    }
    // A position is the general's id, then its troops', joined by ",".
    int position = 0;
    forEachField(m_formations[index], "$",
                 [&](std::string_view slots) { m_current.setGeneral(position++, stringToInt(slots)); });
}

const std::string& CFormationConfig::getFormationString(int index) const {
    static const std::string none;
    return isLegionIndex(index) ? m_formations[index] : none;
}
