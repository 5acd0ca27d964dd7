// The battle's strategy list: which strategies it lists, which it greys out, and what a tap on a card does.
#include "Classes/campaign/CLayerBattleStrategySelect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/battle/CPoker.h"
#include "Classes/campaign/StrategyMultiple.h"
#include "Classes/campaign/StrategyRadio.h"
#include "Classes/campaign/StrategySelectMini.h"
#include "Classes/campaign/StrategySelectNumber.h"
#include "Classes/campaign/StrategyUseViewFriendSelect.h"
#include "Classes/ui/CPokerView.h"
#include "engine/base/GxRetainRef.h"
#include "tests/Classes/campaign/StrategyWindowFixture.h"
#include "tests/support/GxDesignSnapshot.h"

namespace gx::test {
namespace {

class CLayerBattleStrategySelectTest : public StrategyWindowFixture {};

TEST_F(CLayerBattleStrategySelectTest, ListsTheEquippedTheCounsellorsOwnAndTheFriendAssist) {
    struct Case {
        const char* name;
        const char* setup;
        const char* counsellor;
        std::vector<int> ids;
    };
    for (const Case& c : {
             Case{"equipped", "700001,600001,0", "700001", {600001, 600002, 153001}},
             Case{"nothing equipped", "700001,0,0", "700001", {600002, 153001}},
             // A counsellor whose card begins with a count lists nothing of his own.
             Case{"a count", "700002,600003,0,0", "700002", {600003, 600002, 153001}},
             Case{"no counsellor", "", "", {153001}},
             Case{"unknown equipped ids", "700001,999999,400001", "700001", {600002, 153001}},
         }) {
        setUpCounsellor(c.setup, c.counsellor);
        EXPECT_EQ(CLayerBattleStrategySelect::collectStrategyIds(), c.ids) << c.name;
    }
    setUpCounsellor("700001,0,0", "700001");
    CLayerBattleStrategySelect* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getTableView()->getContainer()->getChildrenCount(), 2u);
    EXPECT_NE(cellOf(list, 600002), nullptr);
    EXPECT_NE(cellOf(list, 153001), nullptr);
}

TEST_F(CLayerBattleStrategySelectTest, TheCostIsTheValuesSecondNumber) {
    struct Case {
        const char* value;
        int cost;
        const char* shown;
    };
    for (const Case& c : {Case{"0", 0, ""}, Case{"", 0, ""}, Case{"1,30,5", 30, "30"}, Case{"5", 0, ""},
                          Case{"2,07,3", 7, "07"}}) {
        std::string shown = "x";
        EXPECT_EQ(CStrategyCell::costOf(c.value, &shown), c.cost) << c.value;
        EXPECT_EQ(shown, c.shown) << c.value;
    }
}

// Only fewer points than the cost grey a card; the friend assist is grey once used, and says so first.
TEST_F(CLayerBattleStrategySelectTest, GreyCardsSayWhyAndOpenNothing) {
    struct Case {
        int points;
        bool assistUsed;
        int id;
        const char* toast;
    };
    for (const Case& c :
         {Case{1, false, 600001, "计策值不足"}, Case{19, false, 153001, "计策值不足"},
          Case{0, true, 153001, "一场战斗只能使用1次"}, Case{50, true, 153001, "一场战斗只能使用1次"},
          Case{2, false, 600001, nullptr}, Case{20, false, 153001, nullptr}}) {
        battle()->setStrategyGauge(c.points);
        battle()->setFriendAttackUsed(c.assistUsed);
        CLayerBattleStrategySelect* list = openList();
        ASSERT_NE(list, nullptr);
        CStrategyCell* cell = cellOf(list, c.id);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->isDisabled(), c.toast != nullptr) << c.points << " " << c.id;
        tapAt(centreOf(cell->getContainer()));
        if (c.toast) {
            expectToasts({c.toast});
            EXPECT_EQ(topWindow(), list);
        } else {
            EXPECT_TRUE(toasts().empty());
            EXPECT_NE(dynamic_cast<CLayerConfirmationDialog*>(topWindow()), nullptr);
        }
        step(1.0f);
        while (windowCount() > 0) {
            windows()->popWindow(nullptr);
        }
        step(0.0f);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
    }
}

// The grey cover darkens a card the player cannot pay for; a card he can pay for shows its frame.
TEST_F(CLayerBattleStrategySelectTest, AGreyCardIsDrawnDarker) {
    battle()->setStrategyGauge(10);
    CLayerBattleStrategySelect* list = openList();
    CStrategyCell* usable = cellOf(list, 600001);
    CStrategyCell* grey = cellOf(list, 153001);
    ASSERT_TRUE(usable && grey);
    ASSERT_FALSE(usable->isDisabled());
    ASSERT_TRUE(grey->isDisabled());
    // Each card drawn alone (the row clips to the window's pixels): left of the icon, inside the frame.
    const GxPoint inFrame = usable->getContainer()->getPosition() + GxPoint(-60.0f, -30.0f);
    const gxColor4B lit = GxDesignSnapshot(usable).at(inFrame.x, inFrame.y);
    const gxColor4B covered = GxDesignSnapshot(grey).at(inFrame.x, inFrame.y);
    EXPECT_GT(lit.r, covered.r + 10) << int(lit.r) << " " << int(covered.r);
    EXPECT_GT(lit.r, lit.b + 20) << "the frame's ember ground";
}

// A press that moves more than 10 points sideways leaves the card to the row's scrolling.
TEST_F(CLayerBattleStrategySelectTest, ADragSidewaysIsNoTap) {
    for (const float dx : {10.0f, 11.0f}) {
        CLayerBattleStrategySelect* list = openList();
        CStrategyCell* cell = cellOf(list, 600001);
        ASSERT_NE(cell, nullptr);
        const GxPoint at = centreOf(cell->getContainer());
        m_fingers.down(at);
        EXPECT_TRUE(cell->isPressed());
        m_fingers.move(at + GxPoint(dx, 60.0f));
        m_fingers.up(at + GxPoint(dx, 60.0f));
        const bool confirming = dynamic_cast<CLayerConfirmationDialog*>(topWindow()) != nullptr;
        EXPECT_EQ(confirming, dx <= 10.0f) << dx;
        while (windowCount() > 0) {
            windows()->popWindow(nullptr);
        }
        step(0.0f);
    }
}

// Panel type 0 is used at once: the points drop, the list stays, and touches come back with the answer.
TEST_F(CLayerBattleStrategySelectTest, AStrategyOfNoWindowIsUsedAtOnce) {
    m_server.reply("user/Sp", FakeGameReply::success("2#600001#3#0"));
    CLayerBattleStrategySelect* list = openList();
    tapAt(centreOf(cellOf(list, 600001)->getContainer()));
    confirm();
    EXPECT_EQ(topWindow(), list);
    EXPECT_GT(CommonUtils::getTouchLockCount(), m_locks) << "until the answer";
    ASSERT_TRUE(waitForAnswers());
    const FakeGameRequest sent = m_server.lastRequest("user/Sp");
    EXPECT_EQ(requestParam(sent.params, "itemid"), "600001");
    EXPECT_EQ(requestParam(sent.params, "list"), "");
    EXPECT_EQ(requestParam(sent.params, "num"), "0");
    EXPECT_EQ(battle()->getStrategyGauge(), kPointsAtStart - 2);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks);
    EXPECT_EQ(topWindow(), list);
}

// The other panel types replace the list by their window, which holds the strategy.
TEST_F(CLayerBattleStrategySelectTest, OtherPanelTypesReplaceTheList) {
    struct Case {
        int id;
        bool (*is)(GxLayer*);
    };
    setUpCounsellor("700001,151202,152003,152002,600004", "700001");
    battle()->setStrategyGauge(100);
    for (const Case& c : {
             Case{153001,
                  [](GxLayer* l) { return dynamic_cast<StrategyUseViewFriendSelect*>(l) != nullptr; }},
             Case{151202, [](GxLayer* l) { return dynamic_cast<StrategySelectMini*>(l) != nullptr; }},
             Case{152003, [](GxLayer* l) { return dynamic_cast<StrategyMultiple*>(l) != nullptr; }},
             Case{152002, [](GxLayer* l) { return dynamic_cast<StrategyRadio*>(l) != nullptr; }},
             Case{600004, [](GxLayer* l) { return dynamic_cast<StrategySelectNumber*>(l) != nullptr; }},
         }) {
        CLayerBattleStrategySelect* list = openList();
        const GxRetainRef keepList(list);
        CStrategyCell* cell = cellOf(list, c.id);
        ASSERT_NE(cell, nullptr) << c.id;
        tapAt(centreOf(cell->getContainer()));
        confirm();
        EXPECT_TRUE(c.is(topWindow())) << c.id;
        EXPECT_EQ(static_cast<PokerSelectWindow*>(topWindow())->getStrategyId(), c.id);
        EXPECT_EQ(windowCount(), 1u) << c.id;
        EXPECT_EQ(list->getParent(), nullptr) << c.id;
        ASSERT_TRUE(waitForAnswers());
        // The answers' toasts go (the friends' profiles are not found, the offers refused).
        step(0.6f);
        while (windowCount() > 0) {
            windows()->popWindow(nullptr);
        }
        step(0.0f);
        EXPECT_EQ(CommonUtils::getTouchLockCount(), m_locks) << c.id;
    }
}

// Opening drops the hand's choice; the close button takes the list off the stack and chooses the kind-3
// cards.
TEST_F(CLayerBattleStrategySelectTest, OpeningDropsTheChoiceAndClosingChoosesKind3) {
    const std::vector<CPoker*> row = hand()->getHandList();
    row[0]->postTouchIn();
    row[2]->setKind(3);
    ASSERT_TRUE(row[0]->isSelected());
    CLayerBattleStrategySelect* list = openList();
    EXPECT_FALSE(row[0]->isSelected());
    EXPECT_FALSE(row[2]->isSelected());
    pressButton(list->getCloseButton());
    EXPECT_EQ(windowCount(), 0u);
    EXPECT_EQ(list->getParent(), nullptr);
    EXPECT_TRUE(row[2]->isSelected());
    EXPECT_FALSE(row[0]->isSelected());
    EXPECT_NE(openList(), nullptr) << "the list opens again";
}

}  // namespace
}  // namespace gx::test
