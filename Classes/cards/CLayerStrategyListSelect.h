#pragma once

#include <vector>

#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxTableViewDataSource.h"
#include "extensions/scrollview/GxTableViewDelegate.h"

namespace gx::extension {
class GxTableView;
}

class CLayerStratDetailWindow;

// The row of owned strategy cards a slot accepts (516 x 100, cells of 98 x 98, scrolling sideways). A tap
// on a card selects it: the page and the cells hear event 10077, and the card's detail window shows at
// (204, 282) on the running scene, over the page's left column. The list holds at most one detail window
// and takes it away when it leaves the scene. It sends nothing to the server. Main thread only.
class CLayerStrategyListSelect : public gx::GxLayer,
                                 public gx::extension::GxTableViewDelegate,
                                 public gx::extension::GxTableViewDataSource {
public:
    static constexpr int kTouchPriority = -100001;
    static constexpr int kDetailZOrder = 5;

    static CLayerStrategyListSelect* create();
    bool init() override;
    ~CLayerStrategyListSelect() override;

    // Shows the owned cards of the slot's category (0: all of them) in the owned order, the selected one
    // highlighted with its detail window; each cell touches at the priority.
    void showStrategies(const std::vector<int>& owned, int slotType, int selectedId, int touchPriority);
    // The action of every cell: index (a GxInteger) into the shown ids.
    void onStrategySelected(gx::GxObject* index);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;

    void scrollViewDidScroll(gx::extension::GxScrollView*) override {}
    void scrollViewDidZoom(gx::extension::GxScrollView*) override {}
    void tableCellTouched(gx::extension::GxTableView*, gx::extension::GxTableViewCell*) override {}
    gx::GxSize cellSizeForTable(gx::extension::GxTableView* table) override;
    gx::extension::GxTableViewCell* tableCellAtIndex(gx::extension::GxTableView* table,
                                                     unsigned int index) override;
    unsigned int numberOfCellsInTableView(gx::extension::GxTableView* table) override;

    const std::vector<int>& getStrategyIds() const { return m_strategyIds; }
    int getSelectedId() const { return m_selectedId; }
    CLayerStratDetailWindow* getDetailWindow() const { return m_detailWindow; }
    gx::extension::GxTableView* getTableView() const { return m_tableView; }

private:
    // Replaces the detail window by one of the strategy.
    void showDetailWindow(int strategyId);
    void removeDetailWindow();

    std::vector<int> m_strategyIds;
    int m_slotType = 0;
    int m_selectedId = 0;
    gx::extension::GxTableView* m_tableView = nullptr;
    CLayerStratDetailWindow* m_detailWindow = nullptr;  // retained while shown
    int m_avatarPriority = 0;
    bool m_registered = false;
};
