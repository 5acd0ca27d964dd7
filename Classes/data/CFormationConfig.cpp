/*
 * Keeps the legions as stored strings beside one parsed, editable copy of the selected one.
 * Selecting parses a string into the copy and committing writes the copy back; the id and power
 * queries read the stored strings, so edits show there only after a commit.
 */
#include "Classes/data/CFormationConfig.h"

#include "Classes/base/TextUtils.h"
#include "engine/base/GxLog.h"

namespace {

bool isLegionIndex(int index) {
    return index >= 0 && index < CFormationConfig::kLegions;
}

bool isArmyIndex(int index) {
    return index >= 0 && index < CFormationConfig::kArmies;
}

}  // namespace

// Starts with an empty formation so that the calls forwarded to it are valid before any legion is
// selected.
CFormationConfig::CFormationConfig() : m_current(std::make_unique<LegionFormation>()) {}

void CFormationConfig::setFormations(const std::string& text) {
    int index = 0;
    // The index also advances for strings that storeFormation refuses, which is how the surplus is
    // counted: seven strings log 2 dropped.
    forEachField(text, "#", [&](std::string_view legion) { storeFormation(index++, std::string(legion)); });
    if (index > kLegions) {
        gx::GxLog("legions: %d legion strings sent, the %d after the fifth dropped", index, index - kLegions);
    }
}

void CFormationConfig::storeFormation(int index, const std::string& legion) {
    if (isLegionIndex(index)) {
        m_formations[index] = legion;
    }
}

void CFormationConfig::selectFormation(int index) {
    if (!isLegionIndex(index)) {
        gx::GxLog("legions: legion %d does not exist, legion 0 selected", index);
        index = 0;
    }
    m_currentIndex = index;
    // The old formation is destroyed here, even when the same index is selected again, so pointers
    // from getCurrentFormation must be fetched anew.
    m_current = std::make_unique<LegionFormation>();
    m_current->parse(m_formations[index]);
}

void CFormationConfig::commitCurrentFormation() {
    // Writes to the slot chosen by the last selection. The changed mark is not cleared here; that
    // takes a separate clearChanged.
    m_formations[m_currentIndex] = m_current->toString();
}

const std::string& CFormationConfig::getFormationString(int index) const {
    static const std::string none;
    return isLegionIndex(index) ? m_formations[index] : none;
}

bool CFormationConfig::getArmyGeneralIds(int index, std::vector<int>& out) const {
    if (!isArmyIndex(index)) {
        return false;
    }
    // Cleared only after the index has passed, so a refused call keeps the caller's list. "12$$7"
    // gives 12, 0, 7, which keeps every general at its position.
    out.clear();
    forEachField(m_formations[index], "$",
                 [&out](std::string_view position) { out.push_back(stringToInt(position)); });
    return true;
}

int CFormationConfig::getArmyPower(int index) const {
    std::vector<int> generalIds;
    // Legions 3 and 4 can be stored and edited, yet they answer 0 here because the narrower army
    // range refuses them.
    if (!getArmyGeneralIds(index, generalIds)) {
        return 0;
    }
    return LegionPower::ofGenerals(generalIds).getPower();
}
