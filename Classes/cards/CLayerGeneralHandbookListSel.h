#pragma once

#include <map>
#include <vector>

#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewDataSource.h"
#include "extensions/scrollview/GxTableViewDelegate.h"

class HandbookGeneralCell;

// The handbook's horizontal list of generals, one HandbookGeneralCell a column: first those whose held
// fragments summon them, then the owned ones by id, then those whose fragments are too few. Built from
// the bag and the tables when it enters. A tap on a cell asks to summon the general (then sends his card
// item's exchange and posts kEventSummonSent "0"), opens an owned general's training page (remembering
// the scroll position under kOffsetKey for the next list) or shows where a missing fragment is won. Its
// touches come from the handbook window, for those that begin inside it. Main thread only.
class CLayerGeneralHandbookListSel : public gx::GxLayer,
                                     public gx::extension::GxTableViewDelegate,
                                     public gx::extension::GxTableViewDataSource {
public:
    // Posted with "0" once a summon request has gone out.
    static constexpr int kEventSummonSent = 10085;
    // The window manager's object that keeps the list's scroll position.
    static constexpr int kOffsetKey = 13;
    static constexpr float kViewWidth = 790.0f;
    static constexpr float kViewHeight = 437.0f;
    static constexpr float kCellWidth = 170.0f;
    static constexpr float kCellHeight = 435.0f;

    // Its own touch priority is one after the given one, its cells' the given one.
    static CLayerGeneralHandbookListSel* create(int touchPriority);
    virtual bool init(int touchPriority);

    // The rows from the bag: summonable, owned, collecting.
    void rebuildRows();

    void scrollViewDidScroll(gx::extension::GxScrollView*) override {}
    void scrollViewDidZoom(gx::extension::GxScrollView*) override {}
    void tableCellTouched(gx::extension::GxTableView*, gx::extension::GxTableViewCell*) override {}
    // The cell's column goes out of sight: its content is forgotten.
    void tableCellWillRecycle(gx::extension::GxTableView* table,
                              gx::extension::GxTableViewCell* cell) override;
    gx::GxSize cellSizeForTable(gx::extension::GxTableView* table) override;
    gx::extension::GxTableViewCell* tableCellAtIndex(gx::extension::GxTableView* table,
                                                     unsigned int index) override;
    unsigned int numberOfCellsInTableView(gx::extension::GxTableView* table) override;

    // A cell's tap; the object is the row, a GxInteger.
    void onCellClicked(gx::GxObject* index);
    // The summon confirmed: the card item's recipe is sent once. Without a card item or recipe, a toast
    // "召唤失败" and nothing sent.
    void onSummonConfirmed();

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchCancelled(gx::GxTouch* touch, gx::GxEvent* event) override;

    const std::vector<int>& getGeneralIds() const { return m_generalIds; }
    const std::vector<int>& getStates() const { return m_states; }
    // The cell made for the row, or null while the row has none.
    HandbookGeneralCell* getCell(unsigned int index) const;
    gx::extension::GxTableView* getTableView() const { return m_tableView; }
    int getSummonGeneralId() const { return m_summonGeneralId; }

private:
    std::vector<int> m_generalIds;
    std::vector<int> m_states;
    // The click for the row: a recycled column's action, given this list as its target again, or a new one.
    gx::GxRetainRef clickFor(unsigned int index);

    // Not held: the table's cells own them.
    std::vector<HandbookGeneralCell*> m_cells;
    // The click actions of recycled columns, kept without their target (so they hold no list), and each
    // row's number, made once: a column scrolling back into sight takes them without allocating.
    std::vector<gx::GxRetainRef> m_spareClicks;
    std::vector<gx::GxRetainRef> m_rowNumbers;
    std::map<int, int> m_ownedGenerals;
    int m_summonGeneralId = 0;
    bool m_summonSent = false;
    gx::extension::GxTableView* m_tableView = nullptr;
    bool m_registered = false;
};
