#pragma once

#include <vector>

#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxTableViewDataSource.h"

namespace gx::extension {
class GxControlButton;
class GxTableView;
}  // namespace gx::extension

// The battle's strategy list, which the strategy button opens without arguments: a modal window with the
// counsellor's head and a sideways row of the strategies the player may use in this battle (CStrategyCell):
// the equipped ones in slot order, the counsellor's own strategy, then the friend assist 153001. An id
// that the item or strategy table lacks is left out (the counsellor's number when it is no strategy card
// is logged). Opening it drops the hand's choice; its close button takes it off the window stack and
// chooses every card of kind 3 of the hand. A confirmed strategy of panel type 1 to 5 replaces it by the
// strategy's target window. Main thread only.
class CLayerBattleStrategySelect : public gx::GxLayer, public gx::extension::GxTableViewDataSource {
public:
    static constexpr float kCellWidth = 179.0f;
    static constexpr float kCellHeight = 190.0f;

    // The window factory; args is not used.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    // The ids to list now, in order (what the window shows when it enters).
    static std::vector<int> collectStrategyIds();

    void onEnter() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch*, gx::GxEvent*) override {}
    void touchEnded(gx::GxTouch*, gx::GxEvent*) override {}

    void onClose(gx::GxObject* sender, unsigned int event);

    gx::GxSize cellSizeForTable(gx::extension::GxTableView* table) override;
    gx::extension::GxTableViewCell* tableCellAtIndex(gx::extension::GxTableView* table,
                                                     unsigned int index) override;
    unsigned int numberOfCellsInTableView(gx::extension::GxTableView* table) override;

    const std::vector<int>& getStrategyIds() const { return m_strategyIds; }
    int getInnerPriority() const { return m_innerPriority; }
    gx::extension::GxTableView* getTableView() const { return m_tableView; }
    gx::extension::GxControlButton* getCloseButton() const { return m_closeButton; }

private:
    CLayerBattleStrategySelect() = default;
    bool init(int touchPriority);
    void initUI();

    int m_touchPriority = 0;
    int m_innerPriority = 0;
    bool m_built = false;
    std::vector<int> m_strategyIds;
    gx::extension::GxTableView* m_tableView = nullptr;        // a descendant
    gx::extension::GxControlButton* m_closeButton = nullptr;  // a descendant
};
