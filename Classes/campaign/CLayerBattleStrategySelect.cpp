/*
 * Builds a modal list of strategy cards from the current strategy setup and feeds it to a
 * horizontal table. The visible parts are made on the first entry rather than in init, which only
 * settles touch priorities. The ids are collected once at that time and kept in m_strategyIds,
 * from which the table's data source methods answer. Entering and closing both reach into the
 * battle screen's hand, if there is such a screen.
 */
#include "Classes/campaign/CLayerBattleStrategySelect.h"

#include "Classes/base/TextUtils.h"
#include "Classes/battle/BattleScreenAccess.h"
#include "Classes/campaign/CStrategyCell.h"
#include "Classes/data/CItem.h"
#include "Classes/data/CStrategyConfig.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/StrategyTable.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameConstants.h"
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

constexpr gx::gxColor4B kDim{0, 0, 0, 153};
const gx::GxSize kBackgroundSize(708.0f, 292.0f);
const gx::GxPoint kBackgroundCentre(475.0f, 640.0f - 289.0f);
const gx::GxPoint kBackgroundCorner(22.0f, 22.0f);
const gx::GxPoint kHeadPosition(65.0f, 228.0f);
const gx::GxPoint kTitlePlatePosition(411.5f, 293.0f);
const gx::GxPoint kTitlePosition(411.5f, 307.0f);
const gx::GxSize kCloseSize(70.0f, 70.0f);
const gx::GxPoint kClosePosition(698.0f, 282.0f);
const gx::GxSize kTableSize(670.0f, 192.0f);
const gx::GxPoint kTablePosition(20.0f, 20.0f);

// An id needs both records, one in the item table and one in the strategy table; either one alone
// is not enough.
bool isListable(int id) {
    return ItemTable::getInstance()->find(id) && StrategyTable::getInstance()->find(id);
}

}  // namespace

gx::GxLayer* CLayerBattleStrategySelect::create(gx::GxObject*, int touchPriority) {
    auto* window = new CLayerBattleStrategySelect();
    return gx::gxAutoreleaseIfInit(window, window->init(touchPriority));
}

// Reads the setup afresh on each call and keeps no state. Duplicates are not merged: an id that is
// both equipped and the counsellor's own comes out twice.
std::vector<int> CLayerBattleStrategySelect::collectStrategyIds() {
    const CStrategyConfig* setup = CStrategyConfig::getInstance();
    std::vector<int> equipped;
    setup->getEquippedStrategies(equipped);
    std::vector<int> ids;
    for (const int id : equipped) {
        if (isListable(id)) {
            ids.push_back(id);
        } else {
            gx::GxLog("strategy list: equipped strategy %d has no item or strategy record", id);
        }
    }
    // The counsellor card's first number is his own strategy when it names a strategy card; a card that
    // holds a count there has none to list.
    const int own = setup->getMaxStrategyCount();
    const CItem* ownItem = ItemTable::getInstance()->find(own);
    // The number may be a plain count that happens to equal some item's id, so finding an item is
    // not enough: its type must be a strategy card as well. The null check has to come first.
    if (ownItem && ownItem->getType() == kItemTypeStrategyCard && isListable(own)) {
        ids.push_back(own);
    } else if (setup->getCounselorId() != 0) {
        // Logged only when a counsellor is set; with counsellor 0 there is nothing to report.
        gx::GxLog("strategy list: counsellor %d names no strategy of his own (%d)", setup->getCounselorId(),
                  own);
    }
    if (isListable(CStrategyCell::kFriendAssistId)) {
        ids.push_back(CStrategyCell::kFriendAssistId);
    }
    return ids;
}

bool CLayerBattleStrategySelect::init(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    // Cards, table and close button are placed ahead of the window's own priority, since the modal
    // window claims touches itself and would otherwise get them first.
    m_innerPriority = CommonUtils::priorityBefore(touchPriority, 1);
    DialogParts::makeModal(this, touchPriority);
    return true;
}

void CLayerBattleStrategySelect::onEnter() {
    GxLayer::onEnter();
    CAudio::getInstance()->playEffect("popup_window");
    // The window can enter more than once. The flag keeps a second entry from adding all the parts
    // again, so the list also stays as it was collected the first time.
    if (!m_built) {
        m_built = true;
        initUI();
    }
    if (BattleScreenAccess* screen = BattleScreenAccess::get()) {
        screen->unselectHand();
    }
}

bool CLayerBattleStrategySelect::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    // Claims touches while the window is visible and lets them pass when it is hidden.
    return isVisible();
}

void CLayerBattleStrategySelect::initUI() {
    addChild(gx::GxLayerColor::create(kDim, DESIGN_SIZE.width, DESIGN_SIZE.height));
    gx::GxLayer* content = gx::GxLayer::create();
    addChild(content);
    gx::extension::GxScale9Sprite* background = CommonUtils::addStretched(
        content, "xuan_guan_bei_jing_7.png", kBackgroundCorner, kBackgroundSize, kBackgroundCentre);
    // If the background picture cannot be made, the parts hang on the plain content layer instead,
    // so the close button and the list still exist.
    gx::GxNode* panel = background ? static_cast<gx::GxNode*>(background) : content;
    // The picture is named after the counsellor's id, so 12 gives "12_head.png". When it cannot be
    // loaded the window simply has no head.
    const std::string head = intToString(CStrategyConfig::getInstance()->getCounselorId()) + "_head.png";
    if (gx::GxSprite* counsellor = gx::GxSprite::create(head.c_str())) {
        // Anchored at the bottom centre, so heads of different heights stand on the same line.
        counsellor->setAnchorPoint(gx::GxPoint(0.5f, 0.0f));
        counsellor->setPosition(kHeadPosition);
        panel->addChild(counsellor);
    }
    // The plate comes before the lettering because children added later are drawn over earlier
    // ones.
    for (const auto& [picture, position] : {std::pair{"ji_ci_biao_ti_tu.png", kTitlePlatePosition},
                                            std::pair{"shi_yong_ji_ci_zi.png", kTitlePosition}}) {
        if (gx::GxSprite* sprite = gx::GxSprite::create(picture)) {
            sprite->setPosition(position);
            panel->addChild(sprite);
        }
    }
    m_closeButton = DialogParts::addButton(
        panel, "xin_zhan_dou_guan_bi_an_up.png", "xin_zhan_dou_guan_bi_an_down.png", kCloseSize,
        kClosePosition, m_innerPriority, this, gx::gxSelector(&CLayerBattleStrategySelect::onClose));
    m_tableView =
        gx::extension::GxTableView::create(this, kTableSize, gx::extension::kGxScrollViewDirectionHorizontal);
    m_tableView->setPosition(kTablePosition);
    m_tableView->setTouchPriority(m_innerPriority);
    panel->addChild(m_tableView);
    // The table was created while the list was still empty, so the ids must be in place before the
    // reload, which asks for the cell count and makes the cells.
    m_strategyIds = collectStrategyIds();
    m_tableView->reloadData();
}

void CLayerBattleStrategySelect::onClose(gx::GxObject*, unsigned int) {
    CAudio::getInstance()->playEffect("click_02");
    // Closing can drop the last reference to the window while this method is still running.
    const gx::GxRetainRef keep(this);
    // Off the window stack, not only off the screen, so the button can open the list again.
    if (!CommonUtils::closeWindowIfTop(this)) {
        removeFromParent();
    }
    // Comes after the close, when the list no longer covers the hand. On entry the hand's choice
    // was dropped; here a new one is made.
    if (BattleScreenAccess* screen = BattleScreenAccess::get()) {
        screen->chooseKind3Cards();
    }
}

gx::GxSize CLayerBattleStrategySelect::cellSizeForTable(gx::extension::GxTableView*) {
    return gx::GxSize(kCellWidth, kCellHeight);
}

unsigned int CLayerBattleStrategySelect::numberOfCellsInTableView(gx::extension::GxTableView*) {
    return static_cast<unsigned int>(m_strategyIds.size());
}

gx::extension::GxTableViewCell* CLayerBattleStrategySelect::tableCellAtIndex(
    gx::extension::GxTableView* table, unsigned int index) {
    gx::extension::GxTableViewCell* cell = table->dequeueCell();
    if (cell) {
        // A reused cell still holds the card of its former index, which would otherwise remain
        // beneath the new one.
        cell->removeAllChildrenWithCleanup(true);
    } else {
        cell = gx::extension::GxTableViewCell::create();
    }
    // An index past the list, or a card that cannot be made, gives an empty cell rather than none.
    if (index < m_strategyIds.size()) {
        if (CStrategyCell* card = CStrategyCell::create(m_strategyIds[index], m_innerPriority)) {
            cell->addChild(card);
        }
    }
    return cell;
}
