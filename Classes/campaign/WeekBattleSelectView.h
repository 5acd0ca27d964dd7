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

class WeekBattleSelectCell;

// The granary raid: the week battle of the day, its stages (the day's row of "t_dailybattlefield.xml")
// as a row of stage cards with a panel for the chosen one (its final enemy's troop type and nation, the
// first clear's rewards and the drops), a battle button that leads to the legion choice and a sweep
// button for a won stage, open to the VIP levels with the week battle sweep. Opened with a GxInteger
// holding the day's map id; the first stage is chosen each time it enters. Modal; main thread only.
class WeekBattleSelectView : public gx::GxLayer, public gx::extension::GxTableViewDataSource {
public:
    static constexpr int kCardTag = 435;
    static constexpr int kGuideGroup = 1950;
    static constexpr float kCellWidth = 233.0f;
    static constexpr float kCellHeight = 310.0f;
    static constexpr float kRowWidth = 788.0f;
    // Posted by a card when it is chosen, with its list index in a GxInteger.
    static constexpr const char* kStageChosen = "BattleSelectPost453";
    static constexpr const char* kBanner = "打劫粮库，搜刮大量武器，每天种类不同!";
    static constexpr const char* kLockedText = "关卡尚未解锁";
    static constexpr const char* kNoStaminaText = "体力不足";
    // The recharge prompt's head before the lowest VIP level with the week battle sweep.
    static constexpr const char* kSweepVip = "军械库扫荡需要VIP";

    // The window factory; null unless args is a GxInteger.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool init(gx::GxObject* args, int touchPriority);

    // Starts the tutorial's group on the first visits, listens for chosen cards, takes every touch, lays
    // out the row and chooses the first stage.
    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;

    gx::GxSize cellSizeForTable(gx::extension::GxTableView* table) override;
    gx::extension::GxTableViewCell* tableCellAtIndex(gx::extension::GxTableView* table,
                                                     unsigned int idx) override;
    unsigned int numberOfCellsInTableView(gx::extension::GxTableView* table) override;

    virtual bool isSweeping() const { return m_sweeping; }
    virtual void setSweeping(bool sweeping) { m_sweeping = sweeping; }
    virtual int getMapId() const { return m_mapId; }
    virtual int getSelectedIndex() const { return m_selectedIndex; }
    virtual int getTouchPriority() const { return m_touchPriority; }

    // The stage at the list index of the day with the map id; -1 for a day the table lacks or an index
    // outside its list. A day's list of "0" (the table's reading of an empty one) holds no stage.
    static int stageIdAt(int mapId, int index);
    // The number of stages of the day.
    static int stageCount(int mapId);

    // A card was chosen (a GxInteger with its list index; anything else is ignored): the highlight moves
    // to it and the panel shows its stage.
    void onStageChosen(gx::GxObject* index);
    // The panel of the stage at the list index; nothing for the index shown already. An index without a
    // stage chooses nothing.
    void showStage(int index);
    // The battle button: the chosen stage's legion choice, when it is open and the stamina pays for it.
    void startBattle();
    // The sweep button: the chosen stage's sweep for a VIP level that has it, else the recharge prompt.
    void sweep();
    // The back button.
    void goBack();

    gx::extension::GxTableView* getTable() const { return m_table; }
    gx::GxNode* getTroopHolder() const { return m_panel->getTroopHolder(); }
    gx::GxNode* getNationHolder() const { return m_panel->getNationHolder(); }
    gx::GxNode* getFirstClearHolder() const { return m_panel->getFirstClearHolder(); }
    gx::GxNode* getDropHolder() const { return m_panel->getDropHolder(); }
    CommonUtils::ButtonNode* getSweepButton() const { return m_panel->getSweepButton(); }
    CommonUtils::ButtonNode* getBattleButton() const { return m_battleButton; }
    CommonUtils::ButtonNode* getBackButton() const { return m_backButton; }
    // The card of the list index while its cell is shown, else null.
    WeekBattleSelectCell* cardAt(int index) const;

private:
    WeekBattleSelectView() = default;

    int m_mapId = 0;
    int m_touchPriority = 0;
    int m_selectedIndex = -1;
    bool m_sweeping = false;
    gx::extension::GxTableView* m_table = nullptr;
    StagePanel* m_panel = nullptr;
    CommonUtils::ButtonNode* m_battleButton = nullptr;
    CommonUtils::ButtonNode* m_backButton = nullptr;
};
