#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/data/LegionFormation.h"

// The player's legions: the five legion strings exactly as the server sent them ("#" between legions), the
// selected legion's index, an editable parsed copy of the selected legion, and where the legion list was
// scrolled to. Filled at login (strings first, then the selection), edited by the legion screens, which
// commit an edit once the server has taken it. Main thread only.
class CFormationConfig : public ConfigSingleton<CFormationConfig> {
public:
    static constexpr int kLegions = 5;
    // The legions the screens offer, and the only ones the battle's legion choice reads.
    static constexpr int kArmies = 3;

    CFormationConfig();

    // String i of the "#"-separated text replaces legion i's; legions without a string keep theirs, and
    // strings past the fifth are dropped (logged). The selected legion is not parsed again.
    void setFormations(const std::string& text);
    // Replaces one legion string; an index outside 0 to 4 changes nothing.
    void storeFormation(int index, const std::string& legion);
    // Drops the selected legion with its unsaved edits and parses legion index afresh. An index outside 0
    // to 4 selects legion 0 (logged).
    void selectFormation(int index);

    // Never null; owned by the store, valid until the next selectFormation.
    LegionFormation* getCurrentFormation() { return m_current.get(); }
    // 0 until a legion is selected.
    int getCurrentIndex() const { return m_currentIndex; }
    // The selected legion's string becomes the edited legion's (all four values of every position).
    void commitCurrentFormation();
    bool isChanged() const { return m_current->isChanged(); }
    void clearChanged() { m_current->clearChanged(); }
    bool autoFill() { return m_current->autoFill(); }
    int getLeadGeneral() const { return m_current->getLeadGeneral(); }

    // The legion string as stored; "" for an index outside 0 to 4.
    const std::string& getFormationString(int index) const;
    // For legions 0 to 2: out becomes the general id of every position of the stored string, empty ones
    // as 0, and the answer is true. Any other index answers false and leaves out as it was.
    bool getArmyGeneralIds(int index, std::vector<int>& out) const;
    // The power of the stored legion's generals with their troops (LegionPower); 0 outside legions 0 to 2.
    int getArmyPower(int index) const;

    double getListOffset() const { return m_listOffset; }
    void setListOffset(double offset) { m_listOffset = offset; }

private:
    std::array<std::string, kLegions> m_formations;
    std::unique_ptr<LegionFormation> m_current;
    int m_currentIndex = 0;
    double m_listOffset = 0.0;
};
