#pragma once

#include <array>
#include <string>
#include <vector>

#include "Classes/ui/ButtonNode.h"
#include "engine/base/GxTypes.h"
#include "engine/nodes/GxLayer.h"
#include "extensions/scrollview/GxTableViewDataSource.h"

namespace gx {
class GxLabelTTF;
class GxNode;
class GxObject;
}  // namespace gx

namespace gx::extension {
class GxTableView;
class GxTableViewCell;
}  // namespace gx::extension

class BattleStageRecord;

// The window between choosing a stage and its battle: the player's three legions with their generals and
// power, the one to fight marked, a random tip, and the start button, which checks the stamina or the day's
// weekly-event battles, stores the legion on the server, has the battle created and closes once it exists
// (the battle page then takes over). Opened with the stage's battle ID as a single GxInteger. Every request
// of the start goes under the loading overlay, whose touch lock keeps a second press from sending until
// the answer. Main thread only.
class BattleLegionSelectView : public gx::GxLayer, public gx::extension::GxTableViewDataSource {
public:
    static constexpr int kLegions = 3;
    static constexpr unsigned int kCellsPerLegion = 5;
    static constexpr float kCellSide = 95.0f;
    static constexpr int kIconTag = 435;
    static constexpr const char* kTipsTable = "t_ingametext.xml";
    static constexpr gx::gxColor3B kChosenColour{235, 195, 23};
    static constexpr gx::gxColor3B kOtherColour{255, 255, 255};

    // The window factory: args must be a GxInteger (the stage's battle ID); anything else makes none.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool init(gx::GxObject* args, int touchPriority);

    // Hears the legion stored on the server while on stage, and takes every touch at its priority.
    void onEnter() override;
    void onExit() override;
    bool touchBegan(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchMoved(gx::GxTouch* touch, gx::GxEvent* event) override;
    void touchEnded(gx::GxTouch* touch, gx::GxEvent* event) override;

    gx::GxSize cellSizeForTable(gx::extension::GxTableView* table) override;
    // A recycled cell showing the same general in the same place is answered as it is.
    gx::extension::GxTableViewCell* tableCellAtIndex(gx::extension::GxTableView* table,
                                                     unsigned int idx) override;
    unsigned int numberOfCellsInTableView(gx::extension::GxTableView* table) override;

    // Marks legion 0 to 2 as the one to fight; refused while a tip is being drawn.
    void selectLegion(int legion);
    // Shows another random tip in a bubble below the character; refused while a legion is being marked.
    // A table without tips leaves the bubble out.
    void changeTips();
    // The start button's action.
    void startBattle();
    // The server stored the legion: it becomes the current formation and the battle is asked for.
    void onChangeBattleArray(gx::GxObject* reply);
    // The battle exists: its stamina is paid (never below 0), a weekly-event battle counts, and the window
    // closes.
    void onBattleCreated(gx::GxObject* unused);

    int getStageId() const { return m_stageId; }
    int getChosenLegion() const { return m_chosenLegion; }
    const std::string& getTip() const { return m_tip; }
    gx::GxNode* getTipHolder() const { return m_tipHolder; }
    // The tip bubble's touch area; null while no tip shows.
    CommonUtils::ButtonNode* getTipButton() const { return m_tipButton; }
    CommonUtils::ButtonNode* getCharacterButton() const { return m_characterButton; }
    CommonUtils::ButtonNode* getStartButton() const { return m_startButton; }
    CommonUtils::ButtonNode* getBackButton() const { return m_backButton; }
    // Legion 0 to 2's tab node (children: the tab button, the marker, the name label) and table; null
    // outside.
    gx::GxNode* getLegionTab(int legion) const;
    gx::extension::GxTableView* getLegionTable(int legion) const;
    CommonUtils::ButtonNode* getTabButton(int legion) const;

private:
    struct Tab {
        gx::GxNode* node = nullptr;
        CommonUtils::ButtonNode* button = nullptr;
        gx::GxNode* normal = nullptr;
        gx::GxNode* pressed = nullptr;
        gx::GxNode* marker = nullptr;
        gx::GxLabelTTF* label = nullptr;
    };

    void buildFrame();
    void buildCharacter();
    void buildLegionRow(int legion);
    void showTab(int legion, bool chosen);
    // The general ids of legion (0 when the table is not this window's or idx lies past the legion).
    int generalAt(gx::extension::GxTableView* table, unsigned int idx) const;
    gx::GxNode* makeIcon(int general, unsigned int idx) const;
    void sendLegion();
    const BattleStageRecord* stage() const;

    int m_stageId = -1;
    int m_childPriority = 0;
    int m_chosenLegion = -1;
    bool m_busy = false;
    std::string m_tip;
    gx::GxNode* m_tipHolder = nullptr;
    CommonUtils::ButtonNode* m_tipButton = nullptr;
    CommonUtils::ButtonNode* m_characterButton = nullptr;
    CommonUtils::ButtonNode* m_startButton = nullptr;
    CommonUtils::ButtonNode* m_backButton = nullptr;
    std::array<std::vector<int>, kLegions> m_legionGenerals;
    std::vector<gx::extension::GxTableView*> m_legionTables;
    std::array<Tab, kLegions> m_tabs;
};
