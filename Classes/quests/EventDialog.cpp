/*
 * Builds the shared frame of the event lists and feeds its table with rows. A derived dialog calls
 * initDialog once its own data is ready; this lays out the dimming, panel, title and close button,
 * then creates the table with the dialog as both data source and delegate. From then on the table
 * calls back for the row count, size and cells, and these calls are answered through the virtual
 * rowCount, rowSize and makeRow. Closing goes through the window helper and not through the
 * dialog's own parent.
 */
#include "Classes/quests/EventDialog.h"

#include <utility>

#include "Classes/data/ItemTable.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"

namespace {

constexpr gx::gxColor4B kDim{0, 0, 0, 204};
// Below the panel, which is added at the default order, so the dimming covers what lies behind the
// dialog but not its contents.
constexpr int kDimZ = -2;
const gx::GxPoint kPanelCentre(480.0f, 280.0f);
constexpr float kRibbonY = 302.0f;
constexpr gx::gxColor3B kTitleColour{252, 208, 35};
constexpr int kButtonsBefore = 100;
// More steps than the close button's 100, so the table is asked for a touch before the button is.
constexpr int kTableBefore = 200;
const gx::GxSize kTableSize(735.0f, 500.0f);
// In the panel's space: with the panel at (480, 280) this is (130, 30.5) in the dialog.
const gx::GxPoint kTablePosition(-350.0f, -249.5f);

}  // namespace

bool EventDialog::initDialog(int touchPriority, const std::string& title, const gx::GxPoint& closeAt) {
    // On failure nothing has been added yet, and the derived dialog should fail its own init too.
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    DialogParts::makeModal(this, touchPriority);
    addChild(gx::GxLayerColor::create(kDim, 960.0f, 640.0f), kDimZ);
    gx::GxNode* panel = gx::GxNode::create();
    panel->setPosition(kPanelCentre);
    addChild(panel);
    CommonUtils::addStretched(panel, "jun_tan_bian_bei_jing.png", gx::GxPoint(380.0f, 28.0f),
                              gx::GxSize(766.0f, 535.0f), gx::GxPointZero);
    CommonUtils::addStretched(panel, "hao_you_lei_hong_chang.png", gx::GxPoint(150.0f, 10.0f),
                              gx::GxSize(697.0f, 57.0f), gx::GxPoint(0.0f, kRibbonY));
    // The two ornaments stand at equal distances left and right of the ribbon's middle.
    for (const auto& [picture, x] :
         {std::pair{"hao_you_lei_hua_2.png", -150.0f}, std::pair{"hao_you_lei_hua_1.png", 150.0f}}) {
        gx::GxSprite* ornament = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(picture));
        ornament->setPosition(gx::GxPoint(x, kRibbonY));
        panel->addChild(ornament);
    }
    DialogParts::addShadowed(panel, title, 32.0f, gx::GxSize(250.0f, 28.0f), gx::kGxTextAlignmentCenter,
                             kTitleColour, gx::GxPoint(0.0f, kRibbonY), 2.0f, 0, kFontName);
    m_closeButton = DialogParts::addButton(
        panel, "xin_zhan_dou_guan_bi_an.png", "xin_zhan_dou_guan_bi_an_down.png", gx::GxSize(70.0f, 69.0f),
        closeAt, CommonUtils::priorityBefore(touchPriority, kButtonsBefore), this,
        gx::gxSelector(&EventDialog::onClose));
    m_tableView = gx::extension::GxTableView::create(this, kTableSize);
    // A dialog whose table could not be created still opens, with its frame and close button;
    // getTableView is null then.
    if (m_tableView) {
        m_tableView->setDelegate(this);
        m_tableView->setDirection(gx::extension::kGxScrollViewDirectionVertical);
        m_tableView->setVerticalFillOrder(gx::extension::kGxTableViewFillTopDown);
        m_tableView->setTouchPriority(CommonUtils::priorityBefore(touchPriority, kTableBefore));
        m_tableView->setPosition(kTablePosition);
        panel->addChild(m_tableView);
        // Comes after the direction, the fill order and the delegate are set, so the rows are laid
        // out with those settings.
        m_tableView->reloadData();
    }
    return true;
}

// Claiming each touch that reaches the dialog keeps it from the windows beneath.
bool EventDialog::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void EventDialog::onClose(gx::GxObject*, unsigned int) {
    // Closing can drop the last reference to the dialog; this one keeps it alive until the handler
    // has returned.
    const gx::GxRetainRef self(this);
    CommonUtils::closeWindowIfTop(this);
}

gx::GxNode* EventDialog::addRowPlate(gx::GxNode* row, const char* picture, const gx::GxSize& size) {
    gx::extension::GxScale9Sprite* plate =
        CommonUtils::addStretched(row, picture, gx::GxPoint(46.0f, 47.5f), size, gx::GxPointZero);
    if (plate) {
        // With the anchor at its lower left the plate starts at the row's origin; a centred anchor
        // would put half of it outside the row.
        plate->setAnchorPoint(gx::GxPointZero);
    }
    return plate;
}

gx::GxNode* EventDialog::addItemIcon(gx::GxNode* row, int itemId, int count, const gx::GxPoint& position) {
    // The table is asked first, so no avatar is created for an unknown id. The caller gets null
    // and the rest of the row can still be built.
    if (!ItemTable::getInstance()->find(itemId)) {
        gx::GxLog("event dialog: item %d is not in the item table; no icon", itemId);
        return nullptr;
    }
    CItemAvatar* icon = CItemAvatar::create(itemId, count, true, false, kIconPriority);
    if (icon) {
        icon->setAnchorPoint(gx::GxPointZero);
        icon->setPosition(position);
        row->addChild(icon);
    }
    return icon;
}

// The default for dialogs that do not override it. The table has one size for all rows, since
// cellSizeForTable passes on no index.
gx::GxSize EventDialog::rowSize() const {
    return gx::GxSize(700.0f, 120.0f);
}

gx::GxSize EventDialog::cellSizeForTable(gx::extension::GxTableView*) {
    return rowSize();
}

gx::extension::GxTableViewCell* EventDialog::tableCellAtIndex(gx::extension::GxTableView* table,
                                                              unsigned int index) {
    // The table hands back a cell that scrolled out of view, or null when it has none to reuse.
    gx::extension::GxTableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = gx::extension::GxTableViewCell::create();
    }
    // A reused cell still holds the row of another index; without this the new row would be drawn
    // over the old one.
    cell->removeAllChildrenWithCleanup(true);
    // An index past the rows, or a row that makeRow declines, leaves the cell empty. The cell
    // itself is returned either way, so the table keeps its layout.
    if (gx::GxNode* row = index < rowCount() ? makeRow(index) : nullptr) {
        cell->addChild(row);
    }
    return cell;
}

unsigned int EventDialog::numberOfCellsInTableView(gx::extension::GxTableView*) {
    return rowCount();
}
