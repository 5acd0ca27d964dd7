/*
 * Checks the popup that tells where an item can be won, from the item table through its list of
 * stages to the stage view that takes the popup's place. SetUp() puts an item table of the test's
 * own in front of the sample's, marks two stages as won and fills the bag, so that open, locked
 * and bad sources all occur. A test opens the popup by item id and presses a row's button or calls
 * the list directly. A locked stage answers with a toast; an open one replaces the popup at the
 * next refresh(). The stage view's saved state lives in the WindowManager and has to be removed
 * between openings.
 */
#include "Classes/campaign/CLayerGetItemBattleGuide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/PVEManager.h"
#include "Classes/campaign/BattleSelectView.h"
#include "Classes/campaign/CLayerGetItemBattleList.h"
#include "Classes/data/BagManager.h"
#include "Classes/shell/GameGuideManager.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/input/GxTouchHandler.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "tests/support/GxControlInput.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

// Items of our own over the sample's chapters and stages (chapter 1: normal 10101, 10102, 10105, ...,
// elite 20101, 20102; chapter 2: 10201). The player has won 10101 and 10102: 10105 and 20101 are open,
// 10106, 20102 and 10201 (after 10103) locked.
constexpr const char* kItems =
    "<i itemID=\"1\" itemName=\"粮草\" itemType=\"13\" image=\"item_5001\" getinfo=\"关卡掉落\" "
    "getFromBattle=\"1#10101,1#20101,2#10201\"/>"
    "<i itemID=\"2\" itemName=\"铜钱\" itemType=\"13\" image=\"item_10\" getinfo=\"商店购买\" "
    "getFromBattle=\"0\"/>"
    "<i itemID=\"3\" itemName=\"残卷\" itemType=\"13\" image=\"item_5002\" "
    "getFromBattle=\"10101,9#10101,1#99999,0#10101,2#10105\"/>"
    "<i itemID=\"4\" itemName=\"铁甲\" itemType=\"1\" image=\"item_200002\" getinfo=\"铁匠铺\" "
    "getFromBattle=\"1#10102\"/>"
    "<i itemID=\"5\" itemName=\"火计\" itemType=\"14\" image=\"item_600001\" getinfo=\"商店\" "
    "getFromBattle=\"1#10105\"/>"
    "<i itemID=\"6\" itemName=\"印绶\" itemType=\"3\" image=\"item_200002\" getinfo=\"活动\" "
    "getFromBattle=\"0\"/>";

// The stage name's two colours in a row: this one while the stage is locked, the next one once it
// is open.
constexpr gxColor3B kLockedColour{92, 76, 67};
constexpr gxColor3B kStageColour{229, 11, 17};

class CLayerGetItemBattleGuideTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        m_temp.write("writable/Update/t_iteminfo.xml", std::string("<items>") + kItems + "</items>");
        // The Update folder comes first, so the table written above is found before the sample's
        // own.
        GxFileUtils::sharedFileUtils()->setSearchPaths(
            {writable() + "Update/", "Data", "Uncompressed", "FNT"});
        // Drops the tables already loaded, so the next use reads them by the new search paths.
        // Done before the paths change, it could let the old item table back in.
        destroyAllConfigSingletons();
        PVEManager::getInstance()->init("10101,10102");
        // Gives the player 7 of item 1; the other items of the table show an owned count of 0.
        BagManager::getInstance()->init("1,7,0");
        // The switch outlasts a test, so TearDown() turns it on again.
        GameGuideManager::setEnabled(false);
    }
    void TearDown() override {
        // The stage view leaves its state under this key even after it is closed, and the next
        // test would find it.
        WindowManager::getInstance()->removeObject(BattleSelectView::kSavedStateKey);
        GameGuideManager::setEnabled(true);
        PopupFixture::TearDown();
    }

    static const WindowManager::WindowStack& stack() {
        return WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
    }
    template <class T>
    static T* top() {
        return stack().empty() ? nullptr : dynamic_cast<T*>(stack().back()->getLayer());
    }
    CLayerGetItemBattleGuide* open(int itemId) {
        WindowManager::getInstance()->pushWindow(&CLayerGetItemBattleGuide::create,
                                                 GxInteger::create(itemId));
        refresh();
        return top<CLayerGetItemBattleGuide>();
    }
    static extension::GxTableViewCell* row(CLayerGetItemBattleGuide* guide, unsigned int index) {
        return guide->getList()->getTableView()->cellAtIndex(index);
    }
    static std::vector<std::string> textsOf(GxNode* node) {
        std::vector<std::string> texts;
        for (GxLabelTTF* label : labelsUnder(node)) {
            // The row button's own title is empty.
            if (*label->getString()) {
                texts.push_back(label->getString());
            }
        }
        return texts;
    }
    // Counts the dividing lines among the cell's direct children. A row has one, and the top row a
    // second, as nothing above it could supply its upper line.
    static int rulesOf(GxNode* cell) {
        int rules = 0;
        for (GxSprite* sprite : childrenOf<GxSprite>(cell)) {
            rules += shows(sprite, "wu_jiang_xin_xiao_bei_2.png") ? 1 : 0;
        }
        return rules;
    }
    static extension::GxControlButton* buttonOf(GxNode* cell) {
        const std::vector<extension::GxControlButton*> buttons = childrenOf<extension::GxControlButton>(cell);
        return buttons.empty() ? nullptr : buttons.front();
    }
    static int priorityOf(GxTouchDelegate* delegate) {
        // Asks the dispatcher for the priority it really uses. 0 stands for a delegate that is not
        // registered, which none of the expected values equals.
        GxTouchHandler* handler = GxDirector::sharedDirector()->getTouchDispatcher()->findHandler(delegate);
        return handler ? handler->getPriority() : 0;
    }
};

TEST_F(CLayerGetItemBattleGuideTest, OnlyAnItemIdOpensThePopup) {
    EXPECT_EQ(CLayerGetItemBattleGuide::create(GxString::create("1"), -100000), nullptr);
    EXPECT_EQ(CLayerGetItemBattleGuide::create(nullptr, -100000), nullptr);
    CLayerGetItemBattleGuide* guide = open(1);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getItemId(), 1);
    // One sound for the popup that opened: the two refused calls before it made none.
    EXPECT_EQ(sounds(), std::vector<std::string>{"popup_window"});
}

// The last source on top; a locked stage's row in the dull colour; the first row ruled above and below.
TEST_F(CLayerGetItemBattleGuideTest, TheSourcesAreListedLastFirst) {
    CLayerGetItemBattleGuide* guide = open(1);
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(guide->getList(), nullptr);
    // The table's text "1#10101,1#20101,2#10201" is cut at the commas and turned round. The number
    // before "#" is the chapter, the one after it the stage.
    EXPECT_EQ(guide->getList()->getEntries(), (std::vector<std::string>{"2#10201", "1#20101", "1#10101"}));
    EXPECT_NE(labelShowing(guide->getPanel(), "7"), nullptr) << "the owned count";
    EXPECT_NE(labelShowing(guide->getPanel(), "粮草"), nullptr);
    struct Case {
        unsigned int row;
        std::vector<std::string> texts;
        bool locked;
        int rules;
    };
    // 10201 is locked because 10103 has not been won. The elite 20101 is open, and so is 10101,
    // which was won.
    for (const Case& c : {Case{0, {"讨伐董卓传", "·", "讨董·汜水关"}, true, 2},
                          Case{1, {"黄巾之乱传", "·", "精英·黄巾渠帅"}, false, 1},
                          Case{2, {"黄巾之乱传", "·", "黄巾之乱·其一"}, false, 1}}) {
        extension::GxTableViewCell* cell = row(guide, c.row);
        ASSERT_NE(cell, nullptr) << c.row;
        EXPECT_EQ(textsOf(cell), c.texts) << c.row;
        const gxColor3B colour = labelShowing(cell, c.texts[2])->getColor();
        const gxColor3B expected = c.locked ? kLockedColour : kStageColour;
        // Compared as integers, so a failure prints the three channels as numbers.
        EXPECT_EQ(std::vector<int>({colour.r, colour.g, colour.b}),
                  std::vector<int>({expected.r, expected.g, expected.b}))
            << c.row;
        EXPECT_EQ(rulesOf(cell), c.rules) << c.row;
        ASSERT_NE(buttonOf(cell), nullptr);
        EXPECT_EQ(buttonOf(cell)->getTag(), static_cast<int>(c.row));
    }
}

// An item that drops nowhere tells how else it is won; equipment reads its own texts; a strategy card
// always lists.
TEST_F(CLayerGetItemBattleGuideTest, EachKindOfItemReadsItsOwnSources) {
    struct Case {
        int item;
        bool list;
        std::vector<std::string> entries;
        const char* info;
    };
    // A source of "0" means that no stage drops the item, so items 2 and 6 show their own text and
    // no list. Items 4 and 5 have a text as well, but their stage makes a list.
    for (const Case& c : {Case{2, false, {}, "商店购买"}, Case{6, false, {}, "活动"},
                          Case{4, true, {"1#10102"}, nullptr}, Case{5, true, {"1#10105"}, nullptr}}) {
        CLayerGetItemBattleGuide* guide = open(c.item);
        ASSERT_NE(guide, nullptr) << c.item;
        EXPECT_EQ(guide->getList() != nullptr, c.list) << c.item;
        if (guide->getList()) {
            EXPECT_EQ(guide->getList()->getEntries(), c.entries) << c.item;
        }
        if (c.info) {
            EXPECT_NE(labelShowing(guide->getPanel(), c.info), nullptr) << c.item;
        }
        EXPECT_NE(labelShowing(guide->getPanel(), "0"), nullptr) << "none owned: " << c.item;
        guide->close();
        refresh();
    }
}

// An open stage replaces the popup by its chapter's list of its mode, the stage chosen; once the row's
// handler has returned.
TEST_F(CLayerGetItemBattleGuideTest, AnOpenStageOpensItsChapterWithItChosen) {
    struct Case {
        int item;
        unsigned int row;
        int chapter;
        int mode;
        int index;
    };
    // Item 1's rows 2 and 1 lead to 10101 in mode 0 and the elite 20101 in mode 1, both first in
    // their lists. 10102 is second, hence index 1. Item 3's top entry is "2#10105": its chapter 2
    // is opened although 10105 belongs to chapter 1, and the first stage is chosen.
    for (const Case& c :
         {Case{1, 2, 1, 0, 0}, Case{1, 1, 1, 1, 0}, Case{4, 0, 1, 0, 1}, Case{3, 0, 2, 0, 0}}) {
        CLayerGetItemBattleGuide* guide = open(c.item);
        ASSERT_NE(guide, nullptr);
        const size_t depth = stack().size();
        pressButton(buttonOf(row(guide, c.row)));
        // The popup must outlive the press, because replacing it at once would take away the
        // button whose handler is still running.
        EXPECT_EQ(top<CLayerGetItemBattleGuide>(), guide) << "not inside the handler";
        refresh();
        BattleSelectView* stages = top<BattleSelectView>();
        ASSERT_NE(stages, nullptr) << c.item << "/" << c.row;
        EXPECT_EQ(stack().size(), depth) << "the popup is replaced";
        EXPECT_EQ(stages->getChapterId(), c.chapter);
        EXPECT_EQ(stages->getMode(), c.mode);
        EXPECT_EQ(stages->getEntryKind(), 1);
        EXPECT_EQ(stages->getSelectedIndex(), c.index) << c.item << "/" << c.row;
        WindowManager::getInstance()->popWindow(nullptr);
        // Without this the next case's stage view could start from the state that this one saved.
        WindowManager::getInstance()->removeObject(BattleSelectView::kSavedStateKey);
        refresh();
    }
}

TEST_F(CLayerGetItemBattleGuideTest, ALockedStageOnlySaysSo) {
    CLayerGetItemBattleGuide* guide = open(1);
    ASSERT_NE(guide, nullptr);
    // Row 0 is the locked 10201, since the last source stands on top.
    pressButton(buttonOf(row(guide, 0)));
    refresh();
    EXPECT_EQ(top<CLayerGetItemBattleGuide>(), guide);
    EXPECT_EQ(toasts(), std::vector<std::string>{"关卡尚未解锁"});
}

// Two rows pressed before the first has been acted on: one replacement.
TEST_F(CLayerGetItemBattleGuideTest, ASecondChoiceBeforeTheFirstIsActedOnChangesNothing) {
    CLayerGetItemBattleGuide* guide = open(1);
    ASSERT_NE(guide, nullptr);
    const size_t depth = stack().size();
    pressButton(buttonOf(row(guide, 2)));
    pressButton(buttonOf(row(guide, 1)));
    refresh(3);
    ASSERT_NE(top<BattleSelectView>(), nullptr);
    // Mode 0 belongs to row 2, which was pressed first; row 1 would have opened the elite list in
    // mode 1.
    EXPECT_EQ(top<BattleSelectView>()->getMode(), 0);
    EXPECT_EQ(stack().size(), depth);
}

// An entry without "#", or naming an unknown chapter or stage, or chapter 0: an empty row that cannot
// be chosen.
TEST_F(CLayerGetItemBattleGuideTest, ABadEntryIsAnEmptyRow) {
    CLayerGetItemBattleGuide* guide = open(3);
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(guide->getList()->getEntries().size(), 5u);
    CLayerGetItemBattleList* list = guide->getList();
    // Starts at 1 because row 0 is the usable "2#10105". The rows below are "0#10101", "1#99999",
    // "9#10101" and "10101", the table's entries in reverse.
    for (unsigned int i = 1; i < 5; ++i) {
        // Asks the list itself for the cell, so the check does not depend on which rows the table
        // has in view.
        extension::GxTableViewCell* cell = list->tableCellAtIndex(list->getTableView(), i);
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->getChildrenCount(), 0u) << guide->getList()->getEntries()[i];
        // An empty row has no button to press, so the choice is made directly. It must do nothing
        // at all, not even show the toast of a locked stage.
        guide->getList()->choose(i);
    }
    refresh();
    EXPECT_EQ(top<CLayerGetItemBattleGuide>(), guide);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(CLayerGetItemBattleGuideTest, AnItemTheTableLacksGetsTheBarePopup) {
    CLayerGetItemBattleGuide* guide = open(4242);
    // An unknown id still opens the popup, with an owned count of 0 and no list; it differs here
    // from an argument of the wrong kind, which create() refuses.
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getList(), nullptr);
    EXPECT_NE(labelShowing(guide->getPanel(), "0"), nullptr);
    guide->close();
    refresh();
    EXPECT_EQ(top<CLayerGetItemBattleGuide>(), nullptr);
}

// Above every window whatever the stack offers; the list hands its table the touches, the rows' buttons
// come first, the item's icon after the popup.
TEST_F(CLayerGetItemBattleGuideTest, ThePopupTakesEveryTouchAboveTheWindows) {
    // Counts the touches that get past the popup to a watcher at -1000, a priority that would come
    // before that of ordinary windows.
    watchBelow(WindowManager::getInstance()->getCurrentSceneNode(), -1000);
    CLayerGetItemBattleGuide* guide = open(1);
    ASSERT_NE(guide, nullptr);
    // 103 above the smallest int, so nearly nothing can come before the popup. The list is one
    // lower and is asked first, and the row's button is 100 lower than the popup.
    EXPECT_EQ(priorityOf(guide), -2147483545);
    EXPECT_EQ(priorityOf(guide->getList()), -2147483546);
    // Near the largest int, so the table is asked last by itself and gets its touches through the
    // list.
    EXPECT_EQ(guide->getList()->getTableView()->getTouchPriority(), 2147483551);
    EXPECT_EQ(buttonOf(row(guide, 0))->getTouchPriority(), -2147483645);
    // Outside the panel, then on the top row (the locked 10201) through the list.
    m_fingers.tap(GxPoint(100.0f, 100.0f));
    m_fingers.tap(GxPoint(479.5f, 309.0f));
    // Neither tap reached the watcher, not even the one beside the panel. The toast shows that the
    // second was not merely swallowed but found its row.
    EXPECT_EQ(m_touchesBelow, 0);
    EXPECT_EQ(toasts(), std::vector<std::string>{"关卡尚未解锁"});
}

TEST_F(CLayerGetItemBattleGuideTest, ThePanelIsDrawn) {
    ASSERT_NE(open(2), nullptr);
    // Lets the panel be drawn before a pixel is read back; item 2 has no list, so the popup shows
    // its text instead.
    refresh(2);
    EXPECT_TRUE(shownPixelNear(pixelX(313.0f), pixelY(190.0f), gxColor4B{226, 214, 180, 255}, 6))
        << savePng();
}

}  // namespace
}  // namespace gx::test
