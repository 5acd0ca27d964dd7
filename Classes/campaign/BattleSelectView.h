#pragma once

#include "Classes/campaign/StagePanel.h"
#include "Classes/ui/ButtonNode.h"
#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxTableViewDataSource.h"

namespace gx {
class GxNode;
class GxObject;
}  // namespace gx

namespace gx::extension {
class GxTableView;
class GxTableViewCell;
}  // namespace gx::extension

class BattleSelectTabLabel;
class BattleSelectCell;

// The stages of one campaign chapter, its normal or its elite ones, as a row of stage cards, with a panel
// for the chosen stage (its final enemy's troop type and nation, the first clear's rewards and the drops)
// and the battle and sweep buttons. Opened with [chapter id, mode (0 normal, 1 elite), list index to
// select, entry kind (0 chapter map, 1 item-source list, 4 main task)] as GxIntegers. Across the trip to
// a battle it keeps its mode, index and entry kind under kSavedStateKey, and when it comes back after a
// battle that opened a stage of the shown list, it holds touches until the new card has been unveiled.
// Main thread only.
class BattleSelectView : public gx::GxLayer, public gx::extension::GxTableViewDataSource {
public:
    static constexpr int kSavedStateKey = 5;
    static constexpr int kCardTag = 435;
    static constexpr float kCellWidth = 233.0f;
    static constexpr float kCellHeight = 310.0f;
    static constexpr float kRowWidth = 840.0f;
    static constexpr float kBattleBlockSeconds = 0.8f;
    static constexpr float kNewStagePanelDelay = 1.5f;
    // The tutorial group whose start blocks the battle button for a moment.
    static constexpr int kBattleGuideGroup = 1700;
    static constexpr const char* kStageClosed = "关卡未开启";
    // The recharge prompt of a VIP level without the sweep of the shown list: the head, the lowest level
    // with it, the tail.
    static constexpr const char* kNormalSweepVip = "普通战役扫荡需要VIP";
    static constexpr const char* kEliteSweepVip = "精英战役扫荡需要VIP";
    static constexpr const char* kSweepVipTail = StagePanel::kSweepVipTail;

    // The window factory; null unless args is a GxArray.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool init(gx::GxObject* args, int touchPriority);
    // Lets a new-stage touch lock go if it is still held.
    ~BattleSelectView() override;

    void onEnter() override;
    // Restores the state saved before a battle, or starts from the arguments.
    void onEnterTransitionDidFinish() override;
    // Saves the state unless the window closed itself for a new chapter.
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;

    gx::GxSize cellSizeForTable(gx::extension::GxTableView* table) override;
    gx::extension::GxTableViewCell* tableCellAtIndex(gx::extension::GxTableView* table,
                                                     unsigned int idx) override;
    unsigned int numberOfCellsInTableView(gx::extension::GxTableView* table) override;

    virtual bool isSweeping() const { return m_sweeping; }
    virtual void setSweeping(bool sweeping) { m_sweeping = sweeping; }
    virtual int getChapterId() const { return m_chapterId; }
    virtual int getMode() const { return m_mode; }
    virtual int getSelectedIndex() const { return m_selectedIndex; }
    virtual int getTouchPriority() const { return m_touchPriority; }

    // The row's x offset that shows list index as the third card from the left without scrolling past
    // the row's end, for count cards; 0 for a row narrower than the view.
    static float scrollOffsetFor(int index, int count);
    // The sweep window of the chosen stage when the VIP level allows sweeping the shown list, else the
    // recharge prompt naming the lowest level that does; nothing while none is chosen.
    void sweep();
    // The tab label's callback: a GxInteger with the mode.
    void onTabChanged(gx::GxObject* mode);
    // The last stage of the leading run of open stages of the shown list; -1 when its first is closed.
    int lastOpenStageIndex() const;
    // Scrolls the stage at list index into view (the third card from the left where the row allows),
    // marks its card and shows its panel.
    void selectStage(int index);
    // The panel of the stage at the list index in a GxInteger; nothing for another object or the index
    // shown already.
    void showStagePanel(gx::GxObject* index);
    // The battle button's action.
    void startBattle();
    // The back button's action.
    void goBack();

    int getIndexToSelect() const { return m_indexToSelect; }
    int getEntryKind() const { return m_entryKind; }
    bool isBattleBlocked() const { return m_battleBlocked; }
    bool isNewStagePending() const { return m_newStagePending; }
    // Whether the window holds its new-stage touch lock now.
    bool holdsNewStageLock() const { return m_newStageLock; }
    gx::extension::GxTableView* getTable() const { return m_table; }
    BattleSelectTabLabel* getTabLabel() const { return m_tabLabel; }
    gx::GxNode* getTroopHolder() const { return m_panel->getTroopHolder(); }
    gx::GxNode* getNationHolder() const { return m_panel->getNationHolder(); }
    gx::GxNode* getFirstClearHolder() const { return m_panel->getFirstClearHolder(); }
    gx::GxNode* getDropHolder() const { return m_panel->getDropHolder(); }
    CommonUtils::ButtonNode* getSweepButton() const { return m_panel->getSweepButton(); }
    CommonUtils::ButtonNode* getBattleButton() const { return m_battleButton; }
    CommonUtils::ButtonNode* getBackButton() const { return m_backButton; }
    // The card of list index when its cell is shown, else null.
    BattleSelectCell* cardAt(int index) const;

private:
    BattleSelectView() = default;

    void buildPanel();
    void unblockBattle();
    void showDelayedPanel(gx::GxObject* index);
    // The stage id at list index of the shown list, or -1.
    int stageAt(int index) const;
    // Lets the new-stage touch lock go, once.
    void releaseNewStageLock();
    // A card was chosen: after the new card's unveiling, the touches come back.
    void onCardChosen(gx::GxObject* index);
    // Gives the touches back when no card shown is being unveiled.
    void checkNewStageShown();
    void clearPanel();

    int m_chapterId = 0;
    int m_mode = 2;
    // The mode of the arguments, shown first when no state was saved.
    int m_givenMode = 0;
    int m_indexToSelect = 0;
    int m_entryKind = 0;
    int m_selectedIndex = -1;
    int m_touchPriority = 0;
    bool m_sweeping = false;
    bool m_keepNoState = false;
    bool m_battleBlocked = false;
    bool m_newStagePending = false;
    bool m_newStageLock = false;
    gx::extension::GxTableView* m_table = nullptr;
    BattleSelectTabLabel* m_tabLabel = nullptr;
    StagePanel* m_panel = nullptr;
    CommonUtils::ButtonNode* m_battleButton = nullptr;
    CommonUtils::ButtonNode* m_backButton = nullptr;
};
