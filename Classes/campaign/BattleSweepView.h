#pragma once

#include <string>
#include <vector>

#include "Classes/campaign/BattleSweepCell.h"
#include "Classes/ui/ButtonNode.h"
#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxTableViewDataSource.h"

namespace gx {
class GxObject;
}  // namespace gx

namespace gx::extension {
class GxTableView;
}  // namespace gx::extension

// The sweep of a cleared stage: "扫荡1次" or "扫荡10次" has the server settle the stage that many times
// ("User/MopUp"); the rewards are credited, the account takes the reply's summary, and the battles' rows
// come into the list one after the other under a touch lock, ended by a closing row; when the sweep raised
// the account level the level-up window follows. Battles past the count asked for are left out (logged):
// neither shown nor credited. One sweep at a time: until the answer comes, success or failure, a press sends
// nothing. Leaving gives back any lock the reveal held. Opened with a GxInteger holding the stage id, from
// the stage window or the week battle window. Main thread only.
class BattleSweepView : public gx::GxLayer, public gx::extension::GxTableViewDataSource {
public:
    static constexpr const char* kReplyNotification = "WEBDATA_MopUp_SUCCESS";
    static constexpr const char* kPropertyChanged = "SYSTEM_PROPERTY_CHANGE";
    static constexpr float kCellWidth = 480.0f;
    static constexpr float kCellHeight = 200.0f;
    static constexpr float kListHeight = 380.0f;
    static constexpr int kCellTag = 435;
    // From the closing row to the touches' return, and the level-up window's extra hold.
    static constexpr float kClosingDelay = 0.3f;
    static constexpr float kLevelUpHold = 1.3f;

    // The window factory; null unless args is a GxInteger.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool init(gx::GxObject* args, int touchPriority);

    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;

    gx::GxSize cellSizeForTable(gx::extension::GxTableView* table) override;
    gx::extension::GxTableViewCell* tableCellAtIndex(gx::extension::GxTableView* table,
                                                     unsigned int idx) override;
    unsigned int numberOfCellsInTableView(gx::extension::GxTableView* table) override;

    // Asks the server for times sweeps (1 or 10) unless one is under way or the window is closing; with the
    // stamina short of them the stamina purchase is offered instead.
    void sweep(int times);
    // The observer of kReplyNotification: the whole reply in a GxString. Read only while a sweep waits.
    void onReply(gx::GxObject* reply);
    // The close button's action.
    void close();
    // Seconds before the row after a battle of itemCount item ids is shown: the time its row takes to
    // show what its strip holds.
    static float revealDelayFor(size_t itemCount);

    int getStageId() const { return m_stageId; }
    int getCount() const { return m_count; }
    int getRevealed() const { return m_revealed; }
    bool isLevelUp() const { return m_levelUp; }
    bool isWaiting() const { return m_waiting; }
    bool holdsRevealLock() const { return m_revealLock; }
    const std::vector<SweepBattle>& getBattles() const { return m_battles; }
    gx::extension::GxTableView* getList() const { return m_list; }
    gx::GxNode* getDecoration() const { return m_decoration; }
    CommonUtils::ButtonNode* getSweepButton(int times) const {
        return times == 10 ? m_tenButton : m_oneButton;
    }
    CommonUtils::ButtonNode* getCloseButton() const { return m_closeButton; }

private:
    BattleSweepView() = default;

    CommonUtils::ButtonNode* addSweepButton(int times, const char* title, float x);
    void addDecoration();
    void closeNow();
    void onSweepFailed();
    // Reads one battle's piece ("…|5#code#amount#value|…"), crediting its rewards.
    SweepBattle readBattle(const std::string& piece, int number) const;
    // The four numbers of the summary (level, experience, stamina, money) to the account; a piece of
    // fewer numbers changes nothing. Answers whether the level rose.
    bool applySummary(const std::string& piece, int levelBefore) const;
    void replaceList();
    void revealNext();
    void slideUp();
    void showLevelUp();
    void releaseRevealLock();

    int m_stageId = 0;
    int m_touchPriority = 0;
    int m_count = 0;
    std::vector<SweepBattle> m_battles;
    int m_revealed = 0;
    bool m_levelUp = false;
    bool m_waiting = false;
    bool m_revealLock = false;
    bool m_closing = false;
    gx::GxNode* m_container = nullptr;
    gx::extension::GxTableView* m_list = nullptr;
    gx::GxNode* m_decoration = nullptr;
    CommonUtils::ButtonNode* m_oneButton = nullptr;
    CommonUtils::ButtonNode* m_tenButton = nullptr;
    CommonUtils::ButtonNode* m_closeButton = nullptr;
};
