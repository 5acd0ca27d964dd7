#pragma once

#include "Classes/ui/ButtonNode.h"
#include "Classes/ui/TableTouchLayer.h"
#include "extensions/scrollview/GxTableViewDataSource.h"

namespace gx {
class GxObject;
}  // namespace gx

namespace gx::extension {
class GxTableView;
}  // namespace gx::extension

class BattleMapSelectCell;

// The campaign's chapter map, its first window: a card per chapter of the chapter table in id order, in
// a row that scrolls sideways and starts with the player's current chapter third from the left. Open
// chapters show in colour with their title, closed ones grey on a dark card. Choosing an open chapter
// opens its normal stages over the map (hidden meanwhile). When the stage window closes itself for a
// chapter the last win opened, it hands the map [true, that chapter's id], and the chapter's card plays
// its unlocking under a touch lock. Opened without arguments. Main thread only.
class BattleMapSelectView : public TableTouchLayer, public gx::extension::GxTableViewDataSource {
public:
    static constexpr int kCardTag = 435;
    static constexpr float kCellWidth = 190.0f;
    static constexpr float kCellHeight = 470.0f;
    static constexpr float kListWidth = 840.0f;
    // Posted by a card when it is chosen, with its list index in a GxInteger.
    static constexpr const char* kChosen = "BattleMapSelectPost453";

    // The window factory; the arguments are not read.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
    bool init(gx::GxObject* args, int touchPriority);

    void onEnter() override;
    void onExit() override;
    // [GxBool true, GxInteger chapter id]: the chapter's card, when shown, plays its unlocking; any other
    // result changes nothing.
    void onResume(gx::GxObject* result) override;

    gx::GxSize cellSizeForTable(gx::extension::GxTableView* table) override;
    gx::extension::GxTableViewCell* tableCellAtIndex(gx::extension::GxTableView* table,
                                                     unsigned int idx) override;
    unsigned int numberOfCellsInTableView(gx::extension::GxTableView* table) override;
    virtual int getTouchPriority() const { return m_touchPriority; }

    // The row's x offset that shows the chapter at list place third from the left without scrolling past
    // the row's end, for count chapters; a row narrower than the list stays at 0, as does a place before
    // the third.
    static float scrollOffsetFor(int place, int count);
    // The list place of the chapter id in the table's id order, or -1.
    static int placeOf(int chapterId);
    // The chapter id at the list place, or -1.
    static int chapterAt(int place);

    // The observer of kChosen: opens the normal stages of the chapter at the list index in a GxInteger.
    void openChapter(gx::GxObject* index);
    // The back button's action.
    void goBack();

    gx::extension::GxTableView* getTable() const { return m_table; }
    CommonUtils::ButtonNode* getBackButton() const { return m_backButton; }
    CommonUtils::ButtonNode* getTouchGuard() const { return m_guard; }
    // The card at the list place when its cell is shown, else null.
    BattleMapSelectCell* cardAt(int place) const;

private:
    BattleMapSelectView() = default;

    int m_touchPriority = 0;
    gx::extension::GxTableView* m_table = nullptr;
    CommonUtils::ButtonNode* m_backButton = nullptr;
    CommonUtils::ButtonNode* m_guard = nullptr;
};
