#pragma once

#include <string>
#include <vector>

#include "Classes/ui/TableTouchLayer.h"
#include "extensions/scrollview/GxTableViewDataSource.h"
#include "extensions/scrollview/GxTableViewDelegate.h"

namespace gx::extension {
class GxControlButton;
class GxTableView;
}  // namespace gx::extension

// The stages that drop an item, one row each, the last of the item's "getFromBattle" entries ("chapter
// id#stage id", joined by ",") on top: the chapter's name, the stage's name, greyed while the stage is
// locked. The popup above it claims every touch, so the list scrolls by the touches it hands its table
// itself. A row's button chooses its stage: a locked one only says so; an open one replaces the top window
// (the popup) by its chapter's stages with it chosen, once the button's handler has returned. An entry
// that names no known chapter and stage is an empty row. Main thread only.
class CLayerGetItemBattleList : public TableTouchLayer,
                                public gx::extension::GxTableViewDelegate,
                                public gx::extension::GxTableViewDataSource {
public:
    static constexpr float kWidth = 276.0f;
    static constexpr float kHeight = 214.0f;
    static constexpr float kRowHeight = 60.0f;
    static constexpr int kRowButtonPriority = -2147483645;
    static constexpr const char* kLockedText = "关卡尚未解锁";

    static CLayerGetItemBattleList* create(int touchPriority, int itemId);
    bool init(int touchPriority, int itemId);

    void onEnter() override;
    void onExit() override;

    void scrollViewDidScroll(gx::extension::GxScrollView* view) override {}
    void scrollViewDidZoom(gx::extension::GxScrollView* view) override {}
    void tableCellTouched(gx::extension::GxTableView* table, gx::extension::GxTableViewCell* cell) override {}
    gx::GxSize cellSizeForTable(gx::extension::GxTableView* table) override;
    gx::extension::GxTableViewCell* tableCellAtIndex(gx::extension::GxTableView* table,
                                                     unsigned int idx) override;
    unsigned int numberOfCellsInTableView(gx::extension::GxTableView* table) override;

    // A row button's action: the stage of the entry of the button's tag.
    void chooseRow(gx::GxObject* sender, unsigned int event);
    // What choosing entry row does (the handler of its button).
    void choose(unsigned int row);

    const std::vector<std::string>& getEntries() const { return m_entries; }
    gx::extension::GxTableView* getTableView() const { return m_tableView; }
    int getTouchPriority() const { return m_touchPriority; }

private:
    CLayerGetItemBattleList() = default;

    int m_touchPriority = 0;
    int m_itemId = 0;
    std::vector<std::string> m_entries;
    gx::extension::GxTableView* m_tableView = nullptr;
};
