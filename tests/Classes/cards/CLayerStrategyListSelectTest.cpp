/*
 * Checks the row of strategy cards offered for a slot: which owned cards appear, which one starts
 * selected and what a tap does. The list filters the owned ids by the slot's type and keeps their
 * order. The selected card is highlighted in its cell and described in a detail window that hangs
 * on the game scene, outside the list, so the list has to take that window away when it leaves. A
 * tap posts event 10077 with the card's id and puts a new detail window in place of the old one.
 */
#include "Classes/cards/CLayerStrategyListSelect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/cards/CLayerStratDetailWindow.h"
#include "Classes/cards/CLayerStrategyAvatar.h"
#include "Classes/shell/GameScene.h"
#include "extensions/scrollview/GxTableView.h"
#include "extensions/scrollview/GxTableViewCell.h"
#include "tests/Classes/cards/StrategyPageFixture.h"

namespace gx::test {
namespace {

// Hears event 10077.
class SelectionListener : public GameListener {
public:
    // Paired with the removal in the destructor: the listener lives on a test's stack, and a later
    // event must not reach it once it is gone.
    SelectionListener() { addListener(10077, this); }
    ~SelectionListener() { removeListener(10077, this); }
    void onEvent(int, std::string payload) override { payloads.push_back(payload); }
    std::vector<std::string> payloads;
};

class CLayerStrategyListSelectTest : public StrategyPageFixture {
protected:
    // The ids are out of numeric order, so a list that sorted them would fail the comparison.
    const std::vector<int> kOwned{600003, 600001, 600004, 600002};

    void SetUp() override {
        StrategyPageFixture::SetUp();
        login("600001,1#600002,1#600003,1#600004,1#700001,1");
    }

    CLayerStrategyListSelect* show(int slotType, int selected) {
        CLayerStrategyListSelect* list = CLayerStrategyListSelect::create();
        // The tap points further down are worked out from this corner.
        list->setPosition(GxPoint(350.0f, 164.0f));
        WindowManager::getInstance()->getCurrentSceneNode()->addChild(list);
        list->showStrategies(kOwned, slotType, selected, -500);
        return list;
    }

    static std::vector<CLayerStratDetailWindow*> detailWindows() {
        return childrenOf<CLayerStratDetailWindow>(GameScene::getInstance());
    }

    static CLayerStrategyAvatar* cellAvatar(CLayerStrategyListSelect* list, unsigned int index) {
        extension::GxTableViewCell* cell = list->getTableView()->cellAtIndex(index);
        // Null when the table has no cell at the index. A cell without an avatar makes at(0) throw
        // instead of yielding a stray pointer.
        return cell ? childrenOf<CLayerStrategyAvatar>(cell).at(0) : nullptr;
    }
};

TEST_F(CLayerStrategyListSelectTest, TheSlotsCategoryChoosesTheCardsInTheOwnedOrder) {
    struct Case {
        int slotType;
        std::vector<int> shown;
    };
    // Type 0 lets all four cards through, while the others pick by category. Type 5 matches none
    // of them, which gives an empty row and not an error.
    const Case cases[] = {
        {0, {600003, 600001, 600004, 600002}},
        {3, {600003, 600004}},
        {1, {600001}},
        {5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slotType);
        CLayerStrategyListSelect* list = show(c.slotType, 0);
        EXPECT_EQ(list->getStrategyIds(), c.shown);
        EXPECT_EQ(list->numberOfCellsInTableView(list->getTableView()), c.shown.size());
        EXPECT_TRUE(detailWindows().empty()) << "nothing selected";
        // Each list goes before the next is shown, so the detail windows counted belong to one
        // list alone.
        list->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(show(0, 0)->cellSizeForTable(nullptr).width, 98.0f);
}

TEST_F(CLayerStrategyListSelectTest, TheSlotsStrategyStartsSelectedWhileItIsOwned) {
    CLayerStrategyListSelect* list = show(3, 600004);
    ASSERT_EQ(detailWindows().size(), 1u);
    CLayerStratDetailWindow* detail = detailWindows()[0];
    EXPECT_EQ(detail->getStrategyId(), 600004);
    EXPECT_TRUE(detail->getPosition().equals(GxPoint(204.0f, 282.0f)));
    EXPECT_EQ(detail->getZOrder(), 5);
    // Slot type 3 leaves 600003 and 600004, so the selected card has index 1 in the row although
    // it is at index 2 among the owned.
    EXPECT_FALSE(cellAvatar(list, 0)->getHighlight()->isVisible());
    EXPECT_TRUE(cellAvatar(list, 1)->getHighlight()->isVisible());
    // A card whose ItemValue has no second field reads its value as the bare word.
    EXPECT_NE(labelShowing(detail, "计策值"), nullptr);
    EXPECT_NE(labelShowing(detail, "入牌类"), nullptr);
    EXPECT_NE(labelShowing(detail, "改换牌面"), nullptr);
    list->removeFromParentAndCleanup(true);
    EXPECT_TRUE(detailWindows().empty()) << "the list takes its window along";

    // No longer owned: the row lacks it, and no window shows.
    list = show(1, 600002);
    // 600002 is in kOwned, but slot type 1 filters it out. A selected id that the row lacks opens
    // no window.
    EXPECT_EQ(list->getStrategyIds(), std::vector<int>{600001});
    EXPECT_TRUE(detailWindows().empty());
}

TEST_F(CLayerStrategyListSelectTest, ATapSelectsPostsAndReplacesTheDetailWindow) {
    SelectionListener heard;
    CLayerStrategyListSelect* list = show(0, 600001);
    ASSERT_EQ(detailWindows().size(), 1u);
    // Kept for comparing addresses; the tap removes this window, so the pointer must not be
    // followed afterwards.
    CLayerStratDetailWindow* first = detailWindows()[0];

    // The third cell's centre: 350 + 2 x 98 + 49 sideways, 164 + 49 up.
    m_fingers.tap(GxPoint(595.0f, 213.0f));
    EXPECT_EQ(heard.payloads, std::vector<std::string>{"600004"});
    EXPECT_EQ(list->getSelectedId(), 600004);
    ASSERT_EQ(detailWindows().size(), 1u) << "the old window went";
    EXPECT_NE(detailWindows()[0], first);
    EXPECT_EQ(detailWindows()[0]->getStrategyId(), 600004);
    // With slot type 0 the cells follow kOwned, so the highlight moves from index 1, 600001, to
    // index 2, 600004.
    EXPECT_TRUE(cellAvatar(list, 2)->getHighlight()->isVisible());
    EXPECT_FALSE(cellAvatar(list, 1)->getHighlight()->isVisible());

    // The same card again: posted again, a new window.
    CLayerStratDetailWindow* second = detailWindows()[0];
    // A second tap on the selected card neither deselects it nor passes as no change.
    m_fingers.tap(GxPoint(595.0f, 213.0f));
    EXPECT_EQ(heard.payloads, (std::vector<std::string>{"600004", "600004"}));
    ASSERT_EQ(detailWindows().size(), 1u);
    EXPECT_NE(detailWindows()[0], second);

    // An index outside the row is ignored.
    list->onStrategySelected(GxInteger::create(4));
    EXPECT_EQ(heard.payloads.size(), 2u);
    EXPECT_EQ(list->getSelectedId(), 600004);
}

}  // namespace
}  // namespace gx::test
