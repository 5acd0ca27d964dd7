#pragma once

#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxTableViewDataSource.h"

class LegionGeneralCell;

namespace gx::extension {
class GxTableView;
}

// What the legion screens' horizontal strips of cards share: a 730 x 512 table of 158 x 505 cards resting
// on its lower edge, to which the strip hands the touches itself, so that a shown tutorial step can hold
// the dragging while the cards, which see the same touches, still take their taps. Main thread only.
class LegionStrip : public gx::GxLayer, public gx::extension::GxTableViewDataSource {
public:
    static constexpr float kViewWidth = 730.0f;
    static constexpr float kViewHeight = 512.0f;

    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;

    gx::GxSize cellSizeForTable(gx::extension::GxTableView* table) override;

    gx::extension::GxTableView* getTableView() const { return m_tableView; }

protected:
    // The layer and its table; false when the layer cannot be made.
    bool initStrip();
    // Takes the touches, without swallowing them, at the priority until the strip leaves the screen.
    void listenAt(int priority);
    // A new table cell holding the card; a recycled cell would keep another row's card.
    static gx::extension::GxTableViewCell* cellFor(gx::extension::GxTableView* table,
                                                   LegionGeneralCell* card);

private:
    gx::extension::GxTableView* m_tableView = nullptr;
};
