#pragma once

#include "engine/base/GxGeometry.h"

namespace gx::extension {

class GxTableView;
class GxTableViewCell;

// What a table view asks of the screen that fills it. Rows are numbered from 0.
class GxTableViewDataSource {
public:
    virtual ~GxTableViewDataSource() = default;
    // The size of row idx; every row is cellSizeForTable unless overridden.
    virtual GxSize tableCellSizeForIndex(GxTableView* table, unsigned int idx) {
        return cellSizeForTable(table);
    }
    virtual GxSize cellSizeForTable(GxTableView* table) { return GxSizeZero; }
    // The cell to show row idx: one taken with GxTableView::dequeueCell, or a new autoreleased one.
    virtual GxTableViewCell* tableCellAtIndex(GxTableView* table, unsigned int idx) = 0;
    virtual unsigned int numberOfCellsInTableView(GxTableView* table) = 0;
};

}  // namespace gx::extension
