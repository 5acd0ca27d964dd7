/*
 * Drives a table view that takes its rows from a data source and keeps cells only for rows that
 * meet the view. Source counts the cells it makes and reuses, Events writes down what the delegate
 * hears, and fingers, offsets and reloads set the table going. makeTable empties both records
 * after setup, so a test that uses it sees just what its own calls cause. The tests cover the
 * search for a row, filling, reuse, reloads, removal and taps. A changed row count or size in the
 * source reaches the table through a later call such as reloadData.
 */
#include "extensions/scrollview/GxTableView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/scrollview/GxSortableObject.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "extensions/scrollview/GxTableViewDataSource.h"
#include "extensions/scrollview/GxTableViewDelegate.h"
#include "tests/support/GxAllocationCounter.h"
#include "tests/support/GxFingerFixture.h"

namespace gx::test {
namespace {

using extension::GxScrollView;
using extension::GxTableView;
using extension::GxTableViewCell;
using extension::GxTableViewDataSource;
using extension::GxTableViewDelegate;
using extension::kGxInvalidIndex;
using extension::kGxScrollViewDirectionHorizontal;
using extension::kGxScrollViewDirectionNone;
using extension::kGxTableViewFillBottomUp;
using extension::kGxTableViewFillTopDown;
using Rows = std::vector<unsigned int>;
using Log = std::vector<std::string>;

// Rows of one size (a row runs 10 points along the scroll axis), counting what the table asks.
class Source : public GxTableViewDataSource {
public:
    GxSize cellSizeForTable(GxTableView*) override { return size; }
    GxTableViewCell* tableCellAtIndex(GxTableView* table, unsigned int idx) override {
        asked.push_back(idx);
        // Null means that no recycled cell is waiting, and only then is a new one made. The cell
        // gets no row number here: the table gives it one, which the delegate's log relies on.
        GxTableViewCell* cell = table->dequeueCell();
        if (cell) {
            ++reused;
        } else {
            cell = GxTableViewCell::create();
            cell->setContentSize(size);
            ++created;
        }
        return cell;
    }
    unsigned int numberOfCellsInTableView(GxTableView*) override { return count; }

    unsigned int count = 20;
    GxSize size{40.0f, 10.0f};
    // Rows in the order the table asked for them, with repeats kept, so that a needless second
    // request shows.
    Rows asked;
    int created = 0;
    int reused = 0;
};

class Events : public GxTableViewDelegate {
public:
    void scrollViewDidScroll(GxScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(GxScrollView*) override {}
    void tableCellTouched(GxTableView* table, GxTableViewCell* cell) override {
        // Noted before the callback runs, since that may reload the table or take it off the
        // stage, and the cell with it.
        note("touched", cell);
        if (onTouched) {
            onTouched(table);
        }
    }
    void tableCellHighlight(GxTableView*, GxTableViewCell* cell) override { note("highlight", cell); }
    void tableCellUnhighlight(GxTableView*, GxTableViewCell* cell) override { note("unhighlight", cell); }
    void tableCellWillRecycle(GxTableView*, GxTableViewCell* cell) override { note("recycle", cell); }

    // The lines of one kind, in order.
    Log only(const std::string& kind) const {
        Log lines;
        for (const std::string& line : log) {
            // Compares from the start of the line and includes the space, so asking for
            // "highlight" does not pick up "unhighlight 1".
            if (line.compare(0, kind.size() + 1, kind + " ") == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    Log log;
    int scrolls = 0;
    std::function<void(GxTableView*)> onTouched;

private:
    void note(const char* kind, GxTableViewCell* cell) {
        // The recycle lines are expected to carry the row, so the table has to tell its delegate
        // while the cell still has its index.
        log.push_back(std::string(kind) + " " + std::to_string(static_cast<int>(cell->getIdx())));
    }
};

// The table's view is 40 x 40 at the window's origin: four rows of 10 fit, five meet it (a row's ends
// both count). 20 rows make 200 points of content.
constexpr GxSize kViewSize{40.0f, 40.0f};

class GxTableViewTest : public GxFingerFixture {
protected:
    // A table on stage, filled in the given order, with m_events as its delegate. The data source is
    // first asked during creation.
    GxTableView* makeTable(int order = kGxTableViewFillTopDown) {
        GxTableView* table = GxTableView::create(&m_source, kViewSize);
        table->setVerticalFillOrder(order);
        table->setDelegate(&m_events);
        table->reloadData();
        scene()->addChild(table);
        frame();
        // Creation, a new fill order and the reload all ask for cells, so the records start again
        // from here.
        m_source.asked.clear();
        m_source.created = 0;
        m_source.reused = 0;
        m_events.log.clear();
        m_events.scrolls = 0;
        return table;
    }

    // The rows that have cells, in order.
    static Rows shownRows(GxTableView* table) {
        Rows rows;
        // Looks at the first 100 rows only; rows of a longer table past that would be missed.
        for (unsigned int i = 0; i < 100; ++i) {
            if (table->cellAtIndex(i)) {
                rows.push_back(i);
            }
        }
        return rows;
    }

    // Where the cell of a row is in the window.
    static GxPoint cellInWindow(GxTableView* table, unsigned int idx) {
        GxTableViewCell* cell = table->cellAtIndex(idx);
        // A cell's position is in the container's space, and converting it there takes the scroll
        // offset in. A row without a cell gives (-1, -1), which no test expects, so the check
        // fails instead of reading a null cell.
        return cell ? table->getContainer()->convertToWorldSpace(cell->getPosition()) : GxPoint(-1.0f, -1.0f);
    }

    Source m_source;
    Events m_events;
};

struct SearchCase {
    float value;
    unsigned int row;
};

TEST_F(GxTableViewTest, ARowSearchTakesTheRowItReachesFirstOnABorder) {
    GxTableView* table = makeTable(kGxTableViewFillBottomUp);
    // Row r spans r * 10 .. r * 10 + 10; both ends count, and the binary search decides a border.
    const SearchCase cases[] = {{0.0f, 0},  {5.0f, 0},  {10.0f, 1},   {30.0f, 2},
                                {40.0f, 4}, {-5.0f, 0}, {200.0f, 19}, {200.5f, kGxInvalidIndex}};
    // Among rows 0..19 the search for 10 tries 9, 4 and then 1, whose start is 10. For 30 it goes
    // on from 1 to 2, whose end is 30, so it answers 2 and not 3. For 40 it stops at 4 on the
    // second try. Values below the content give row 0, while those past its end give no row.
    for (const SearchCase& c : cases) {
        EXPECT_EQ(table->indexFromOffset(GxPoint(0.0f, c.value)), c.row) << "at " << c.value;
    }
    table->setVerticalFillOrder(kGxTableViewFillTopDown);
    // The distance from the top is what is searched: 200 - 195 = 5 falls in row 0, and 200 - 3 =
    // 197 in row 19.
    EXPECT_EQ(table->indexFromOffset(GxPoint(0.0f, 195.0f)), 0u) << "top-down counts from the top";
    EXPECT_EQ(table->indexFromOffset(GxPoint(0.0f, 3.0f)), 19u);
    m_source.count = 0;
    table->reloadData();
    EXPECT_EQ(table->indexFromOffset(GxPoint(0.0f, 0.0f)), kGxInvalidIndex) << "no rows, no row";
}

struct FillCase {
    const char* name;
    int direction;
    int order;
    unsigned int count;
    Rows rows;
    unsigned int firstRow;
    GxPoint firstRowAt;  // in the window
};

class GxTableViewFillTest : public GxTableViewTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(GxTableViewFillTest, ANewTableShowsTheRowsAtItsStart) {
    const FillCase& c = GetParam();
    // The count and the size are set before the table exists, because creating it already asks the
    // source.
    m_source.count = c.count;
    if (c.direction == kGxScrollViewDirectionHorizontal) {
        m_source.size = GxSize(10.0f, 20.0f);
    }
    GxTableView* table = GxTableView::create(&m_source, kViewSize, c.direction);
    table->setVerticalFillOrder(c.order);
    table->reloadData();
    scene()->addChild(table);
    EXPECT_EQ(shownRows(table), c.rows);
    EXPECT_TRUE(cellInWindow(table, c.firstRow).equals(c.firstRowAt));
    EXPECT_EQ(table->getContainer()->getChildrenCount(), c.rows.size()) << "cells only for those rows";
}

// Top-down, row 0 spans 190..200 of the content and the offset starts at 40 - 200 = -160, so it
// shows at y = 30; row 4 ends exactly on the bottom edge and still gets a cell. Two rows make 20
// points and an offset of +20, which puts row 0 at 10 + 20 = 30 again. The horizontal top-down
// case holds cells of height 20 against the top, at y = 40 - 20 = 20.
const FillCase kFills[] = {
    {"TopDownFromTheTop", 1, kGxTableViewFillTopDown, 20, {0, 1, 2, 3, 4}, 0, {0.0f, 30.0f}},
    // Bottom-up keeps row 0 at the bottom of the content, and a new table shows the top of the content.
    {"BottomUpShowsTheLastRows", 1, kGxTableViewFillBottomUp, 20, {15, 16, 17, 18, 19}, 19, {0.0f, 30.0f}},
    {"ShortTopDownStartsAtTheTop", 1, kGxTableViewFillTopDown, 2, {0, 1}, 0, {0.0f, 30.0f}},
    {"HorizontalFromTheLeft",
     kGxScrollViewDirectionHorizontal,
     kGxTableViewFillBottomUp,
     20,
     {0, 1, 2, 3, 4},
     0,
     {0.0f, 0.0f}},
    {"HorizontalTopDownAgainstTheTop",
     kGxScrollViewDirectionHorizontal,
     kGxTableViewFillTopDown,
     20,
     {0, 1, 2, 3, 4},
     1,
     {10.0f, 20.0f}},
    // No direction: rows along y like a vertical table, and the offset stays at (0, 0).
    {"NoDirectionStaysAtTheOrigin",
     kGxScrollViewDirectionNone,
     kGxTableViewFillBottomUp,
     20,
     {0, 1, 2, 3, 4},
     0,
     {0.0f, 0.0f}},
};

INSTANTIATE_TEST_SUITE_P(Cases, GxTableViewFillTest, ::testing::ValuesIn(kFills),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxTableViewTest, ScrollingAsksOnlyForRowsComingIntoViewAndReusesTheCellsThatLeft) {
    GxTableView* table = makeTable();
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 5u);
    // Steps of one point pass through each position where borders line up. At -150 the view covers
    // 150..190 of the content: row 0 starts at 190, row 5 ends at 150, and rows 1 to 4 lie
    // between, which makes six.
    for (float y = -159.0f; y <= 0.0f; y += 1.0f) {
        table->setContentOffset(GxPoint(0.0f, y));
    }
    EXPECT_EQ(m_source.asked, (Rows{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    // Where both edges of the view lie on row borders, six rows meet it: one cell more than the five
    // made at the start, and never another.
    EXPECT_EQ(m_source.created, 1);
    // 15 rows come into view: one gets the extra cell and the other 14 get cells that earlier rows
    // left.
    EXPECT_EQ(m_source.reused, 14);
    EXPECT_EQ(m_events.only("recycle").size(), 15u);
    EXPECT_EQ(m_events.only("recycle").front(), "recycle 0");
    EXPECT_EQ(shownRows(table), (Rows{15, 16, 17, 18, 19}));
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 5u);
}

// Cells that keep a bitmap-font label, a system-font label and a sprite, given the row's texts when
// reused. The system-font labels meet on one texture and part again.
class LabelSource : public GxTableViewDataSource {
public:
    GxSize cellSizeForTable(GxTableView*) override { return GxSize(40.0f, 10.0f); }
    GxTableViewCell* tableCellAtIndex(GxTableView* table, unsigned int idx) override {
        GxTableViewCell* cell = table->dequeueCell();
        // The children are added once, when the cell is made; a reused cell comes back with them
        // and just gets new texts below. A new cell goes through the same lines, so its first
        // texts serve for size and do not stay.
        if (!cell) {
            cell = GxTableViewCell::create();
            cell->addChild(GxSprite::create("wide.png"));
            // The longest text first: the label's buffers and glyph sprites grow to it once.
            cell->addChild(GxLabelBMFont::create("AVAB", "fonts/test.fnt"), 0, kLabelTag);
            cell->addChild(GxLabelTTF::create("Lv. 10", "Arial", 8.0f), 0, kLevelTag);
        }
        static const char* const kTexts[] = {"AB", "BAV", "V", "AVAB", ""};
        static_cast<GxLabelBMFont*>(cell->getChildByTag(kLabelTag))->setString(kTexts[idx % 5]);
        // Two rows in seven alike: a cell leaves a text another still shows for one no cell shows, and
        // a cell comes to a text another shows while its own is only its own.
        static const char* const kLevels[] = {"Lv. 1", "Lv. 1", "Lv. 2", "Lv. 3", "Lv. 4", "Lv. 5", "Lv. 10"};
        static_cast<GxLabelTTF*>(cell->getChildByTag(kLevelTag))->setString(kLevels[idx % 7]);
        return cell;
    }
    // 200 rows of 10 points make 2000 points of content, far more than the test scrolls through.
    unsigned int numberOfCellsInTableView(GxTableView*) override { return 200; }

private:
    static constexpr int kLabelTag = 1;
    static constexpr int kLevelTag = 2;
};

TEST_F(GxTableViewTest, ScrollingCellsOfLabelsAllocatesNothingOnceEveryTextWasShown) {
    if (!GxAllocationCounter::isAvailable()) {
        GTEST_SKIP() << "allocations are counted through the sanitizer runtime";
    }
    // Has to come before the table is created, since the first cell already loads the font.
    std::filesystem::copy(std::string(GX_FIXTURES_DIR) + "/fonts", m_temp.path() + "fonts",
                          std::filesystem::copy_options::recursive);
    LabelSource source;
    GxTableView* table = GxTableView::create(&source, kViewSize);
    table->setVerticalFillOrder(kGxTableViewFillTopDown);
    table->reloadData();
    scene()->addChild(table);
    // The table starts at 40 - 2000 = -1960, so -1990 begins 30 points past the top, with row 0
    // alone in view. y lives outside the lambda, so the second call carries on where the first
    // stopped.
    float y = -1990.0f;
    auto scrollFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i, y += 7.0f) {
            table->setContentOffset(GxPoint(0.0f, y));
            frame();
        }
    };
    // 30 frames of 7 points show rows 0 to 21, which takes in all five label texts and all seven
    // level texts. What the cells and labels allocate once is done before the counter exists.
    scrollFrames(30);
    // Counting starts here, after the warm-up; made any earlier, the counter would also see the
    // first cells and textures.
    GxAllocationCounter counter;
    scrollFrames(60);
    EXPECT_EQ(counter.count(), 0u) << "allocations in 60 frames of scrolling";
}

TEST_F(GxTableViewTest, AReloadRecyclesEveryCellAndGoesBackToTheStart) {
    GxTableView* table = makeTable();
    table->setContentOffset(GxPoint(0.0f, -100.0f));
    const Rows before = shownRows(table);
    m_events.log.clear();
    m_events.scrolls = 0;
    m_source.asked.clear();
    m_source.count = 8;
    // The table had been showing rows 5 to 10; each of their cells goes back before the rows of
    // the new count are asked for.
    table->reloadData();

    EXPECT_EQ(m_events.only("recycle").size(), before.size());
    EXPECT_TRUE(table->getContentSize().equals(GxSize(40.0f, 80.0f)));
    // 8 rows make 80 points, so the start is at 40 - 80 = -40.
    EXPECT_TRUE(table->getContentOffset().equals(GxPoint(0.0f, -40.0f))) << "the first row at the top";
    // The border lies 40 points from the top. Among 8 rows the search tries row 3 first, whose end
    // is 40, and stops; among 20 it goes through 9 to row 4, which starts there.
    EXPECT_EQ(m_source.asked, (Rows{0, 1, 2, 3})) << "the border at the bottom falls to row 3 here";
    EXPECT_EQ(m_events.scrolls, 2) << "once for the offset, once for the reload";
}

TEST_F(GxTableViewTest, ATableWithoutDirectionKeepsItsOffsetThroughAReload) {
    GxTableView* table = GxTableView::create(&m_source, kViewSize, kGxScrollViewDirectionNone);
    scene()->addChild(table);
    table->setContentOffset(GxPoint(-5.0f, -30.0f));
    table->reloadData();
    // A reload takes a table with a direction back to its start; without one there is no start, so
    // the offset set above stays.
    EXPECT_TRUE(table->getContentOffset().equals(GxPoint(-5.0f, -30.0f)));
    EXPECT_TRUE(table->getContentSize().equals(GxSize(40.0f, 200.0f)));
}

TEST_F(GxTableViewTest, AnEmptyTableHasNoSizeNoCellsAndTellsNothing) {
    m_source.count = 0;
    GxTableView* table = makeTable();
    table->reloadData();
    // With no rows even a changed offset is not passed on to the delegate, as the count of scrolls
    // below shows.
    table->setContentOffset(GxPoint(0.0f, -10.0f));
    EXPECT_TRUE(table->getContentSize().equals(GxSizeZero));
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 0u);
    EXPECT_TRUE(m_source.asked.empty());
    EXPECT_EQ(m_events.scrolls, 0);
    // Row 0 is already out of range in an empty table, so neither call may reach the source or a
    // cell.
    table->updateCellAtIndex(0);
    table->removeCellAtIndex(0);
    EXPECT_TRUE(m_source.asked.empty());
}

TEST_F(GxTableViewTest, RemovingARowRenumbersTheRowsAfterItInTheirNewPlaces) {
    GxTableView* table = makeTable();
    GxTableViewCell* row0 = table->cellAtIndex(0);
    GxTableViewCell* row2 = table->cellAtIndex(2);
    GxTableViewCell* row3 = table->cellAtIndex(3);
    // The source has to give the new count before the removal, because the table lays out the
    // remaining rows by it.
    m_source.count = 19;
    table->removeCellAtIndex(1);

    EXPECT_EQ(m_events.log, (Log{"recycle 1"}));
    EXPECT_EQ(table->cellAtIndex(0), row0);
    // The cells that stay are the same objects, moved and renumbered rather than asked for again.
    EXPECT_EQ(table->cellAtIndex(1), row2);
    EXPECT_EQ(table->cellAtIndex(2), row3);
    // The cell that was row 4 is now row 3, and the removal makes none for the row that follows
    // it.
    EXPECT_EQ(table->cellAtIndex(4), nullptr);
    EXPECT_EQ(row2->getIdx(), 1u);
    // 19 rows make 190 points, so row 1 spans 170..180 and the start is at 40 - 190 = -150: 170 -
    // 150 = 20, the place where row 1 showed before.
    EXPECT_TRUE(cellInWindow(table, 1).equals(GxPoint(0.0f, 20.0f))) << "where row 1 shows";
    EXPECT_TRUE(cellInWindow(table, 2).equals(GxPoint(0.0f, 10.0f)));
    EXPECT_EQ(shownRows(table), (Rows{0, 1, 2, 3}));
}

TEST_F(GxTableViewTest, RowsOutOfRangeOrWithoutACellAreNotRemovedOrUpdated) {
    GxTableView* table = makeTable();
    // The last two differ: 20 is the first index past the end, while 10 is a real row that is out
    // of view and so has no cell.
    for (unsigned int idx : {kGxInvalidIndex, 20u, 10u}) {
        table->removeCellAtIndex(idx);
    }
    EXPECT_TRUE(m_events.log.empty());
    table->updateCellAtIndex(20);
    table->updateCellAtIndex(kGxInvalidIndex);
    EXPECT_TRUE(m_source.asked.empty());
    // Updating a shown row recycles its cell and asks the source for that row alone; the other
    // rows keep theirs.
    table->updateCellAtIndex(2);
    EXPECT_EQ(m_source.asked, (Rows{2}));
    EXPECT_EQ(m_events.log, (Log{"recycle 2"}));
    EXPECT_EQ(shownRows(table), (Rows{0, 1, 2, 3, 4}));
}

TEST_F(GxTableViewTest, ANewFillOrderReloadsAndTheSameOneDoesNothing) {
    GxTableView* table = makeTable();
    table->setVerticalFillOrder(kGxTableViewFillTopDown);
    EXPECT_TRUE(m_events.log.empty());
    // The changed order reloads from the top of the content. Row 0 is now at the bottom of it, so
    // the five rows shown there are the last ones.
    table->setVerticalFillOrder(kGxTableViewFillBottomUp);
    EXPECT_EQ(m_events.only("recycle").size(), 5u);
    EXPECT_EQ(shownRows(table), (Rows{15, 16, 17, 18, 19}));
}

// A finger's step: down, move, up or cancel at a point of the window.
struct Step {
    enum Kind { kDown, kMove, kUp, kCancel } kind;
    GxPoint at;
    int finger = 0;
};

struct TapCase {
    const char* name;
    std::vector<Step> steps;
    Log log;
};

class GxTableViewTapTest : public GxTableViewTest, public ::testing::WithParamInterface<TapCase> {};

// Top-down, row r shows over y 30 - 10 r .. 40 - 10 r of the window: row 1 over 20..30.
TEST_P(GxTableViewTapTest, ATapIsADownOnARowThatLiftsInsideWithoutDragging) {
    // The table itself is not needed here: the fingers reach it through the window, and m_events
    // gets what it reports.
    makeTable();
    for (const Step& step : GetParam().steps) {
        switch (step.kind) {
            case Step::kDown:
                m_fingers.down(step.at, step.finger);
                break;
            case Step::kMove:
                m_fingers.move(step.at, step.finger);
                break;
            case Step::kUp:
                m_fingers.up(step.at, step.finger);
                break;
            case Step::kCancel:
                m_fingers.cancel(step.at, step.finger);
                break;
        }
    }
    // The whole log is compared, so the order counts too: a highlight at the down, the unhighlight
    // at its end, and the touch last.
    EXPECT_EQ(m_events.log, GetParam().log);
}

// The wobble goes 7 points, just under the threshold, and lifts at y = 32, over row 0; the tap
// still belongs to row 1, where the finger came down. 9 points make a drag, which takes the
// highlight away without a touch. The move to x = 50 is sideways and so no drag for a vertical
// table, but it lifts outside the 40 points of width. A second finger inside the view ends the tap
// even after it has gone.
const TapCase kTaps[] = {
    {"Tap", {{Step::kDown, {20, 25}}, {Step::kUp, {20, 25}}}, {"highlight 1", "unhighlight 1", "touched 1"}},
    {"WobbleUnderTheThreshold",
     {{Step::kDown, {20, 25}}, {Step::kMove, {20, 32}}, {Step::kUp, {20, 32}}},
     {"highlight 1", "unhighlight 1", "touched 1"}},
    {"DragPastTheThreshold",
     {{Step::kDown, {20, 25}}, {Step::kMove, {20, 34}}, {Step::kUp, {20, 34}}},
     {"highlight 1", "unhighlight 1"}},
    {"LiftedOutsideTheTable",
     {{Step::kDown, {38, 25}}, {Step::kMove, {50, 25}}, {Step::kUp, {50, 25}}},
     {"highlight 1", "unhighlight 1"}},
    {"Cancelled", {{Step::kDown, {20, 25}}, {Step::kCancel, {20, 25}}}, {"highlight 1", "unhighlight 1"}},
    {"SecondFinger",
     {{Step::kDown, {20, 25}, 0},
      {Step::kDown, {20, 15}, 1},
      {Step::kUp, {20, 15}, 1},
      {Step::kUp, {20, 25}, 0}},
     {"highlight 1", "unhighlight 1"}},
    // Refused by the view: the finger under the first one still taps.
    {"SecondFingerOutsideTheView",
     {{Step::kDown, {20, 25}, 0},
      {Step::kDown, {50, 5}, 1},
      {Step::kUp, {50, 5}, 1},
      {Step::kUp, {20, 25}, 0}},
     {"highlight 1", "unhighlight 1", "touched 1"}},
    {"OutsideTheView", {{Step::kDown, {50, 25}}, {Step::kUp, {50, 25}}}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, GxTableViewTapTest, ::testing::ValuesIn(kTaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GxTableViewTest, AFingerBelowTheLastRowTouchesNoCell) {
    m_source.count = 2;
    makeTable();
    // Two rows fill y 20..40 of the window, so y = 5 is inside the table but below its content.
    m_fingers.down(GxPoint(20.0f, 5.0f));
    m_fingers.up(GxPoint(20.0f, 5.0f));
    EXPECT_TRUE(m_events.log.empty());
}

TEST_F(GxTableViewTest, ACellRecycledUnderTheFingerIsUnhighlightedAndNeverTapped) {
    GxTableView* table = makeTable();
    m_fingers.down(GxPoint(20.0f, 25.0f));
    // After the reload row 1 has a cell again under the finger, yet the lift must not tap it: the
    // touch ended for the row when its first cell was recycled, which is also when the one
    // unhighlight comes.
    table->reloadData();
    m_fingers.up(GxPoint(20.0f, 25.0f));
    EXPECT_EQ(m_events.only("highlight"), (Log{"highlight 1"}));
    EXPECT_EQ(m_events.only("unhighlight"), (Log{"unhighlight 1"}));
    EXPECT_TRUE(m_events.only("touched").empty());
}

// As a screen that forwards its own touches to the table does: nothing but the screen holds the table.
TEST_F(GxTableViewTest, AForwardedTapMayReloadAndRemoveTheTable) {
    GxTableView* table = makeTable();
    m_events.onTouched = [](GxTableView* tapped) {
        // Both calls run while touchEnded is still at work below: the reload recycles the tapped
        // cell, and the removal takes away the scene's hold on the table. touchEnded must keep
        // what it still uses alive until it returns.
        tapped->reloadData();
        tapped->removeFromParentAndCleanup(true);
    };
    // Counted beforehand, as the scene may hold other children besides the table.
    const unsigned int children = scene()->getChildrenCount();
    auto* touch = new GxTouch();
    // A touch's y runs down from the top, so the height minus 25 means y = 25 from the bottom,
    // which is over row 1.
    touch->setTouchInfo(0, 20.0f, kGxGLTestHeight - 25.0f);
    // The touch is handed to the table directly, with no event, so nothing else keeps the table
    // alive during the tap.
    EXPECT_TRUE(table->touchBegan(touch, nullptr));
    table->touchEnded(touch, nullptr);
    touch->release();
    EXPECT_EQ(m_events.only("touched"), (Log{"touched 1"}));
    EXPECT_EQ(scene()->getChildrenCount(), children - 1);
    // Draws once more without the table, which would bring out anything that still refers to it.
    frame();
}

}  // namespace
}  // namespace gx::test
