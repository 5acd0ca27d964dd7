#pragma once

#include <vector>

#include "Classes/battle/LegionStrip.h"
#include "Classes/data/LegionFormation.h"

// The legion editor's horizontal strip of the selected legion's positions, one card per position: the
// position's general (the leader mark on the first card only) or an empty slot. A tap on a card's button,
// or on an empty card, opens the general selector for that position. The strip saves how far it was
// scrolled in the legion store when a position is tapped and comes back there when it is built again.
// Main thread only.
class CLayerLegionListSelect : public LegionStrip {
public:
    // The editor's window touch priority; null when the layer cannot be made.
    static CLayerLegionListSelect* create(int touchPriority);
    bool init(int touchPriority);

    // Pads the current legion to five positions, shows its positions and scrolls back to the saved
    // distance.
    void onEnter() override;

    gx::extension::GxTableViewCell* tableCellAtIndex(gx::extension::GxTableView* table,
                                                     unsigned int idx) override;
    unsigned int numberOfCellsInTableView(gx::extension::GxTableView* table) override;

    // The card's action (a GxInteger row): marks the position, saves the scroll distance and opens the
    // general selector with [position, the position's slot code].
    void onPositionTapped(gx::GxObject* row);

private:
    int m_touchPriority = 0;
    std::vector<LegionPosition> m_positions;
};
