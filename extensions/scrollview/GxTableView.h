#pragma once

#include <optional>
#include <vector>

#include "engine/base/GxGeometry.h"
#include "extensions/scrollview/GxScrollView.h"
#include "extensions/scrollview/GxScrollViewDelegate.h"

namespace gx::extension {

class GxArrayForObjectSorting;
class GxTableViewCell;
class GxTableViewDataSource;
class GxTableViewDelegate;

// Where row 0 sits in a table.
enum GxTableViewVerticalFillOrder : int {
    kGxTableViewFillTopDown = 0,
    kGxTableViewFillBottomUp = 1,
};

// A scroll view that shows a list of rows supplied on demand by a data source. Only the rows that meet
// the view have cells in the container; a cell that scrolls out of sight is detached, reset and kept in
// a free list, from which the data source takes it again (dequeueCell) for the next row. Rows run along
// x for a horizontal table and along y otherwise (a table of direction none lays out as a vertical one).
// A tap is a finger that goes down on a row, moves less than the scroll threshold, and lifts inside the
// table with no second finger meanwhile; the delegate hears of it, of highlight changes and of recycling.
// The data source and the delegate are not retained. Main thread only.
class GxTableView : public GxScrollView, public GxScrollViewDelegate {
public:
    static GxTableView* create(GxTableViewDataSource* dataSource, const GxSize& size);
    // container null: a new empty layer.
    static GxTableView* create(GxTableViewDataSource* dataSource, const GxSize& size, GxNode* container);
    // The direction is set before the data source is first asked for rows.
    static GxTableView* create(GxTableViewDataSource* dataSource, const GxSize& size, int direction);

    GxTableView();
    ~GxTableView() override;

    // Vertical, bottom-up, its own scroll delegate.
    bool initWithViewSize(const GxSize& size, GxNode* container) override;

    bool touchBegan(GxTouch* touch, GxEvent* event) override;
    void touchMoved(GxTouch* touch, GxEvent* event) override;
    void touchEnded(GxTouch* touch, GxEvent* event) override;
    void touchCancelled(GxTouch* touch, GxEvent* event) override;
    // Drops the rows that left the view and asks the data source for those that came into it.
    void scrollViewDidScroll(GxScrollView* view) override;
    void scrollViewDidZoom(GxScrollView* view) override {}

    void setDataSource(GxTableViewDataSource* dataSource) { m_dataSource = dataSource; }
    GxTableViewDataSource* getDataSource() const { return m_dataSource; }
    // The table's own delegate; the scroll view's delegate stays the table itself.
    void setDelegate(GxTableViewDelegate* delegate) { m_tableViewDelegate = delegate; }
    GxTableViewDelegate* getDelegate() const { return m_tableViewDelegate; }
    int getVerticalFillOrder() const { return m_verticalFillOrder; }
    // A new order reloads the rows on screen.
    void setVerticalFillOrder(int order);

    // Recycles every cell, lays the rows out again from the data source and goes back to the first row
    // (but for a table of direction none, which stays where it is).
    void reloadData();
    // The cell showing row idx, or null.
    GxTableViewCell* cellAtIndex(unsigned int idx);
    // Asks the data source for row idx anew; out-of-range rows are ignored.
    void updateCellAtIndex(unsigned int idx);
    // Takes row idx off the screen and numbers the rows on screen after it one lower, at their new
    // places; the data source must already leave the row out. The content size stays until a reload.
    void removeCellAtIndex(unsigned int idx);
    // A recycled cell (autoreleased), or null when there is none.
    GxTableViewCell* dequeueCell();

    // The row at a point of the container (both ends of a row count as in it): 0 before the first row,
    // kGxInvalidIndex past the last.
    unsigned int indexFromOffset(GxPoint offset);
    // Where the cell of row idx is placed in the container.
    GxPoint offsetFromIndex(unsigned int idx);

private:
    static GxTableView* make(GxTableViewDataSource* dataSource, const GxSize& size, GxNode* container,
                             std::optional<int> direction);

    // The data source's rows, at most as many as were laid out: a list that grew since the last
    // layout shows its new rows from the next reload on.
    unsigned int rowCount();
    void updateCellPositions();
    void updateContentSize();
    void setIndexForCell(unsigned int idx, GxTableViewCell* cell);
    void addCellIfNecessary(GxTableViewCell* cell);
    void moveCellOutOfSight(GxTableViewCell* cell);
    // The cell under the finger loses its highlight: it left the screen, or the finger did.
    void dropTouchedCell();
    bool tapLandsInside(GxTouch* touch);
    bool hasIndex(unsigned int idx) const;
    void insertIndex(unsigned int idx);
    void eraseIndex(unsigned int idx);

    GxTableViewCell* m_touchedCell = nullptr;  // one of the used cells, or null
    int m_verticalFillOrder = kGxTableViewFillBottomUp;
    std::vector<unsigned int> m_indices;              // sorted: the rows of the used cells
    std::vector<float> m_cellsPositions;              // each row's start along the scroll axis, then the end
    GxArrayForObjectSorting* m_cellsUsed = nullptr;   // owned
    GxArrayForObjectSorting* m_cellsFreed = nullptr;  // owned
    GxTableViewDataSource* m_dataSource = nullptr;
    GxTableViewDelegate* m_tableViewDelegate = nullptr;
    int m_oldDirection = kGxScrollViewDirectionNone;
};

}  // namespace gx::extension
