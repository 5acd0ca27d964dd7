#pragma once

#include <string>
#include <vector>

#include "Classes/battle/LegionStrip.h"

// The general selector's horizontal strip of cards, one per general in the order given. A general who
// stands in the current legion has a grey button, the position's own general a mark. Picking an idle
// general the player owns announces the choice (event 10012, "position#general") and closes the selector;
// a general of the legion gives a toast instead. Main thread only.
class CLayerLegionGeneralList : public LegionStrip {
public:
    static constexpr int kChosenEvent = 10012;
    static constexpr const char* kBusyToast = "不能选择非空闲武将";

    // flags: 1 for a general who meets the position's condition; positionText: the position in decimal.
    static CLayerLegionGeneralList* create(const std::vector<int>& generalIds, const std::vector<int>& flags,
                                           const std::string& positionText, int priority);
    bool init(const std::vector<int>& generalIds, const std::vector<int>& flags,
              const std::string& positionText, int priority);

    void onEnter() override;

    gx::extension::GxTableViewCell* tableCellAtIndex(gx::extension::GxTableView* table,
                                                     unsigned int idx) override;
    unsigned int numberOfCellsInTableView(gx::extension::GxTableView* table) override;

    // A card's action (a GxInteger card index).
    void onGeneralTapped(gx::GxObject* card);

    const std::vector<int>& getGeneralIds() const { return m_generalIds; }
    const std::vector<int>& getFlags() const { return m_flags; }
    int getCurrentGeneral() const { return m_currentGeneral; }

private:
    std::vector<int> m_flags;
    std::vector<int> m_generalIds;
    std::string m_positionText;
    int m_currentGeneral = 0;
    int m_listPriority = 0;
};
