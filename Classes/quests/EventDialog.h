#pragma once

#include <string>

#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxTableViewDataSource.h"
#include "extensions/scrollview/GxTableViewDelegate.h"

namespace gx {
namespace extension {
class GxControlButton;
class GxTableView;
}  // namespace extension
}  // namespace gx

// The frame the pursuit event's lists share: a dimming, the panel with its title ribbon, ornaments and
// shadowed title, a close button 100 steps before the dialog and a table 200 steps before it, whose rows
// the dialog makes each time the table shows one (a row it cannot make leaves its cell empty). A window;
// modal: every touch its controls and the item icons do not take ends at it. Main thread only.
class EventDialog : public gx::GxLayer,
                    public gx::extension::GxTableViewDelegate,
                    public gx::extension::GxTableViewDataSource {
public:
    // The lists' font.
    static constexpr const char* kFontName = "HelveticaNeue-Medium";
    // The item icons': asked before any window control, not swallowing, so their tooltips show while the
    // list scrolls.
    static constexpr int kIconPriority = -1073741822;

    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch*, gx::GxEvent*) override {}
    void touchEnded(gx::GxTouch*, gx::GxEvent*) override {}

    // The close button's: the dialog's window closes. No sound.
    void onClose(gx::GxObject* sender = nullptr, unsigned int controlEvent = 0);

    void tableCellTouched(gx::extension::GxTableView*, gx::extension::GxTableViewCell*) override {}
    void scrollViewDidScroll(gx::extension::GxScrollView*) override {}
    void scrollViewDidZoom(gx::extension::GxScrollView*) override {}
    gx::GxSize cellSizeForTable(gx::extension::GxTableView* table) override;
    // A recycled cell emptied, or a new one, holding the row made now.
    gx::extension::GxTableViewCell* tableCellAtIndex(gx::extension::GxTableView* table,
                                                     unsigned int index) override;
    unsigned int numberOfCellsInTableView(gx::extension::GxTableView* table) override;

    // A row's plate: the picture stretched to size with corners of 46 x 47.5, origin at the row's.
    static gx::GxNode* addRowPlate(gx::GxNode* row, const char* picture, const gx::GxSize& size);
    // The item's icon with its count and tooltip, origin at position; none (logged) for an item the item
    // table lacks.
    static gx::GxNode* addItemIcon(gx::GxNode* row, int itemId, int count, const gx::GxPoint& position);

    gx::extension::GxTableView* getTableView() const { return m_tableView; }
    gx::extension::GxControlButton* getCloseButton() const { return m_closeButton; }
    int getTouchPriority() const { return m_touchPriority; }

protected:
    // Builds the frame with the title and the close button at closeAt (in the panel's space); the table
    // is loaded last, so the rows must be known by then.
    bool initDialog(int touchPriority, const std::string& title, const gx::GxPoint& closeAt);

    virtual unsigned int rowCount() const = 0;
    // The row's node, origin at the cell's lower left; null for a row with nothing to show.
    virtual gx::GxNode* makeRow(unsigned int index) const = 0;
    virtual gx::GxSize rowSize() const;

private:
    int m_touchPriority = 0;
    gx::extension::GxTableView* m_tableView = nullptr;
    gx::extension::GxControlButton* m_closeButton = nullptr;
};
