/*
 * Turns an item's source text into a table of stage buttons and, when one is pressed, swaps the
 * top window for the stage selection. init splits and reverses the text into m_entries, and from
 * then on a row number, a button's tag and an index into m_entries are the same thing. The table
 * view asks this object for its cells, and each cell parses its entry afresh, as choose does when
 * the button fires. Touch registration is tied to onEnter and onExit, while the swap itself waits
 * for a delayed call.
 */
#include "Classes/campaign/CLayerGetItemBattleList.h"

#include <algorithm>
#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/PVEManager.h"
#include "Classes/campaign/BattleSelectView.h"
#include "Classes/campaign/CLayerGetItemBattleGuide.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/BattlefieldTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/DialogParts.h"
#include "engine/GxDirector.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxBool.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxRetainRef.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"

namespace {

using gx::extension::GxTableView;
using gx::extension::GxTableViewCell;

// The table view's own handler comes after every other: the list hands it its touches.
constexpr int kTableOwnPriority = 2147483551;
constexpr float kRowWidth = 286.0f;
constexpr const char* kRowPlate = "wu_jiang_xin_xiao_bei_1.png";
constexpr const char* kRowButton = "wu_jiang_xin_zhong_bei_3.png";
constexpr const char* kRule = "wu_jiang_xin_xiao_bei_2.png";
constexpr float kTextSize = 23.0f;
constexpr gx::gxColor3B kChapterColour{157, 54, 34};
constexpr gx::gxColor3B kStageColour{229, 11, 17};
constexpr gx::gxColor3B kLockedColour{92, 76, 67};
// The elite stages' kind in the stage table.
constexpr int kEliteBattleType = 5;
constexpr int kEliteMode = 1;
constexpr int kNormalMode = 0;
constexpr int kEntryFromItemSource = 1;

// The chapter and stage an entry ("chapter id#stage id") names, both in their tables.
struct StageEntry {
    int chapterId = 0;
    int stageId = 0;
    const BattlefieldRecord* chapter = nullptr;
    const BattleStageRecord* stage = nullptr;
};

// Takes "3#12" as chapter 3 and stage 12; fields after the second are ignored. Chapter 0 is
// refused before any lookup, and both ids must be found in their tables. On false, out may be
// partly filled, so callers use it only after true.
bool readEntry(const std::string& entry, StageEntry& out) {
    const std::vector<std::string> fields = splitString(entry, "#");
    if (fields.size() < 2) {
        return false;
    }
    out.chapterId = stringToInt(fields[0]);
    out.stageId = stringToInt(fields[1]);
    if (out.chapterId == 0) {
        return false;
    }
    out.chapter = BattlefieldTable::getInstance()->find(out.chapterId);
    out.stage = BattleStageTable::getInstance()->find(out.stageId);
    return out.chapter && out.stage;
}

gx::extension::GxScale9Sprite* rowPlate(const char* picture) {
    return gx::extension::GxScale9Sprite::create(picture);
}

// 138 is half of kWidth (276), so the line is centred in the row.
void addRule(gx::GxNode* cell, float y) {
    gx::GxSprite* rule = gx::GxSprite::createWithSpriteFrame(CommonUtils::getSpriteFrame(kRule));
    rule->setPosition(gx::GxPoint(138.0f, y));
    cell->addChild(rule);
}

}  // namespace

CLayerGetItemBattleList* CLayerGetItemBattleList::create(int touchPriority, int itemId) {
    auto* list = new CLayerGetItemBattleList();
    return gx::gxAutoreleaseIfInit(list, list->init(touchPriority, itemId));
}

bool CLayerGetItemBattleList::init(int touchPriority, int itemId) {
    if (!TableTouchLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    m_itemId = itemId;
    // An item the table lacks gives an empty text here, and so a list without rows.
    const std::string sources =
        CLayerGetItemBattleGuide::sourceTextOf(ItemTable::getInstance()->find(itemId));
    // The marker is tested here too, because the popup makes a list for a strategy card without
    // looking at its source text. Without the test "0" would be split as if it were an entry.
    if (!sources.empty() && sources != CLayerGetItemBattleGuide::kNoStages) {
        // For "3#1,3#2,4#1" the order after the reversal below is 4#1, 3#2, 3#1, so row 0 is 4#1.
        // Row numbers and button tags count in this reversed order.
        m_entries = splitString(sources, ",");
    }
    // The last source given is the first row.
    std::reverse(m_entries.begin(), m_entries.end());
    // This object is both the data source and the delegate, so m_entries has to be complete before
    // the table can ask for its rows.
    m_tableView = GxTableView::create(this, gx::GxSize(kWidth, kHeight));
    m_tableView->setDirection(gx::extension::kGxScrollViewDirectionVertical);
    m_tableView->setVerticalFillOrder(gx::extension::kGxTableViewFillTopDown);
    m_tableView->setDelegate(this);
    m_tableView->setPosition(gx::GxPointZero);
    m_tableView->setTouchPriority(CommonUtils::priorityBefore(m_touchPriority, 2));
    addChild(m_tableView);
    forwardTouchesTo(m_tableView, false);
    return true;
}

// Loads the rows on each entry rather than in init, so the open or locked state shown is the one
// at the time the list comes on screen.
void CLayerGetItemBattleList::onEnter() {
    TableTouchLayer::onEnter();
    m_tableView->reloadData();
    // Replaces the priority set in init; from here on the list's own handler, registered next,
    // comes first.
    m_tableView->setTouchPriority(kTableOwnPriority);
    // One step before the popup, which claims every touch it is offered: registered after it, the
    // list would get none to hand on.
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
        this, CommonUtils::priorityBefore(m_touchPriority, 1), false);
}

void CLayerGetItemBattleList::onExit() {
    // Pairs with the registration in onEnter, so the dispatcher keeps no entry for a list that has
    // left the screen.
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    TableTouchLayer::onExit();
}

gx::GxSize CLayerGetItemBattleList::cellSizeForTable(GxTableView*) {
    return gx::GxSize(kWidth, kRowHeight);
}

// Counts unreadable entries too. Dropping them here would shift the rows against m_entries, and a
// button would choose the wrong stage.
unsigned int CLayerGetItemBattleList::numberOfCellsInTableView(GxTableView*) {
    return static_cast<unsigned int>(m_entries.size());
}

GxTableViewCell* CLayerGetItemBattleList::tableCellAtIndex(GxTableView* table, unsigned int idx) {
    // Rows are few: a fresh one each time rather than emptying a recycled one.
    table->dequeueCell();
    GxTableViewCell* cell = GxTableViewCell::create();
    StageEntry entry;
    // A bad index or an unreadable entry still has to give a cell, so an empty one of the usual
    // height is returned.
    if (idx >= m_entries.size() || !readEntry(m_entries[idx], entry)) {
        return cell;
    }
    if (gx::extension::GxScale9Sprite* plate = rowPlate(kRowPlate)) {
        const gx::GxSize original = plate->getOriginalSize();
        // Keeps 100 units at the left and right and 1 at the top and bottom unstretched. A picture
        // of 240 by 40 would leave a middle of 40 by 38 to stretch; the picture must be wider than
        // 200 for a middle to remain.
        plate->setCapInsets(gx::GxRect(100.0f, 1.0f, original.width - 200.0f, original.height - 2.0f));
        plate->setPreferredSize(gx::GxSize(kRowWidth, kRowHeight));
        plate->setAnchorPoint(gx::GxPointZero);
        cell->addChild(plate, -2);
    }
    gx::extension::GxScale9Sprite* normal = rowPlate(kRowButton);
    if (auto* button = normal ? gx::extension::GxControlButton::create(normal) : nullptr) {
        // Each state gets a plate of its own, since one node cannot be shown under several
        // parents.
        button->setBackgroundSpriteForState(rowPlate(kRowButton), gx::extension::GxControlStateHighlighted);
        gx::extension::GxScale9Sprite* disabled = rowPlate(kRowButton);
        disabled->setSaturationShift(-99.9f);
        disabled->setColorShiftEnabled(true);
        button->setBackgroundSpriteForState(disabled, gx::extension::GxControlStateDisabled);
        button->setZoomOnTouchDown(false);
        button->setPreferredSize(gx::GxSize(kRowWidth, kRowHeight));
        button->setTouchPriority(kRowButtonPriority);
        // The tag carries the row to chooseRow, the only link between a button and its entry.
        button->setTag(static_cast<int>(idx));
        button->addTargetWithActionForControlEvents(this, gx::gxSelector(&CLayerGetItemBattleList::chooseRow),
                                                    gx::extension::GxControlEventTouchUpInside);
        button->setPosition(gx::GxPoint(138.0f, 30.0f));
        cell->addChild(button);
    }
    // A locked row only changes its text colour. Its button stays enabled, so that a tap still
    // reaches choose and shows kLockedText.
    const bool open = PVEManager::getInstance()->isStageOpen(entry.stageId);
    // Draws one text of the row at order 1, above the button; a locked stage overrides the colour
    // asked for.
    const auto text = [cell, open](const std::string& shown, float width, gx::GxTextAlignment alignment,
                                   const gx::gxColor3B& colour, float x) {
        DialogParts::addText(cell, shown, kTextSize, gx::GxSize(width, 40.0f), alignment,
                             open ? colour : kLockedColour, gx::GxPoint(x, 25.0f), 1);
    };
    text(entry.chapter->getName() + "传", 120.0f, gx::kGxTextAlignmentCenter, kChapterColour, 66.0f);
    text("·", 120.0f, gx::kGxTextAlignmentLeft, kChapterColour, 180.0f);
    text(entry.stage->getName(), 200.0f, gx::kGxTextAlignmentCenter, kStageColour, 194.0f);
    addRule(cell, 54.0f);
    if (idx == 0) {
        addRule(cell, 6.0f);
    }
    return cell;
}

void CLayerGetItemBattleList::chooseRow(gx::GxObject* sender, unsigned int) {
    auto* button = dynamic_cast<gx::GxNode*>(sender);
    // A negative tag is no row; the cast to unsigned would turn it into a huge number.
    if (button && button->getTag() >= 0) {
        choose(static_cast<unsigned int>(button->getTag()));
    }
}

// Reads the entry and the open state again instead of relying on what the row showed when it was
// built.
void CLayerGetItemBattleList::choose(unsigned int row) {
    StageEntry entry;
    if (row >= m_entries.size() || !readEntry(m_entries[row], entry)) {
        return;
    }
    WindowManager* windows = WindowManager::getInstance();
    if (!PVEManager::getInstance()->isStageOpen(entry.stageId)) {
        windows->showToast(kLockedText);
        return;
    }
    const bool elite = entry.stage->getBattleType() == kEliteBattleType;
    // The position passed on counts within one of two lists, so the list must match the mode sent
    // with it.
    const std::vector<int>& stages =
        elite ? entry.chapter->getEliteBattleList() : entry.chapter->getBattleList();
    const auto at = std::find(stages.begin(), stages.end(), entry.stageId);
    // In a list 11, 12, 13 stage 12 gives 1. A stage missing from its chapter's list falls back to
    // 0, the first one.
    const int index = at == stages.end() ? 0 : static_cast<int>(at - stages.begin());
    gx::GxArray* args = gx::GxArray::create();
    // The order is fixed by the receiver: chapter id, mode, position in the list, entry kind, then
    // the flag. For "3#12" as a normal stage at position 1 this makes 3, 0, 1, 1, true.
    for (const int value : {entry.chapterId, elite ? kEliteMode : kNormalMode, index, kEntryFromItemSource}) {
        args->addObject(gx::GxInteger::create(value));
    }
    args->addObject(gx::GxBool::create(true));
    // The window this list lies in: the top one, whose layer goes with the replacement.
    gx::GxNode* window = this;
    // Climbs from the list through the panel to the popup. If no ancestor is the top window, the
    // climb ends at null and the tap does nothing.
    while (window && !CommonUtils::isTopWindow(window)) {
        window = window->getParent();
    }
    if (!window) {
        return;
    }
    // Replacing the window destroys this row's button, whose handler is running: it is done afterwards,
    // and only while the window is still the top one (a second tap meanwhile changes nothing).
    gx::GxDirector::sharedDirector()->performAfterDelay(
        [window = gx::GxRetainRef(window), args = gx::GxRetainRef(args)] {
            // The captured references keep the window and the arguments alive until this runs, so
            // the comparison cannot meet a destroyed window.
            if (CommonUtils::isTopWindow(static_cast<gx::GxNode*>(window.get()))) {
                WindowManager::getInstance()->replaceTopWindow(&BattleSelectView::create, args.get());
            }
        },
        0.0f);
}
