/*
 * Checks the dialog that lists the loot of each stage of the current event. The second field of
 * the user's event info picks an event row, whose battle list becomes the dialog's own list of
 * ids; each cell then looks up its id for the name and the two kinds of loot. The fixture's tables
 * and the event info must be in place before the dialog opens, because the list is taken at that
 * moment.
 */
#include "Classes/quests/ActivitiesReward.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/DB_User.h"
#include "Classes/quests/ActivitiesCell.h"
#include "Classes/ui/ButtonNode.h"
#include "Classes/ui/CItemAvatar.h"
#include "Classes/ui/HoverFrame.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/Classes/quests/EventDialogFixture.h"

namespace gx::test {
namespace {

// Builds one stage row as XML. A loot of "0" means none; otherwise the entries are parted by "#".
// The values go in unescaped, so they must already be valid attribute text.
std::string stageOf(int id, const std::string& name, const std::string& firstClear,
                    const std::string& everyClear) {
    return "<b battleID=\"" + std::to_string(id) + "\" battleName=\"" + name +
           "\" BattleType=\"2\" battle_power=\"3\" finish_Loot=\"" + firstClear + "\" Loot2=\"" + everyClear +
           "\"/>";
}

class ActivitiesRewardTest : public EventDialogFixture {
protected:
    void SetUp() override {
        EventDialogFixture::SetUp();
        // Event 5 also lists 95009, which has no stage row, to cover an id the table lacks. Event
        // 6 is there for the test that switches events while the dialog is open.
        useEvents(
            stageOf(95001, "追击其一", "5001,1#5002,2", "0") + stageOf(95002, "追击其二", "0", "5003,2") +
                stageOf(95003, "追击其三", "5001,1", "5002,1") + stageOf(95004, "追击其四", "5001,1", "0"),
            R"(<e ID="5" battleList="95001,95002,95003,95004,95009"/><e ID="6" battleList="95002"/>)");
        DB_User::getInstance()->setCurEventInfo("1#5#0");
    }

    ActivitiesReward* open() { return push<ActivitiesReward>(&ActivitiesReward::create, nullptr); }
};

TEST_F(ActivitiesRewardTest, EachStageOfTheEventHasItsRowInOrder) {
    ActivitiesReward* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getBattleIds(), (std::vector<int>{95001, 95002, 95003, 95004, 95009}));
    EXPECT_EQ(dialog->numberOfCellsInTableView(dialog->getTableView()), 5u);
    EXPECT_NE(labelShowing(dialog, "所有难度奖励"), nullptr);
    EXPECT_FLOAT_EQ(dialog->getCloseButton()->getPositionX(), 383.0f);
    EXPECT_FLOAT_EQ(dialog->getCloseButton()->getPositionY(), 239.0f);

    ActivitiesCell* first = rowAt<ActivitiesCell>(dialog->getTableView(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(labelShowing(first, "追击其一"), nullptr) << "the first stage on top";
    EXPECT_NE(labelShowing(first, "首次通关可得"), nullptr);
    EXPECT_NE(labelShowing(first, "每次通关可得"), nullptr);
    ASSERT_EQ(first->getFirstClearIcons().size(), 2u);
    // First-clear icons start at x 77 and stand 98 apart, so the second is at 175.
    EXPECT_FLOAT_EQ(first->getFirstClearIcons()[0]->getPositionX(), 77.0f);
    EXPECT_FLOAT_EQ(first->getFirstClearIcons()[1]->getPositionX(), 175.0f);
    EXPECT_EQ(first->getFirstClearLoot()[1].count, 2);
    EXPECT_TRUE(first->getEveryClearIcons().empty()) << "no every-clear loot";

    // This stage has the opposite loot, none for the first clear and one item for every clear.
    // That item starts its own column at x 428, whatever the other column holds.
    ActivitiesCell* second = ActivitiesCell::create(dialog->getBattleIds(), 1);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->getFirstClearIcons().empty());
    ASSERT_EQ(second->getEveryClearIcons().size(), 1u);
    EXPECT_FLOAT_EQ(second->getEveryClearIcons()[0]->getPositionX(), 428.0f);

    // Index 4 is 95009, which is in the list but not in the table, so it still gets a cell. Index
    // 5 is past the end of the five ids and gives none.
    ActivitiesCell* missing = ActivitiesCell::create(dialog->getBattleIds(), 4);
    ASSERT_NE(missing, nullptr);
    EXPECT_NE(labelShowing(missing, "95009"), nullptr) << "a stage the table lacks shows its id";
    EXPECT_TRUE(missing->getFirstClearIcons().empty());
    EXPECT_EQ(ActivitiesCell::create(dialog->getBattleIds(), 5), nullptr);
}

TEST_F(ActivitiesRewardTest, ARowScrolledAwayAndBackIsBuiltAgainFromTheDialogsCopy) {
    ActivitiesReward* dialog = open();
    ASSERT_NE(dialog, nullptr);
    extension::GxTableView* table = dialog->getTableView();
    // The offset at opening, with the first row on top, is kept so that the list can be brought
    // back to it later.
    const GxPoint top = table->getContentOffset();
    // The server names another event while the dialog is open: its rows stay those of the first.
    DB_User::getInstance()->setCurEventInfo("1#6#0");
    // Offset zero shows the end of the list, so row 4 has a cell and row 0 has lost its own.
    table->setContentOffset(GxPoint(0.0f, 0.0f));
    EXPECT_EQ(rowAt<ActivitiesCell>(table, 0), nullptr) << "scrolled away";
    ActivitiesCell* last = rowAt<ActivitiesCell>(table, 4);
    ASSERT_NE(last, nullptr);
    EXPECT_NE(labelShowing(last, "95009"), nullptr);
    table->setContentOffset(top);
    // Row 0 is built anew here. Event 6 holds only 95002, so a list read again from the user would
    // show 追击其二 in this row.
    ActivitiesCell* first = rowAt<ActivitiesCell>(table, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(labelShowing(first, "追击其一"), nullptr);
    EXPECT_EQ(first->getFirstClearIcons().size(), 2u);
}

TEST_F(ActivitiesRewardTest, AnEventWithoutARowHasNoStages) {
    // No event row has the ID 99; the dialog still opens, with an empty table.
    DB_User::getInstance()->setCurEventInfo("1#99#0");
    ActivitiesReward* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->numberOfCellsInTableView(dialog->getTableView()), 0u);
}

TEST_F(ActivitiesRewardTest, AnIconShowsItsTooltipWhileTheListScrollsAndNothingBelowIsTouched) {
    // Counts the touches that reach the large button under the dialog; it has to stay at 0 through
    // the drag and the taps.
    int below = 0;
    auto* under = CommonUtils::ButtonNode::create(GxSize(960.0f, 640.0f));
    under->setPosition(GxPoint(480.0f, 320.0f));
    under->setTouchPriority(-129);
    under->setBeganCallback([&below](bool) { ++below; });
    // The button joins the scene before the dialog opens, so the dialog comes on top of it.
    WindowManager::getInstance()->getCurrentSceneNode()->addChild(under);
    ActivitiesReward* dialog = open();
    ASSERT_NE(dialog, nullptr);
    refresh(2);
    ActivitiesCell* first = rowAt<ActivitiesCell>(dialog->getTableView(), 0);
    ASSERT_NE(first, nullptr);
    auto* icon = dynamic_cast<CItemAvatar*>(first->getFirstClearIcons()[0]);
    ASSERT_NE(icon, nullptr);
    GxNode* frame = icon->getFrame();
    // A node's position is in its parent's space, so the parent, not the frame, turns it into the
    // world point the finger needs.
    const GxPoint onIcon = frame->getParent()->convertToWorldSpace(frame->getPosition());
    const GxPoint offset = dialog->getTableView()->getContentOffset();
    m_fingers.down(onIcon);
    EXPECT_TRUE(HoverFrame::getInstance()->isShowing());
    // The finger climbs 160 in steps of 40. One touch has to serve both sides: the icon shows its
    // tooltip until the finger lifts, and the table scrolls meanwhile.
    for (const float y : {40.0f, 80.0f, 120.0f, 160.0f}) {
        m_fingers.move(onIcon + GxPoint(0.0f, y));
    }
    m_fingers.up(onIcon + GxPoint(0.0f, 160.0f));
    EXPECT_FALSE(HoverFrame::getInstance()->isShowing());
    EXPECT_GT(dialog->getTableView()->getContentOffset().y, offset.y) << "the list scrolled";
    // Taps near the edges must neither reach the button below nor close the dialog, so one window
    // is left at the end.
    for (const GxPoint& at : {GxPoint(20.0f, 20.0f), GxPoint(480.0f, 600.0f), GxPoint(940.0f, 320.0f)}) {
        m_fingers.tap(at);
    }
    EXPECT_EQ(below, 0);
    EXPECT_EQ(windows().size(), 1u);
}

}  // namespace
}  // namespace gx::test
