#pragma once

#include "Classes/quests/TaskManager.h"
#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxTableViewDataSource.h"
#include "extensions/scrollview/GxTableViewDelegate.h"

namespace gx {
class GxLabelTTF;
class GxNode;
class GxSprite;
}  // namespace gx

namespace gx::extension {
class GxControlButton;
class GxTableView;
}  // namespace gx::extension

// The task window of the town's wheel, opened without arguments: the daily tasks or the continuous (main)
// tasks, one list at a time under two tabs, each row a task cell. The lists are taken afresh from the task
// manager, and shown from their first row, on a tab switch, on every task notice, at 12:00:00 and 18:00:00
// of the server's clock and when the window is the top one again; rows made within half a second of a
// switch slide in. A window of the current page: it takes every touch its controls (all at P - 1) leave,
// and asks for the pushes at once so fresh counts arrive while it is open. Main thread only.
class CLayerTask : public gx::GxLayer,
                   public gx::extension::GxTableViewDataSource,
                   public gx::extension::GxTableViewDelegate {
public:
    static constexpr int kDailyTab = 0;
    static constexpr int kContinuousTab = 1;
    static constexpr int kRowTag = 1000;
    static constexpr float kRowHeight = 127.0f;
    static constexpr float kEntranceTime = 0.5f;
    static constexpr const char* kDailyTitle = "每日任务";
    static constexpr const char* kContinuousTitle = "连续任务";
    static constexpr const char* kSelectedTabUp = "jun_tan_bian_huang_an_niu_up.png";
    static constexpr const char* kSelectedTabDown = "jun_tan_bian_huang_an_niu_down.png";
    static constexpr const char* kOtherTabUp = "jun_tan_bian_hui_an_niu_up.png";
    static constexpr const char* kOtherTabDown = "jun_tan_bian_hui_an_niu_down.png";

    // The window factory; args is not read.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool init(gx::GxObject* args, int touchPriority);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onResume(gx::GxObject* result) override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override {}
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override {}

    // A task notice (any quest id).
    virtual void onTaskInfoUpdate(gx::GxObject* questId);

    gx::GxSize cellSizeForTable(gx::extension::GxTableView* table) override;
    gx::extension::GxTableViewCell* tableCellAtIndex(gx::extension::GxTableView* table,
                                                     unsigned int idx) override;
    unsigned int numberOfCellsInTableView(gx::extension::GxTableView* table) override;
    void tableCellTouched(gx::extension::GxTableView* table, gx::extension::GxTableViewCell* cell) override {}
    void scrollViewDidScroll(gx::extension::GxScrollView* view) override {}
    void scrollViewDidZoom(gx::extension::GxScrollView* view) override {}

    void loadMainTasks();
    void loadDailyTasks();
    // Both lists afresh, and the table from its first row.
    void refreshLists();
    void onTabButton(gx::GxObject* sender, unsigned int controlEvent);
    void switchTab(int tab);
    void onClose(gx::GxObject* sender, unsigned int controlEvent);

    int getShownList() const { return m_shownList; }
    bool isEntranceShown() const { return m_entrance; }
    const TaskManager::TaskList& getMainTasks() const { return m_mainTasks; }
    const TaskManager::TaskList& getDailyTasks() const { return m_dailyTasks; }
    gx::extension::GxTableView* getTable() const { return m_table; }
    gx::GxNode* getPanel() const { return m_panel; }
    gx::GxLabelTTF* getTitle() const { return m_title; }
    gx::GxSprite* getTabMarker() const { return m_marker; }
    gx::extension::GxControlButton* getTab(int tab) const {
        return tab == kDailyTab ? m_dailyTab : m_mainTab;
    }
    gx::GxLabelTTF* getTabLabel(int tab) const { return tab == kDailyTab ? m_dailyLabel : m_mainLabel; }
    gx::extension::GxControlButton* getCloseButton() const { return m_close; }
    int getTimerCount() const { return (m_noonTimer ? 1 : 0) + (m_eveningTimer ? 1 : 0); }

private:
    void initView();
    void addBanner();
    gx::extension::GxControlButton* addTab(int tab, const char* caption, float y);
    // The tabs' pictures, z orders and captions, the marker and the title of the tab shown.
    void showTabLooks(int tab);
    void endEntrance();
    void closeWindow();
    const TaskManager::TaskList& shownTasks() const;

    int m_touchPriority = 0;
    int m_childPriority = 0;
    int m_shownList = kDailyTab;
    bool m_entrance = false;
    bool m_registered = false;
    int m_noonTimer = 0;
    int m_eveningTimer = 0;
    TaskManager::TaskList m_mainTasks;
    TaskManager::TaskList m_dailyTasks;
    gx::GxNode* m_panel = nullptr;
    gx::GxNode* m_banner = nullptr;
    gx::GxLabelTTF* m_title = nullptr;
    gx::extension::GxTableView* m_table = nullptr;
    gx::extension::GxControlButton* m_dailyTab = nullptr;
    gx::extension::GxControlButton* m_mainTab = nullptr;
    gx::GxLabelTTF* m_dailyLabel = nullptr;
    gx::GxLabelTTF* m_mainLabel = nullptr;
    gx::GxSprite* m_marker = nullptr;
    gx::extension::GxControlButton* m_close = nullptr;
};
