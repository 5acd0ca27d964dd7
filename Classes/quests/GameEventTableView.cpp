/*
 * Fills a vertical, top-down table with one GameEventCell for each event that still has open
 * tasks. The id vector is read from the manager before the table is loaded, and the table reads it
 * back through the data source methods, so the two must change together. While the layer is
 * entered it listens for kRemove; the handler shortens the vector, updates the table and announces
 * the neighbouring event as selected.
 */
#include "Classes/quests/GameEventTableView.h"

#include <algorithm>

#include "Classes/quests/GameEventCell.h"
#include "Classes/quests/GameEventTaskCell.h"
#include "Classes/quests/GameEventsManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxInteger.h"
#include "engine/services/GxNotificationCenter.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"

namespace {

constexpr int kRowTag = 1000;
constexpr int kTableTag = 1001;
// The centre of a GameEventCell of 126 by 125 points: 126 / 2 = 63 and 125 / 2 = 62.5. It has to
// follow any change of that size.
const gx::GxPoint kRowCentre(63.0f, 62.5f);

gx::GxNotificationCenter* notifications() {
    return gx::GxNotificationCenter::sharedNotificationCenter();
}

}  // namespace

GameEventTableView* GameEventTableView::create(gx::GxObject*, int touchPriority) {
    auto* view = new GameEventTableView();
    return gx::gxAutoreleaseIfInit(view, view->init(touchPriority));
}

bool GameEventTableView::init(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    m_touchPriority = touchPriority;
    m_childPriority = CommonUtils::priorityBefore(touchPriority, 1);
    setContentSize(gx::GxSize(kWidth, kHeight));
    // Needed before reloadData below, because numberOfCellsInTableView answers from this vector.
    m_eventIds = GameEventsManager::getInstance()->getEventsWithOpenTasks();
    m_tableView = gx::extension::GxTableView::create(this, gx::GxSize(kWidth, kHeight));
    m_tableView->setDirection(gx::extension::kGxScrollViewDirectionVertical);
    m_tableView->setVerticalFillOrder(gx::extension::kGxTableViewFillTopDown);
    m_tableView->setTag(kTableTag);
    m_tableView->setTouchPriority(m_childPriority);
    addChild(m_tableView, 100);
    m_tableView->reloadData();
    return true;
}

void GameEventTableView::onEnter() {
    GxLayer::onEnter();
    notifications()->addObserver(this, gxSelector(&GameEventTableView::onRemoveEvent), kRemove, nullptr);
}

void GameEventTableView::onExit() {
    notifications()->removeAllObservers(this);
    GxLayer::onExit();
}

gx::GxSize GameEventTableView::cellSizeForTable(gx::extension::GxTableView*) {
    return gx::GxSize(GameEventTaskCell::kWidth, GameEventTaskCell::kHeight);
}

gx::extension::GxTableViewCell* GameEventTableView::tableCellAtIndex(gx::extension::GxTableView*,
                                                                     unsigned int idx) {
    auto* cell = new gx::extension::GxTableViewCell();
    cell->autorelease();
    // An index past the end, or a row that cannot be made, still yields a cell, only an empty one;
    // the table never gets null from here.
    if (idx < m_eventIds.size()) {
        if (GameEventCell* row =
                GameEventCell::create(m_eventIds[idx], CommonUtils::priorityBefore(m_childPriority, 1))) {
            row->setTag(kRowTag);
            row->setPosition(kRowCentre);
            cell->addChild(row);
        }
    }
    return cell;
}

unsigned int GameEventTableView::numberOfCellsInTableView(gx::extension::GxTableView*) {
    return static_cast<unsigned int>(m_eventIds.size());
}

void GameEventTableView::onRemoveEvent(gx::GxObject* eventId) {
    auto* id = dynamic_cast<gx::GxInteger*>(eventId);
    // A null or an object that is not a GxInteger is treated like an id that is not listed:
    // nothing changes.
    const auto found =
        id ? std::find(m_eventIds.begin(), m_eventIds.end(), id->getValue()) : m_eventIds.end();
    if (found == m_eventIds.end()) {
        return;
    }
    // Taken before the erase, which invalidates the iterator. Afterwards the same index names the
    // event that followed the removed one.
    const auto index = static_cast<size_t>(found - m_eventIds.begin());
    m_eventIds.erase(found);
    m_tableView->removeCellAtIndex(static_cast<unsigned int>(index));
    m_tableView->reloadData();
    if (m_eventIds.empty()) {
        return;
    }
    // From {7, 8, 9}, removing 8 keeps index 1, now 9; removing 9 gives index 2, which is cut to
    // 1, so 8 is selected.
    const int next = m_eventIds[std::min(index, m_eventIds.size() - 1)];
    notifications()->postNotification(GameEventCell::kSelected, gx::GxInteger::create(next));
}
