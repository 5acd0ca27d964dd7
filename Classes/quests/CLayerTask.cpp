/*
 * Shows one of two task lists in a table beside two tabs; m_shownList decides which list the
 * table's data-source methods count and turn into rows. init loads both lists before initView,
 * whose reloadData already reads them. Later a tab press, a task notice, a clock timer or a resume
 * goes through refreshLists, which fetches both again and rebuilds the table. onEnter takes the
 * touch delegate, the observer and two timers, and onExit gives them back. Opening and closing
 * animate the scale of m_panel, and the window is removed only when the closing animation ends.
 */
#include "Classes/quests/CLayerTask.h"

#include "Classes/net/PushManager.h"
#include "Classes/quests/DailyTaskCell.h"
#include "Classes/quests/MainTaskCell.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/TimeManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/actions/GxDelayTime.h"
#include "engine/actions/GxScaleTo.h"
#include "engine/actions/GxSequence.h"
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

using gx::extension::GxControlButton;
using gx::extension::GxScale9Sprite;

const gx::GxPoint kPanelPosition(480.0f, 267.0f);
const gx::GxPoint kRowPosition(316.5f, 61.0f);
const gx::GxSize kTabSize(140.0f, 80.0f);
constexpr float kTabX = 394.0f;
constexpr float kMarkerX = 330.0f;
// The panel's background is at z 0, so the selected tab lies in front of it and the other behind.
// A tab centred at x 394 and 140 wide starts at 324 while the panel reaches to 344, so 20 points
// of the other tab are covered.
constexpr int kSelectedZ = 1;
constexpr int kOtherZ = -1;
// Finds a tab's caption among the button's children, in initView and again in showTabLooks.
constexpr int kTabLabelTag = 10;
const gx::gxColor3B kSelectedFill{255, 204, 17};
const gx::gxColor3B kOtherFill{241, 213, 186};
const gx::GxSize kCaptionShadow(1.0f, -1.0f);

gx::GxNotificationCenter* notifications() {
    return gx::GxNotificationCenter::sharedNotificationCenter();
}

// The picture stretched to size, keeping what lies outside the inner rectangle that insets gives for the
// picture's own size.
GxScale9Sprite* sliced(const char* name, const gx::GxSize& size, gx::GxRect (*insets)(const gx::GxSize&)) {
    GxScale9Sprite* sprite = GxScale9Sprite::create(name);
    sprite->setCapInsets(insets(sprite->getOriginalSize()));
    sprite->setPreferredSize(size);
    return sprite;
}

// The square in the middle of the picture: a picture of 40 by 30 with side 5 gives origin (17.5,
// 12.5). Only this middle part stretches in both directions, so corners and edges keep their
// shape.
gx::GxRect centreSquare(const gx::GxSize& picture, float side) {
    return gx::GxRect((picture.width - side) / 2.0f, (picture.height - side) / 2.0f, side, side);
}

gx::GxRect fivePointCentre(const gx::GxSize& picture) {
    return centreSquare(picture, 5.0f);
}

gx::GxRect onePointCentre(const gx::GxSize& picture) {
    return centreSquare(picture, 1.0f);
}

// Keeps 150 points at the left and right and 10 at the top and bottom. The picture must be wider
// than 300 and taller than 20, or the inner rectangle has no area. At the banner's width of 697,
// the middle is stretched to 397.
gx::GxRect bannerInsets(const gx::GxSize& picture) {
    return gx::GxRect(150.0f, 10.0f, picture.width - 300.0f, picture.height - 20.0f);
}

gx::gxFontDefinition tabFont(bool selected) {
    return TaskCell::shadowedFont(30, selected ? kSelectedFill : kOtherFill, kCaptionShadow);
}

}  // namespace

gx::GxLayer* CLayerTask::create(gx::GxObject* args, int touchPriority) {
    auto* window = new CLayerTask();
    return gx::gxAutoreleaseIfInit(window, window->init(args, touchPriority));
}

bool CLayerTask::init(gx::GxObject*, int touchPriority) {
    if (!GxLayer::init()) {
        return false;
    }
    PushManager::getInstance()->poll();
    m_touchPriority = touchPriority;
    m_childPriority = CommonUtils::priorityBefore(touchPriority, 1);
    loadMainTasks();
    loadDailyTasks();
    initView();
    return true;
}

void CLayerTask::loadMainTasks() {
    m_mainTasks = TaskManager::getInstance()->getMainTaskList();
}

void CLayerTask::loadDailyTasks() {
    m_dailyTasks = TaskManager::getInstance()->getDailyTaskList();
}

void CLayerTask::initView() {
    addChild(gx::GxLayerColor::create(gx::gxColor4B{0, 0, 0, 178}, DESIGN_SIZE.width, DESIGN_SIZE.height));
    // Everything but the dark layer hangs from this node, whose origin is the middle of the
    // window. Positions below are therefore offsets from the centre, and scaling this one node
    // scales the whole window.
    m_panel = gx::GxNode::create();
    m_panel->setPosition(kPanelPosition);
    addChild(m_panel);
    m_panel->addChild(sliced("qian_dao_bei_jing.png", gx::GxSize(688.0f, 466.0f), &fivePointCentre));
    addBanner();

    m_close = GxControlButton::create(GxScale9Sprite::create("xin_zhan_dou_guan_bi_an.png"));
    m_close->setBackgroundSpriteForState(GxScale9Sprite::create("xin_zhan_dou_guan_bi_an_down.png"),
                                         gx::extension::GxControlStateHighlighted);
    m_close->setPreferredSize(gx::GxSize(70.0f, 69.0f));
    m_close->setZoomOnTouchDown(false);
    m_close->setTouchPriority(m_childPriority);
    m_close->setPosition(gx::GxPoint(351.0f, 215.5f));
    m_close->addTargetWithActionForControlEvents(this, gxSelector(&CLayerTask::onClose),
                                                 gx::extension::GxControlEventTouchUpInside);
    m_panel->addChild(m_close);

    m_table = gx::extension::GxTableView::create(this, gx::GxSize(637.0f, 409.99f));
    m_table->setDirection(gx::extension::kGxScrollViewDirectionVertical);
    m_table->setVerticalFillOrder(gx::extension::kGxTableViewFillTopDown);
    m_table->setDelegate(this);
    m_table->setTouchPriority(m_childPriority);
    // The vertical offset is half the table's height, 409.99 / 2 = 204.995, which centres the
    // table on the panel.
    m_table->setPosition(gx::GxPoint(-316.5f, -204.995f));
    m_panel->addChild(m_table, 100);

    m_dailyTab = addTab(kDailyTab, "每日", 131.0f);
    m_mainTab = addTab(kContinuousTab, "连续", 38.0f);
    // The unchecked casts rely on addTab having put a GxLabelTTF under this tag in each button.
    m_dailyLabel = static_cast<gx::GxLabelTTF*>(m_dailyTab->getChildByTag(kTabLabelTag));
    m_mainLabel = static_cast<gx::GxLabelTTF*>(m_mainTab->getChildByTag(kTabLabelTag));
    // The marker and the title must exist before showTabLooks runs, as it moves one and writes the
    // other without a null check.
    m_marker = gx::GxSprite::create("jun_tan_bian_huang_tu_biao.png");
    m_panel->addChild(m_marker, 100);
    // The window opens on the daily list, without the rows' entrance.
    showTabLooks(m_shownList);
    m_table->reloadData();
}

void CLayerTask::addBanner() {
    m_banner = gx::GxNode::create();
    m_banner->setPosition(gx::GxPoint(0.0f, 269.5f));
    m_panel->addChild(m_banner);
    m_banner->addChild(sliced("hao_you_lei_hong_chang.png", gx::GxSize(697.0f, 57.0f), &bannerInsets));
    gx::GxSprite* left = gx::GxSprite::create("hao_you_lei_hua_2.png");
    left->setPosition(gx::GxPoint(-150.0f, 0.0f));
    m_banner->addChild(left);
    gx::GxSprite* right = gx::GxSprite::create("hao_you_lei_hua_1.png");
    right->setPosition(gx::GxPoint(150.0f, 0.0f));
    m_banner->addChild(right);
    const gx::gxFontDefinition titleFont =
        TaskCell::shadowedFont(35, gx::gxColor3B{252, 208, 35}, kCaptionShadow);
    m_title = gx::GxLabelTTF::createWithFontDefinition(kDailyTitle, titleFont);
    m_banner->addChild(m_title, 10);
}

GxControlButton* CLayerTask::addTab(int tab, const char* caption, float y) {
    GxControlButton* button = GxControlButton::create(sliced(kOtherTabUp, kTabSize, &onePointCentre));
    button->setZoomOnTouchDown(false);
    button->setTouchPriority(m_childPriority);
    // The tag is the number of the list the tab stands for; onTabButton takes it over as
    // m_shownList, and showTabLooks compares it to find the selected tab.
    button->setTag(tab);
    button->setPosition(gx::GxPoint(kTabX, y));
    button->addTargetWithActionForControlEvents(this, gxSelector(&CLayerTask::onTabButton),
                                                gx::extension::GxControlEventTouchUpInside);
    const gx::gxFontDefinition font = tabFont(false);
    gx::GxLabelTTF* label = gx::GxLabelTTF::createWithFontDefinition(caption, font);
    // The middle of the 140 by 80 button.
    label->setPosition(gx::GxPoint(70.0f, 40.0f));
    label->setTag(kTabLabelTag);
    button->addChild(label, 10);
    // Each tab starts out with the unselected look and z order; showTabLooks then sets the right
    // one for both.
    m_panel->addChild(button, kOtherZ);
    return button;
}

void CLayerTask::onEnter() {
    GxLayer::onEnter();
    // Starts at a fifth of the size, from which onEnterTransitionDidFinish lets the panel grow.
    m_panel->setScale(0.2f);
    gx::GxDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
    m_registered = true;
    notifications()->addObserver(this, gxSelector(&CLayerTask::onTaskInfoUpdate), NOTICE_TASK_SINGLE_UPDATE,
                                 nullptr);
    TimeManager* clock = TimeManager::getInstance();
    // The callback holds a bare this, so both timers must be gone before the window is. Their ids
    // are kept for onExit to remove them by.
    const auto refresh = [this](TimeFormat) { refreshLists(); };
    m_eveningTimer = clock->addTimer(refresh, -1, -1, -1, 18, 0, 0, TimeManager::kMatch, false);
    m_noonTimer = clock->addTimer(refresh, -1, -1, -1, 12, 0, 0, TimeManager::kMatch, false);
}

void CLayerTask::onEnterTransitionDidFinish() {
    GxLayer::onEnterTransitionDidFinish();
    // Grows past full size to 1.1, falls back to 0.95 and settles at 1.0, in 0.24 seconds
    // altogether.
    m_panel->runAction(gx::makeSequence(gx::GxScaleTo::create(0.12f, 1.1f),
                                        gx::GxScaleTo::create(0.08f, 0.95f),
                                        gx::GxScaleTo::create(0.04f, 1.0f)));
}

void CLayerTask::onExit() {
    if (m_registered) {
        gx::GxDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    notifications()->removeAllObservers(this);
    // The clock may no longer exist when the window leaves, hence the null check.
    if (TimeManager* clock = TimeManager::getExistingInstance()) {
        clock->removeTimer(m_noonTimer);
        clock->removeTimer(m_eveningTimer);
    }
    // Zero means no timer, which is also how getTimerCount reads these ids.
    m_noonTimer = 0;
    m_eveningTimer = 0;
    GxLayer::onExit();
}

void CLayerTask::onResume(gx::GxObject*) {
    PushManager::getInstance()->poll();
    // Shows at once what TaskManager holds now; changes that come in after the poll reach the
    // window through the task notice.
    refreshLists();
}

bool CLayerTask::touchBegan(gx::GxTouch*, gx::GxEvent*) {
    return true;
}

void CLayerTask::onTaskInfoUpdate(gx::GxObject*) {
    refreshLists();
}

// Rows are made from raw pointers to the lists' tasks, so the table has to be rebuilt whenever the
// lists are replaced. Both lists are fetched, not only the one shown.
void CLayerTask::refreshLists() {
    loadMainTasks();
    loadDailyTasks();
    // Stops scheduled steps on the table, such as a scroll still running down, before the offset
    // is set; a leftover step could move it again.
    m_table->unscheduleAllSelectors();
    m_table->setContentOffset(gx::GxPointZero, false);
    m_table->setDirection(gx::extension::kGxScrollViewDirectionVertical);
    m_table->setVerticalFillOrder(gx::extension::kGxTableViewFillTopDown);
    m_table->reloadData();
}

void CLayerTask::onTabButton(gx::GxObject* sender, unsigned int) {
    auto* button = dynamic_cast<gx::GxNode*>(sender);
    // A press on the tab already shown changes nothing: the list is neither fetched nor scrolled,
    // and no entrance starts.
    if (!button || button->getTag() == m_shownList) {
        return;
    }
    // The order matters: refreshLists builds rows through shownTasks, which reads m_shownList, and
    // switchTab must have raised m_entrance by then for those rows to slide in.
    m_shownList = button->getTag();
    switchTab(m_shownList);
    refreshLists();
}

void CLayerTask::switchTab(int tab) {
    showTabLooks(tab);
    m_entrance = true;
    // Lowers the flag again after kEntranceTime, so that rows made later by scrolling appear in
    // place.
    runAction(gx::makeSequence(gx::GxDelayTime::create(kEntranceTime),
                               gx::GxCallFunc::create(this, gxSelector(&CLayerTask::endEntrance))));
}

void CLayerTask::showTabLooks(int tab) {
    for (GxControlButton* button : {m_dailyTab, m_mainTab}) {
        const bool selected = button->getTag() == tab;
        // Each state gets a newly made sprite on every call, for both tabs, so the one just
        // deselected loses its highlight in the same pass.
        button->setBackgroundSpriteForState(
            sliced(selected ? kSelectedTabUp : kOtherTabUp, kTabSize, &onePointCentre),
            gx::extension::GxControlStateNormal);
        button->setBackgroundSpriteForState(
            sliced(selected ? kSelectedTabDown : kOtherTabDown, kTabSize, &onePointCentre),
            gx::extension::GxControlStateHighlighted);
        // Given again after the pictures are replaced, so the button stays at 140 by 80 whatever
        // size they have themselves.
        button->setPreferredSize(kTabSize);
        m_panel->reorderChild(button, selected ? kSelectedZ : kOtherZ);
        const gx::gxFontDefinition font = tabFont(selected);
        static_cast<gx::GxLabelTTF*>(button->getChildByTag(kTabLabelTag))->setTextDefinition(&font);
        if (selected) {
            // Only the height follows the tab: 131 for the daily one, 38 for the continuous one.
            m_marker->setPosition(gx::GxPoint(kMarkerX, button->getPositionY()));
        }
    }
    m_title->setString(tab == kContinuousTab ? kContinuousTitle : kDailyTitle);
}

void CLayerTask::endEntrance() {
    m_entrance = false;
}

const TaskManager::TaskList& CLayerTask::shownTasks() const {
    // Any value other than kContinuousTab means the daily list. The row count and the rows both
    // come through here, so they cannot disagree about the list.
    return m_shownList == kContinuousTab ? m_mainTasks : m_dailyTasks;
}

gx::GxSize CLayerTask::cellSizeForTable(gx::extension::GxTableView*) {
    return gx::GxSize(TaskCell::kWidth, kRowHeight);
}

gx::extension::GxTableViewCell* CLayerTask::tableCellAtIndex(gx::extension::GxTableView* table,
                                                             unsigned int idx) {
    const TaskManager::TaskList& tasks = shownTasks();
    // An index past the end yields no cell instead of a read outside the list.
    if (idx >= tasks.size()) {
        return nullptr;
    }
    gx::extension::GxTableViewCell* cell = table->dequeueCell();
    if (cell) {
        // A reused cell still carries the row of its former task, which would show beneath the new
        // one.
        cell->removeAllChildrenWithCleanup(true);
    } else {
        cell = new gx::extension::GxTableViewCell();
        cell->autorelease();
    }
    BaseTaskInfo* task = tasks[idx].get();
    // The two classes need the casts to TaskCell because both branches of the conditional must
    // have a common type. The kind of row follows the same test as shownTasks, so each list gets
    // its own cell class.
    TaskCell* row = m_shownList == kContinuousTab
                        ? static_cast<TaskCell*>(MainTaskCell::create(task, m_childPriority))
                        : static_cast<TaskCell*>(DailyTaskCell::create(task, m_childPriority));
    // When no row could be made, the table still receives a valid, empty cell.
    if (row) {
        // During the entrance the row is given its index, such as 3 for the fourth row; otherwise
        // -1 tells it to appear without sliding in.
        row->setTask(task, m_entrance ? static_cast<int>(idx) : -1);
        row->setTag(kRowTag);
        row->setPosition(kRowPosition);
        cell->addChild(row);
    }
    return cell;
}

unsigned int CLayerTask::numberOfCellsInTableView(gx::extension::GxTableView*) {
    return static_cast<unsigned int>(shownTasks().size());
}

void CLayerTask::closeWindow() {
    // Only this window: a second tap of the close button leaves the window below alone.
    CommonUtils::closeWindowIfTop(this);
}

void CLayerTask::onClose(gx::GxObject*, unsigned int) {
    // The panel shrinks to half size in 0.16 seconds, and only then does closeWindow run. Until it
    // has, the window stays registered and goes on taking touches.
    m_panel->runAction(gx::makeSequence(gx::GxScaleTo::create(0.16f, 0.5f),
                                        gx::GxCallFunc::create(this, gxSelector(&CLayerTask::closeWindow))));
}
