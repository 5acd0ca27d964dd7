#pragma once

#include "extensions/scrollview/GxScrollViewDelegate.h"

namespace gx::extension {

class GxTableView;
class GxTableViewCell;

// Told by a table view of taps, highlight changes and recycling, besides every scroll and zoom.
class GxTableViewDelegate : public GxScrollViewDelegate {
public:
    // A tap on the cell ended inside the table.
    virtual void tableCellTouched(GxTableView* table, GxTableViewCell* cell) = 0;
    // A finger went down on the cell.
    virtual void tableCellHighlight(GxTableView* table, GxTableViewCell* cell) {}
    // The cell is no longer under a possible tap.
    virtual void tableCellUnhighlight(GxTableView* table, GxTableViewCell* cell) {}
    // The cell is about to leave the screen for the free list.
    virtual void tableCellWillRecycle(GxTableView* table, GxTableViewCell* cell) {}
};

}  // namespace gx::extension
