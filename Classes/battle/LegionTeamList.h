#pragma once

#include <vector>

#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxTableViewDataSource.h"

namespace gx::extension {
class GxTableView;
}

// One legion's row in the legion team selection: the general icons of its stored string (unsaved edits
// of the selected legion do not show), five at least, an empty frame for an empty position and the
// leader's mark on the first. A horizontal table on a plate; it scrolls at the popup's priority less 100.
// Main thread only.
class LegionTeamList : public gx::GxLayer, public gx::extension::GxTableViewDataSource {
public:
    static constexpr float kCellSide = 92.0f;

    static LegionTeamList* create(int legionIndex, int touchPriority);
    bool init(int legionIndex, int touchPriority);

    // Reads the legion's general ids, padded with 0 to five, and shows them.
    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;

    gx::GxSize cellSizeForTable(gx::extension::GxTableView* table) override;
    // A new cell every time: a recycled one would keep another position's icon.
    gx::extension::GxTableViewCell* tableCellAtIndex(gx::extension::GxTableView* table,
                                                     unsigned int idx) override;
    unsigned int numberOfCellsInTableView(gx::extension::GxTableView* table) override;

    const std::vector<int>& getGeneralIds() const { return m_generalIds; }
    gx::extension::GxTableView* getTableView() const { return m_tableView; }

private:
    int m_legionIndex = 0;
    gx::extension::GxTableView* m_tableView = nullptr;
    std::vector<int> m_generalIds;
    int m_touchPriority = 0;
};
