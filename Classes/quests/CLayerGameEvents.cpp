/*
 * Shows events in a list and, for the chosen one, its open tasks, dates and description. A choice
 * reaches the window as a kSelected notification, also for the first event when the window opens;
 * onEventSelected then stores the event and its task ids, reloads the task table and rewrites the
 * texts. The table draws from m_openTaskIds through this class's data source methods, so a change
 * of the ids needs a reload. On a kReset notification the ids are read again, and an event with
 * none left is announced through kRemove.
 */
#include "Classes/quests/CLayerGameEvents.h"

#include <string>

#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/EventConfigRecord.h"
#include "Classes/data/EventConfigTable.h"
#include "Classes/net/PushManager.h"
#include "Classes/quests/GameEventCell.h"
#include "Classes/quests/GameEventTableView.h"
#include "Classes/quests/GameEventTaskCell.h"
#include "Classes/quests/GameEventsManager.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
#include "engine/base/GxInteger.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/nodes/GxLayerColor.h"
#include "engine/services/GxNotificationCenter.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/nineslice/GxScale9Sprite.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"

namespace {

constexpr int kRowTag = 1000;
constexpr int kTableTag = 1001;
const gx::GxPoint kPanelPosition(480.0f, 301.0f);
const gx::GxPoint kRowPosition(281.5f, 66.0f);
const gx::GxSize kTaskTableSize(572.03f, 300.0f);
const gx::gxColor3B kDescriptionColour{255, 216, 0};
constexpr float kEntryTime = 0.5f;

gx::GxNotificationCenter* notifications() {
    return gx::GxNotificationCenter::sharedNotificationCenter();
}

// "08:00" of an hour.
std::string hourText(const std::string& hour) {
    const int value = stringToInt(hour);
    return (value <= 9 ? "0" + intToString(value) : intToString(value)) + ":00";
}

// Every two-character "\n" a line break.
std::string withLineBreaks(std::string text) {
    // The two characters become one, so the next search can start right behind the new line break;
    // text without the pair comes back unchanged.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\n");
    }
    return text;
}

}  // namespace

gx::GxLayer* CLayerGameEvents::create(gx::GxObject*, int touchPriority) {
    auto* window = new CLayerGameEvents();
    return gx::gxAutoreleaseIfInit(window, window->initWithPriority(touchPriority));
}

bool CLayerGameEvents::initWithPriority(int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    PushManager::getInstance()->poll();
    m_touchPriority = touchPriority;
    // One step ahead of the window's own priority. The task rows go one further in
    // tableCellAtIndex, so they are asked before the table that holds them.
    m_childPriority = CommonUtils::priorityBefore(touchPriority, 1);
    buildLayout();
    return true;
}

void CLayerGameEvents::buildLayout() {
    addChild(gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 204}, DESIGN_SIZE.width, DESIGN_SIZE.height));
    m_panel = gx::GxNode::create();
    m_panel->setPosition(kPanelPosition);
    addChild(m_panel);

    gx::GxSprite* background = gx::GxSprite::create("jing_cai_huo_dong_bei_jing.png");
    m_panel->addChild(background);
    // The panel's children are placed from its centre, where the background stands, so edges are
    // reached with half this size: the close button sits 830 points from the picture's left edge.
    const gx::GxSize size = background->getContentSize();

    m_title = gx::GxNode::create();
    m_title->setPosition(gx::GxPoint(0.0f, size.height / 2.0f - 7.0f));
    gx::GxSprite* bar = gx::GxSprite::create("ji_ci_biao_ti_tu.png");
    m_title->addChild(bar);
    gx::GxSprite* word = gx::GxSprite::create("jing_cai_huo_dong_zi.png");
    word->setPositionY(bar->getContentSize().height / 2.0f - 32.5f);
    m_title->addChild(word);
    m_panel->addChild(m_title);

    auto* close = gx::extension::GxControlButton::create(
        gx::extension::GxScale9Sprite::create("xin_zhan_dou_guan_bi_an.png"));
    close->setBackgroundSpriteForState(
        gx::extension::GxScale9Sprite::create("xin_zhan_dou_guan_bi_an_down.png"),
        gx::extension::GxControlStateHighlighted);
    close->setPreferredSize(gx::GxSize(70.0f, 69.0f));
    close->setZoomOnTouchDown(false);
    close->setTouchPriority(m_childPriority);
    close->setPosition(gx::GxPoint(830.0f - size.width / 2.0f, size.height / 2.0f - 20.5f));
    close->addTargetWithActionForControlEvents(this, gxSelector(&CLayerGameEvents::onClose),
                                               gx::extension::GxControlEventTouchUpInside);
    m_panel->addChild(close);

    m_eventList = GameEventTableView::create(nullptr, m_childPriority);
    m_eventList->setPosition(gx::GxPoint(-376.0f, -(GameEventTableView::kHeight / 2.0f + 5.0f)));
    m_panel->addChild(m_eventList);

    m_taskTable = gx::extension::GxTableView::create(this, kTaskTableSize);
    m_taskTable->setDirection(gx::extension::kGxScrollViewDirectionVertical);
    m_taskTable->setVerticalFillOrder(gx::extension::kGxTableViewFillTopDown);
    m_taskTable->setDelegate(this);
    m_taskTable->setTag(kTableTag);
    m_taskTable->setTouchPriority(m_childPriority);
    m_taskTable->setPosition(gx::GxPoint(-200.0f, -234.51f));
    m_panel->addChild(m_taskTable);
    // No event is chosen yet, so this first load gives an empty table.
    m_taskTable->reloadData();

    m_dateNode = gx::GxNode::create();
    m_dateNode->setPosition(gx::GxPoint(80.0f, 178.0f));
    m_panel->addChild(m_dateNode, 10);
    m_descriptionNode = gx::GxNode::create();
    m_descriptionNode->setPosition(gx::GxPoint(80.0f, 148.0f));
    m_panel->addChild(m_descriptionNode, 10);
}

// The observers are added here so that they are in place when onEnterTransitionDidFinish posts the
// first selection. The panel waits at a fifth of its size for the opening animation.
void CLayerGameEvents::onEnter() {
    GxLayer::onEnter();
    m_panel->setScale(0.2f);
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
    m_registered = true;
    notifications()->addObserver(this, gxSelector(&CLayerGameEvents::onEventSelected),
                                 GameEventCell::kSelected, nullptr);
    notifications()->addObserver(this, gxSelector(&CLayerGameEvents::onResetEvent), GameEventTaskCell::kReset,
                                 nullptr);
}

// Chooses the first event by the same notification onEventSelected listens for, so opening and
// choosing share one path. An empty list or a first id of -1 chooses nothing and leaves tasks and
// texts empty. The panel then swings from 0.2 over 1.1 and 0.95 to 1 in 0.24 seconds.
void CLayerGameEvents::onEnterTransitionDidFinish() {
    GxLayer::onEnterTransitionDidFinish();
    const std::vector<int>& events = m_eventList->getEventIds();
    if (!events.empty() && events.front() != -1) {
        notifications()->postNotification(GameEventCell::kSelected, gx::GxInteger::create(events.front()));
    }
    m_panel->runAction(gx::makeSequence(gx::GxScaleTo::create(0.12f, 1.1f),
                                        gx::GxScaleTo::create(0.08f, 0.95f),
                                        gx::GxScaleTo::create(0.04f, 1.0f)));
}

void CLayerGameEvents::onExit() {
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    notifications()->removeAllObservers(this);
    GxLayer::onExit();
}

// Takes every touch the controls have left; as the layer is registered to swallow, none goes on to
// what lies below.
bool CLayerGameEvents::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerGameEvents::onEventSelected(gx::GxObject* eventId) {
    auto* id = dynamic_cast<gx::GxInteger*>(eventId);
    if (!id) {
        return;
    }
    // Set before the reload, because tableCellAtIndex reads it to decide whether a recycled row is
    // given its place in the list or -1.
    m_animateEntries = true;
    m_openTaskIds = GameEventsManager::getInstance()->getOpenTasksOfEvent(id->getValue());
    m_taskTable->reloadData();
    m_selectedEventId = id->getValue();
    showEventInfo();
    // Half a second later the flag goes off again, so rows recycled by later scrolling are
    // refreshed with -1.
    m_panel->runAction(
        gx::makeSequence(gx::GxDelayTime::create(kEntryTime),
                         gx::GxCallFunc::create(this, gxSelector(&CLayerGameEvents::endEntryAnimation))));
}

void CLayerGameEvents::endEntryAnimation() {
    m_animateEntries = false;
}

// Fields 1 to 3 of each time are used: 3, 5 and 8 give 3月5日08:00, and start and end are joined by
// two dashes. The resize to four fields keeps the reads in range when a time is shorter.
std::string CLayerGameEvents::formatDates(const std::string& start, const std::string& end) {
    std::string text;
    for (const std::string* time : {&start, &end}) {
        std::vector<std::string> fields = splitString(*time, "/");
        fields.resize(4);
        text += (text.empty() ? "" : "--") + intToString(stringToInt(fields[1])) + "月" +
                intToString(stringToInt(fields[2])) + "日" + hourText(fields[3]);
    }
    return text;
}

// Clears both holders first, so an event the config table doesn't know leaves no text of the one
// before.
void CLayerGameEvents::showEventInfo() {
    m_dateNode->removeAllChildren();
    m_descriptionNode->removeAllChildren();
    const EventConfigRecord* event = EventConfigTable::getInstance()->findEvent(m_selectedEventId);
    if (!event) {
        return;
    }
    gx::GxLabelTTF* dates = gx::GxLabelTTF::create(
        formatDates(
            EventConfigRecord::datedAt(event->getStartTime(), DB_User::getInstance()->getServerTime()),
            EventConfigRecord::datedAt(event->getEndTime(), DB_User::getInstance()->getServerTime()))
            .c_str(),
        "Arial-BoldMT", 26);
    dates->enableStroke(gx::gxColor3B{0, 0, 0}, 1.0f, true);
    m_dateNode->addChild(dates);
    gx::GxLabelTTF* description =
        gx::GxLabelTTF::create(withLineBreaks(event->getText()).c_str(), "Arial-BoldMT", 25);
    description->setHorizontalAlignment(gx::kGxTextAlignmentCenter);
    description->setDimensions(gx::GxSize(0.0f, 55.0f));
    description->setColor(kDescriptionColour);
    // Anchored by its top edge, so the box hangs from y 16 of a holder at 148. It spans 164 down
    // to 109 in the panel, clear of the task table, whose top is at -234.51 + 300 = 65.49.
    description->setAnchorPoint(gx::GxPoint(0.5f, 1.0f));
    description->setPositionY(16.0f);
    m_descriptionNode->addChild(description);
}

gx::GxSize CLayerGameEvents::cellSizeForTable(gx::extension::GxTableView*) {
    return gx::GxSize(GameEventTaskCell::kWidth, kTaskRowHeight);
}

// Reuses a recycled cell when there is one with a row in it, otherwise builds a new one. An index
// past the ids gives null.
gx::extension::GxTableViewCell* CLayerGameEvents::tableCellAtIndex(gx::extension::GxTableView* table,
                                                                   unsigned int idx) {
    if (idx >= m_openTaskIds.size()) {
        return nullptr;
    }
    const int taskId = m_openTaskIds[idx];
    const int rowIndex = m_animateEntries ? static_cast<int>(idx) : -1;
    if (gx::extension::GxTableViewCell* recycled = table->dequeueCell()) {
        // A cell whose row couldn't be made has no child with this tag; it is passed over and a
        // new cell is built.
        if (auto* row = dynamic_cast<GameEventTaskCell*>(recycled->getChildByTag(kRowTag))) {
            row->refresh(taskId, rowIndex);
            row->setPosition(kRowPosition);
            return recycled;
        }
    }
    auto* cell = new gx::extension::GxTableViewCell();
    cell->autorelease();
    if (GameEventTaskCell* row =
            GameEventTaskCell::create(taskId, CommonUtils::priorityBefore(m_childPriority, 1))) {
        row->setTag(kRowTag);
        row->setPosition(kRowPosition);
        cell->addChild(row);
    }
    return cell;
}

unsigned int CLayerGameEvents::numberOfCellsInTableView(gx::extension::GxTableView*) {
    return static_cast<unsigned int>(m_openTaskIds.size());
}

// Reads the chosen event's tasks again and reloads the table in both cases. With no task left, the
// table is emptied before kRemove goes out, so whoever listens finds it already matching the ids.
void CLayerGameEvents::onResetEvent(gx::GxObject*) {
    m_openTaskIds = GameEventsManager::getInstance()->getOpenTasksOfEvent(m_selectedEventId);
    if (!m_openTaskIds.empty()) {
        m_taskTable->reloadData();
        return;
    }
    m_taskTable->reloadData();
    notifications()->postNotification(GameEventTableView::kRemove, gx::GxInteger::create(m_selectedEventId));
}

void CLayerGameEvents::closeWindow() {
    // Only this window: a tap that closed it already leaves the one below alone.
    CommonUtils::closeWindowIfTop(this);
}

// The window closes only when the panel has shrunk to half its size in 0.16 seconds; until then
// the layer stays registered and keeps taking touches.
void CLayerGameEvents::onClose(gx::GxObject*, unsigned int) {
    m_panel->runAction(
        gx::makeSequence(gx::GxScaleTo::create(0.16f, 0.5f),
                         gx::GxCallFunc::create(this, gxSelector(&CLayerGameEvents::closeWindow))));
}
