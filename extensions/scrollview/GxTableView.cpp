/*
 * Shows rows from a data source as a scrolling strip in which cells exist for the rows near the
 * view and are recycled as they leave it. The base view reports offset changes to
 * scrollViewDidScroll, which moves cells out of sight to m_cellsFreed and asks the data source for
 * the rows that lack one; dequeueCell hands freed cells back to it. m_cellsUsed and m_indices
 * describe the same rows, both in ascending order, and have to change together. m_cellsPositions
 * holds the row starts that hit tests and offsets go by, so updateCellPositions runs before
 * updateContentSize and before cells are placed.
 */
#include "extensions/scrollview/GxTableView.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/input/GxTouch.h"
#include "engine/nodes/GxNode.h"
#include "extensions/scrollview/GxArrayForObjectSorting.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "extensions/scrollview/GxTableViewDataSource.h"
#include "extensions/scrollview/GxTableViewDelegate.h"

namespace gx::extension {

namespace {

GxTableViewCell* cellIn(GxArrayForObjectSorting* cells, unsigned int index) {
    return static_cast<GxTableViewCell*>(cells->objectAtIndex(index));
}

}  // namespace

GxTableView* GxTableView::create(GxTableViewDataSource* dataSource, const GxSize& size) {
    return make(dataSource, size, nullptr, std::nullopt);
}

GxTableView* GxTableView::create(GxTableViewDataSource* dataSource, const GxSize& size, GxNode* container) {
    return make(dataSource, size, container, std::nullopt);
}

GxTableView* GxTableView::create(GxTableViewDataSource* dataSource, const GxSize& size, int direction) {
    return make(dataSource, size, nullptr, direction);
}

GxTableView* GxTableView::make(GxTableViewDataSource* dataSource, const GxSize& size, GxNode* container,
                               std::optional<int> direction) {
    auto* table = new GxTableView();
    if (!gxAutoreleaseIfInit(table, table->initWithViewSize(size, container))) {
        return nullptr;
    }
    // The direction is set before the layout because the row positions add up widths or heights by
    // it.
    if (direction) {
        table->setDirection(*direction);
    }
    table->m_dataSource = dataSource;
    table->updateCellPositions();
    table->updateContentSize();
    return table;
}

GxTableView::GxTableView() = default;

GxTableView::~GxTableView() {
    gxReleaseNull(m_cellsUsed);
    gxReleaseNull(m_cellsFreed);
}

bool GxTableView::initWithViewSize(const GxSize& size, GxNode* container) {
    if (!GxScrollView::initWithViewSize(size, container)) {
        return false;
    }
    if (!m_cellsUsed) {
        m_cellsUsed = new GxArrayForObjectSorting();
        m_cellsFreed = new GxArrayForObjectSorting();
    }
    // The base initialisation has just reset direction and delegate, so the table's own choices
    // come after it. The caller's delegate is m_tableViewDelegate.
    m_verticalFillOrder = kGxTableViewFillBottomUp;
    setDirection(kGxScrollViewDirectionVertical);
    GxScrollView::setDelegate(this);
    return true;
}

bool GxTableView::touchBegan(GxTouch* touch, GxEvent* event) {
    if (!isVisible()) {
        return false;
    }
    const bool claimed = GxScrollView::touchBegan(touch, event);
    if (getTouchCount() == 1) {
        // Only the finger the view tracks picks a row: one it refused has nothing to tap.
        if (claimed) {
            const unsigned int index = indexFromOffset(getContainer()->convertTouchToNodeSpace(touch));
            m_touchedCell = index == kGxInvalidIndex ? nullptr : cellAtIndex(index);
            if (m_touchedCell && m_tableViewDelegate) {
                m_tableViewDelegate->tableCellHighlight(this, m_touchedCell);
            }
        }
    } else if (m_touchedCell) {
        dropTouchedCell();
    }
    return claimed;
}

void GxTableView::touchMoved(GxTouch* touch, GxEvent* event) {
    // The base goes first because it decides whether the finger has passed the drag threshold;
    // from then on the touch is a scroll and no longer a tap.
    GxScrollView::touchMoved(touch, event);
    if (m_touchedCell && isTouchMoved()) {
        dropTouchedCell();
    }
}

void GxTableView::touchEnded(GxTouch* touch, GxEvent* event) {
    // The delegate may reload, or take the table off the screen, from its callbacks.
    const GxRetainRef keepTable(this);
    if (m_touchedCell) {
        GxTableViewCell* cell = m_touchedCell;
        const GxRetainRef keepCell(cell);
        // Cleared before the callbacks, so that a reload from inside them does not unhighlight the
        // cell a second time.
        m_touchedCell = nullptr;
        if (m_tableViewDelegate) {
            m_tableViewDelegate->tableCellUnhighlight(this, cell);
            // Only the finger that went down on the cell taps it.
            if (isVisible() && isTracking(touch) && tapLandsInside(touch)) {
                m_tableViewDelegate->tableCellTouched(this, cell);
            }
        }
    }
    // Comes last: it takes the touch out of the tracked fingers, which the tap test above still
    // needs.
    GxScrollView::touchEnded(touch, event);
}

void GxTableView::touchCancelled(GxTouch* touch, GxEvent* event) {
    GxScrollView::touchCancelled(touch, event);
    if (m_touchedCell) {
        dropTouchedCell();
    }
}

void GxTableView::scrollViewDidScroll(GxScrollView*) {
    const unsigned int count = rowCount();
    if (count == 0) {
        return;
    }
    if (m_tableViewDelegate) {
        m_tableViewDelegate->scrollViewDidScroll(this);
    }
    const unsigned int last = count - 1;
    const bool topDown = m_verticalFillOrder == kGxTableViewFillTopDown;
    const float viewWidth = getViewSize().width / getContainer()->getScaleX();
    const float viewHeight = getViewSize().height / getContainer()->getScaleY();

    // The row at one corner of the view, then the row at the opposite corner.
    GxPoint offset = -getContentOffset();
    if (topDown) {
        // indexFromOffset counts y from the top in this order, so the first row is at the upper
        // edge. Ten rows of 50 in a 200 point view at offset -300: 300 + 200 is 500, flipped 0,
        // row 0. The lower edge at 300 flips to 200, which finds row 4.
        offset.y += viewHeight;
    }
    unsigned int startIdx = indexFromOffset(offset);
    if (startIdx == kGxInvalidIndex) {
        startIdx = last;
    }
    offset.y += topDown ? -viewHeight : viewHeight;
    offset.x += viewWidth;
    unsigned int endIdx = indexFromOffset(offset);
    if (endIdx == kGxInvalidIndex) {
        endIdx = last;
    }

    // m_cellsUsed is in row order, so the cells that left the view sit at its two ends.
    // moveCellOutOfSight takes a cell off the list, which is what moves both loops on.
    while (m_cellsUsed->count() > 0 && cellIn(m_cellsUsed, 0)->getIdx() < startIdx) {
        moveCellOutOfSight(cellIn(m_cellsUsed, 0));
    }
    while (m_cellsUsed->count() > 0) {
        GxTableViewCell* cell = cellIn(m_cellsUsed, m_cellsUsed->count() - 1);
        if (cell->getIdx() > last || cell->getIdx() <= endIdx) {
            break;
        }
        moveCellOutOfSight(cell);
    }
    for (unsigned int i = startIdx; i <= endIdx && i <= last; ++i) {
        if (!hasIndex(i)) {
            updateCellAtIndex(i);
        }
    }
}

void GxTableView::setVerticalFillOrder(int order) {
    if (order == m_verticalFillOrder) {
        return;
    }
    m_verticalFillOrder = order;
    if (m_cellsUsed->count() > 0) {
        reloadData();
    }
}

void GxTableView::reloadData() {
    // This matches neither a horizontal nor a vertical table, so updateContentSize sees a change
    // of direction and puts the content back to its start.
    m_oldDirection = kGxScrollViewDirectionNone;
    GxNode* container = getContainer();
    for (GxTableViewCell* cell : GxArrayOf<GxTableViewCell>(m_cellsUsed)) {
        if (cell == m_touchedCell) {
            dropTouchedCell();
        }
        if (m_tableViewDelegate) {
            m_tableViewDelegate->tableCellWillRecycle(this, cell);
        }
        // m_cellsFreed takes hold of the cell before the container and m_cellsUsed let go of it.
        m_cellsFreed->addObject(cell);
        cell->reset();
        if (cell->getParent() == container) {
            container->removeChild(cell, true);
        }
    }
    m_indices.clear();
    m_cellsUsed->removeAllObjects();

    // Both lists have to be empty by now: updateContentSize may set the offset, which fills the
    // view through scrollViewDidScroll, and stale entries would make it skip rows.
    updateCellPositions();
    updateContentSize();
    if (rowCount() > 0) {
        scrollViewDidScroll(this);
    }
}

GxTableViewCell* GxTableView::cellAtIndex(unsigned int idx) {
    if (!hasIndex(idx)) {
        return nullptr;
    }
    return static_cast<GxTableViewCell*>(m_cellsUsed->objectWithObjectID(idx));
}

void GxTableView::updateCellAtIndex(unsigned int idx) {
    const unsigned int count = rowCount();
    if (idx == kGxInvalidIndex || count == 0 || idx > count - 1) {
        return;
    }
    // The old cell goes to the freed list before the data source is asked, so dequeueCell can hand
    // the same one back.
    if (GxTableViewCell* shown = cellAtIndex(idx)) {
        moveCellOutOfSight(shown);
    }
    GxTableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
    if (!cell) {
        GxLog("GxTableView::updateCellAtIndex: the data source gave no cell for row %u", idx);
        return;
    }
    setIndexForCell(idx, cell);
    addCellIfNecessary(cell);
}

void GxTableView::removeCellAtIndex(unsigned int idx) {
    const unsigned int count = rowCount();
    if (idx == kGxInvalidIndex || count == 0 || idx > count - 1) {
        return;
    }
    GxTableViewCell* cell = cellAtIndex(idx);
    if (!cell) {
        return;
    }
    // Looked up while the cell is still on the list. With rows 3, 4, 5, 6 on show, removing 4
    // gives position 1; the list is then 3, 5, 6, and the loop turns 5 and 6 into 4 and 5.
    const unsigned int position = m_cellsUsed->indexOfSortedObject(cell);
    moveCellOutOfSight(cell);
    updateCellPositions();
    // The cells after the removed one slid into its place in the list: each moves up one row.
    for (unsigned int i = position; i < m_cellsUsed->count(); ++i) {
        GxTableViewCell* later = cellIn(m_cellsUsed, i);
        setIndexForCell(later->getIdx() - 1, later);
    }
    // The renumbering bypassed m_indices, which still holds the old rows, so it is rebuilt from
    // the list.
    m_indices.clear();
    for (GxTableViewCell* used : GxArrayOf<GxTableViewCell>(m_cellsUsed)) {
        m_indices.push_back(used->getIdx());
    }
}

GxTableViewCell* GxTableView::dequeueCell() {
    if (m_cellsFreed->count() == 0) {
        return nullptr;
    }
    GxTableViewCell* cell = cellIn(m_cellsFreed, 0);
    // Keeps the cell alive past its removal from the list, so the caller can still add it.
    cell->retain();
    cell->autorelease();
    m_cellsFreed->removeObjectAtIndex(0);
    return cell;
}

unsigned int GxTableView::indexFromOffset(GxPoint offset) {
    const unsigned int count = rowCount();
    if (m_verticalFillOrder == kGxTableViewFillTopDown) {
        offset.y = getContainer()->getContentSize().height - offset.y;
    }
    const float value = getDirection() == kGxScrollViewDirectionHorizontal ? offset.x : offset.y;
    // Signed, because high becomes -1 for an empty table or a value before the first row, which an
    // unsigned type could not hold.
    std::int64_t low = 0;
    std::int64_t high = static_cast<std::int64_t>(count) - 1;
    while (low <= high) {
        const std::int64_t mid = low + (high - low) / 2;
        const float start = m_cellsPositions[static_cast<size_t>(mid)];
        const float end = m_cellsPositions[static_cast<size_t>(mid) + 1];
        // Both ends count, so a value on a border goes to the row the search meets first: with ten
        // rows of 50, 150 finds row 2 but 200 finds row 4.
        if (value >= start && value <= end) {
            return static_cast<unsigned int>(mid);
        }
        if (value < start) {
            high = mid - 1;
        } else {
            low = mid + 1;
        }
    }
    // Before the first row counts as the first row; past the last, as no row.
    return low <= 0 && count > 0 ? 0 : kGxInvalidIndex;
}

GxPoint GxTableView::offsetFromIndex(unsigned int idx) {
    if (idx >= rowCount()) {
        return GxPointZero;
    }
    const float start = m_cellsPositions[idx];
    GxPoint offset =
        getDirection() == kGxScrollViewDirectionHorizontal ? GxPoint(start, 0.0f) : GxPoint(0.0f, start);
    if (m_verticalFillOrder == kGxTableViewFillTopDown) {
        // A cell is placed by its lower-left corner, so its height comes off too: in 500 points of
        // content, row 1 starting at 50 with height 50 sits at 400.
        offset.y = getContainer()->getContentSize().height - offset.y -
                   m_dataSource->tableCellSizeForIndex(this, idx).height;
    }
    return offset;
}

unsigned int GxTableView::rowCount() {
    if (!m_dataSource || m_cellsPositions.empty()) {
        return 0;
    }
    const auto laidOut = static_cast<unsigned int>(m_cellsPositions.size() - 1);
    // The data source may have grown or shrunk since the last layout; the smaller number keeps
    // lookups inside m_cellsPositions.
    return std::min(m_dataSource->numberOfCellsInTableView(this), laidOut);
}

void GxTableView::updateCellPositions() {
    const unsigned int count = m_dataSource ? m_dataSource->numberOfCellsInTableView(this) : 0;
    // The extra entry is the end of the last row: rows of 50, 30 and 20 give 0, 50, 80, 100.
    m_cellsPositions.assign(static_cast<size_t>(count) + 1, 0.0f);
    const bool horizontal = getDirection() == kGxScrollViewDirectionHorizontal;
    float position = 0.0f;
    for (unsigned int i = 0; i < count; ++i) {
        m_cellsPositions[i] = position;
        const GxSize size = m_dataSource->tableCellSizeForIndex(this, i);
        position += horizontal ? size.width : size.height;
    }
    m_cellsPositions[count] = position;
}

void GxTableView::updateContentSize() {
    const unsigned int count = rowCount();
    GxSize size;
    if (count > 0) {
        const float length = m_cellsPositions[count];
        size = getDirection() == kGxScrollViewDirectionHorizontal ? GxSize(length, getViewSize().height)
                                                                  : GxSize(getViewSize().width, length);
    }
    // Set before the offset, because minContainerOffset depends on it: 500 points of rows in a 200
    // point view start at -300.
    setContentSize(size);
    if (m_oldDirection != getDirection()) {
        // Back to the start: the left end, or the top of the content (the first row when top-down).
        setContentOffset(getDirection() == kGxScrollViewDirectionHorizontal
                             ? GxPointZero
                             : GxPoint(0.0f, minContainerOffset().y));
        m_oldDirection = getDirection();
    }
}

// Neither m_cellsUsed nor m_indices is touched here; the caller brings them in line.
void GxTableView::setIndexForCell(unsigned int idx, GxTableViewCell* cell) {
    cell->setAnchorPoint(GxPointZero);
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
}

void GxTableView::addCellIfNecessary(GxTableViewCell* cell) {
    GxNode* container = getContainer();
    if (cell->getParent() != container) {
        container->addChild(cell);
    }
    m_cellsUsed->insertSortedObject(cell);
    insertIndex(cell->getIdx());
}

void GxTableView::moveCellOutOfSight(GxTableViewCell* cell) {
    if (cell == m_touchedCell) {
        dropTouchedCell();
    }
    if (m_tableViewDelegate) {
        m_tableViewDelegate->tableCellWillRecycle(this, cell);
    }
    // The order matters: the freed list holds the cell before the used list drops it, and both
    // removals go by the row number, so they come before reset.
    m_cellsFreed->addObject(cell);
    m_cellsUsed->removeSortedObject(cell);
    eraseIndex(cell->getIdx());
    cell->reset();
    GxNode* container = getContainer();
    if (cell->getParent() == container) {
        container->removeChild(cell, true);
    }
}

void GxTableView::dropTouchedCell() {
    GxTableViewCell* cell = m_touchedCell;
    m_touchedCell = nullptr;
    if (m_tableViewDelegate) {
        m_tableViewDelegate->tableCellUnhighlight(this, cell);
    }
}

bool GxTableView::tapLandsInside(GxTouch* touch) {
    GxNode* parent = getParent();
    // A callback in touchEnded may have taken the table off its parent; then there is no tap.
    if (!parent) {
        return false;
    }
    GxRect box = boundingBox();
    box.origin = parent->convertToWorldSpace(box.origin);
    return box.containsPoint(touch->getLocation());
}

bool GxTableView::hasIndex(unsigned int idx) const {
    return std::binary_search(m_indices.begin(), m_indices.end(), idx);
}

void GxTableView::insertIndex(unsigned int idx) {
    const auto at = std::lower_bound(m_indices.begin(), m_indices.end(), idx);
    // A row that is already listed is not added again, so a single eraseIndex is enough to remove
    // it.
    if (at == m_indices.end() || *at != idx) {
        m_indices.insert(at, idx);
    }
}

void GxTableView::eraseIndex(unsigned int idx) {
    const auto at = std::lower_bound(m_indices.begin(), m_indices.end(), idx);
    if (at != m_indices.end() && *at == idx) {
        m_indices.erase(at);
    }
}

}  // namespace gx::extension
