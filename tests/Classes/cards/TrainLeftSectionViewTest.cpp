/*
 * Drives the left panel of the training dialog through its sections and checks what a change of
 * section or of general data does to it. showSection records the new section at once, while the
 * section node is swapped in the middle of a turn, so most tests step the clock before they look
 * at the node. Changes reach the panel through onGeneralInfoChanged, whose reason number decides
 * between a rebuild with the turn, a rebuild without it and the exchange result. The panel, the
 * general manager, the touch lock count and the window stack are the state the checks read.
 */
#include "Classes/cards/TrainLeftSectionView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/campaign/CLayerGetItemBattleGuide.h"
#include "Classes/cards/CDEquipLayer.h"
#include "Classes/cards/CDExchangeLayer.h"
#include "Classes/cards/CDMainLayer.h"
#include "Classes/cards/CDTrainLayer.h"
#include "Classes/cards/CLayerTrainSecExchangeSuccess.h"
#include "Classes/ui/ButtonNormal.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/scrollview/GxScrollView.h"
#include "tests/Classes/cards/CardTablesFixture.h"
#include "tests/support/NotificationRecorder.h"

namespace gx::test {
namespace {

class TrainLeftSectionViewTest : public CardTablesFixture {
protected:
    // The panel of the general on the current page, entered (so later changes turn it over).
    TrainLeftSectionView* showPanel(int generalId = kGeneral) {
        TrainLeftSectionView* panel = TrainLeftSectionView::create(generalId, -1000);
        panel->setPosition(GxPoint(480.0f, 320.0f));
        WindowManager::getInstance()->getCurrentSceneNode()->addChild(panel);
        return panel;
    }
    static bool flipping(TrainLeftSectionView* panel) { return panel->isFlipping(); }
};

// The panel builds section 1 while it is being created, before it is in the scene, so there is no
// turn at that point. Later sections go through the turn.
TEST_F(TrainLeftSectionViewTest, OnlyTheFirstSectionShowsWithoutTheTurn) {
    login();
    std::vector<std::string> notes;
    // The recorder keeps writing to the list for as long as it lives, so the list is declared
    // first and destroyed last.
    NotificationRecorder half("TrainButtonHalfHighLight", notes);
    TrainLeftSectionView* panel = TrainLeftSectionView::create(kGeneral, -1000);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getSection(), 1);
    EXPECT_NE(dynamic_cast<CDMainLayer*>(panel->getSectionNode()), nullptr);
    EXPECT_FLOAT_EQ(panel->getSectionNode()->getPositionY(), 60.0f);
    EXPECT_FALSE(flipping(panel));
    EXPECT_FALSE(panel->getCloseButton()->isVisible());
    EXPECT_EQ(panel->getContentSize().width, 275.0f);

    WindowManager::getInstance()->getCurrentSceneNode()->addChild(panel);
    panel->showSection(6, "");
    EXPECT_TRUE(flipping(panel));
    EXPECT_NE(dynamic_cast<CDMainLayer*>(panel->getSectionNode()), nullptr) << "until the panel is edge-on";
    EXPECT_TRUE(notes.empty());
    // At 0.09 s the panel is past edge-on, so the node has been swapped and the half-way note
    // sent, but the turn is still to end. The next 0.1 s completes it.
    step(0.09f);
    EXPECT_NE(dynamic_cast<CDTrainLayer*>(panel->getSectionNode()), nullptr);
    EXPECT_EQ(panel->getTitleLabel()->getString(), std::string("武将训练"));
    EXPECT_EQ(notes.size(), 1u);
    step(0.1f);
    EXPECT_FALSE(flipping(panel));

    // 0 and 8 lie just outside the sections 1 to 7. Such a request is ignored, so the panel keeps
    // section 6.
    panel->showSection(0, "");
    panel->showSection(8, "");
    EXPECT_EQ(panel->getSection(), 6) << "no such sections";
}

TEST_F(TrainLeftSectionViewTest, ChangesRebuildWithTheTurnButEquipmentAndExchangeWithout) {
    login();
    GeneralStateStore::getInstance()->initFromItems("110001,1#110002,1");
    // The second general needs a record of his own, because the change sent for him below passes
    // it to the panel.
    GeneralInfo* other = manager()->refresh(kOtherGeneral, 7);
    ASSERT_NE(other, nullptr);
    TrainLeftSectionView* panel = showPanel();
    panel->showSection(6, "");
    step(0.2f);

    manager()->onGeneralInfoChanged(7, other);
    EXPECT_TRUE(flipping(panel)) << "another general's change";
    // The turn has to end here, or the checks below that expect no turn would still see this one.
    step(0.2f);
    const int reasons[] = {4, 5};
    for (const int reason : reasons) {
        SCOPED_TRACE(reason);
        // Reason 4 comes with the general and reason 5 with null, so the panel may not rely on a
        // record being passed.
        manager()->onGeneralInfoChanged(reason, reason == 4 ? manager()->getInfo(kGeneral) : nullptr);
        EXPECT_FALSE(flipping(panel));
        EXPECT_NE(dynamic_cast<CDTrainLayer*>(panel->getSectionNode()), nullptr);
        // Reason 5 announces an exchange, but the panel shows section 6 and sent none itself, so
        // it makes no result popup.
        EXPECT_TRUE(childrenOf<CLayerTrainSecExchangeSuccess>(panel).empty()) << "not its exchange";
        // Reason 1 shows that leaving out the turn applies to the single change and does not stick
        // to the panel.
        manager()->onGeneralInfoChanged(1, manager()->getInfo(kGeneral));
        EXPECT_TRUE(flipping(panel)) << "the next change turns it again";
        step(0.2f);
    }
}

TEST_F(TrainLeftSectionViewTest, AnExchangeItsSectionSentShowsTheResultThenTheReturnSlot) {
    // Grade 1: 210006 and 210007.
    login("110001,10,1,0,0,0,0,0,11,12,13,3");
    TrainLeftSectionView* panel = showPanel();
    // Slot 1 is where the panel goes after the exchange: section 2 with the argument "1", checked
    // at the end.
    panel->setReturnEquipSlot(1);
    // The argument is the slot, so "0" selects the first of the two pieces, 210006.
    panel->showSection(3, "0");
    step(0.2f);
    ASSERT_NE(dynamic_cast<CDExchangeLayer*>(panel->getSectionNode()), nullptr);
    EXPECT_EQ(panel->getExchangeItemId(), 210006);

    CommonUtils::lockTouches();  // the exchange dialog's
    // While the exchange section is showing, reason 5 puts the result popup over it and leaves the
    // section as it is. The lock taken above is still held at that moment, hence the count of 1.
    manager()->onGeneralInfoChanged(5, nullptr);
    const std::vector<CLayerTrainSecExchangeSuccess*> popups =
        childrenOf<CLayerTrainSecExchangeSuccess>(panel);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_FLOAT_EQ(popups[0]->getPositionY(), -30.0f);
    EXPECT_NE(dynamic_cast<CDExchangeLayer*>(panel->getSectionNode()), nullptr);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    // Within this second the result has had its time: the panel moves on to the return slot and
    // the lock is given back, so the count falls from 1 to 0.
    step(1.0f);
    EXPECT_EQ(panel->getSection(), 2);
    EXPECT_EQ(panel->getSectionArgument(), "1");
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    // The section number has already changed, but its node follows only in the middle of the turn,
    // so the clock needs another step before the cast.
    step(0.2f);
    auto* equip = dynamic_cast<CDEquipLayer*>(panel->getSectionNode());
    ASSERT_NE(equip, nullptr);
}

TEST_F(TrainLeftSectionViewTest, OnNextExchangesOrOpensWhereThePieceIsWon) {
    login();
    TrainLeftSectionView* panel = showPanel();
    panel->showSection(2, "1");
    step(0.2f);
    panel->onEquipNext();
    EXPECT_EQ(panel->getSection(), 2) << "210002 is made by no recipe";
    // The guide is a window of its own on the loading scene's stack, not a child of the panel, so
    // it is looked for at the top of that stack.
    const WindowManager::WindowStack& windows = WindowManager::getInstance()->getWindows(GAME_SCENE_LOADING);
    ASSERT_FALSE(windows.empty());
    auto* guide = dynamic_cast<CLayerGetItemBattleGuide*>(windows.back()->getLayer());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getItemId(), 210002);

    // The flag sits on the piece in slot 1, the same slot that the section argument "1" names.
    // With it set, the same call leads to the exchange section for that slot instead of the guide.
    manager()->getInfo(kGeneral)->equips[1].exchangeable = true;
    panel->showSection(2, "1");
    step(0.2f);
    panel->onEquipNext();
    EXPECT_EQ(panel->getSection(), 3);
    EXPECT_EQ(panel->getSectionArgument(), "1");
}

TEST_F(TrainLeftSectionViewTest, TheCloseButtonShowsTheCardAndDeselects) {
    login();
    std::vector<std::string> notes;
    // The recorder listens from before the panel exists, so the single note at the end also shows
    // that opening section 4 sent none.
    NotificationRecorder unselected("TrainButtonUnSelected", notes);
    TrainLeftSectionView* panel = showPanel();
    panel->showSection(4, "");
    step(0.2f);
    EXPECT_TRUE(panel->getCloseButton()->isVisible());
    // The panel was made with priority -1000, and the close button puts itself 101 ahead of that.
    EXPECT_EQ(panel->getCloseButton()->getButton()->getTouchPriority(), -1101);
    // The click action is run directly, so this checks what the button does and not how a touch
    // reaches it.
    panel->getCloseButton()->getClickAction()->execute();
    step(0.2f);
    EXPECT_EQ(panel->getSection(), 1);
    EXPECT_EQ(notes.size(), 1u);
}

TEST_F(TrainLeftSectionViewTest, TheInformationLinesReachedByGrade) {
    struct Case {
        int grade;
        int lines;
        // The ranks in order of the lines from the last, and which are reached.
        int reachedFromK;
    };
    // A line is reached from k = 9 - grade on, and never below 0: grade 5 gives 4, grade 9 gives 0
    // and grade 10 stays at 0. The second row repeats the grades with two extra lines, which must
    // not shift that limit.
    const Case cases[] = {{0, 9, 9},  {5, 9, 4},  {9, 9, 0},  {10, 9, 0},
                          {0, 11, 9}, {5, 11, 4}, {9, 11, 0}, {10, 11, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.grade) + " " + std::to_string(c.lines));
        // Each case logs in again because the one before changed the grade and the lines of the
        // shared record in place. The check for 9 lines below confirms a fresh start.
        login("110003,10,0,0,0,0,0,0,0,0,0,2", "110003,1");
        GeneralInfo* info = manager()->getInfo(110003);
        ASSERT_NE(info, nullptr);
        ASSERT_EQ(info->introLines.size(), 9u);
        info->grade = c.grade;
        // The extra lines go to the end of the list, so they are shown first. With 11 lines, k = 0
        // is introLines[10] and k = 10 is introLines[0].
        for (int extra = 9; extra < c.lines; ++extra) {
            info->introLines.push_back(GeneralIntroLine{"加成" + std::to_string(extra), extra == 10});
        }
        TrainLeftSectionView* panel = showPanel(110003);
        panel->showSection(7, "");
        step(0.2f);
        extension::GxScrollView* view = panel->getInformationView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getTouchPriority(), -11000);
        EXPECT_FLOAT_EQ(view->getViewSize().height, 445.0f - 35.0f);
        // The container moves upwards as its offset grows, so the smallest offset is the one that
        // shows the top of the text.
        EXPECT_FLOAT_EQ(view->getContentOffset().y, view->minContainerOffset().y) << "at the top";
        EXPECT_FALSE(panel->getTitleLabel()->isVisible());
        // Labels come in pairs (text, rank), the last line first.
        std::vector<GxLabelTTF*> labels = childrenOf<GxLabelTTF>(view->getContainer());
        // The container may hold further labels after the pairs, so only a lower bound is checked
        // before indexing.
        ASSERT_GE(labels.size(), static_cast<size_t>(2 * c.lines));
        for (int k = 0; k < c.lines; ++k) {
            GxLabelTTF* text = labels[2 * k];
            GxLabelTTF* rank = labels[2 * k + 1];
            EXPECT_EQ(text->getString(), info->introLines[c.lines - 1 - k].text);
            const bool reached = k >= c.reachedFromK;
            EXPECT_EQ(TrainLeftSectionView::isGradeLineReached(c.grade, k), reached) << k;
            // There are ranks for k = 0 to 8 only. With 11 lines, k = 9 and 10 are lines with an
            // empty rank label, yet they keep their place in the pairs and count as reached.
            EXPECT_EQ(std::string(rank->getString()).empty(), k >= 9) << k;
            EXPECT_TRUE(
                sameColour(rank->getColor(), reached ? gxColor3B{184, 252, 2} : gxColor3B{132, 132, 132}))
                << k;
        }
        // The panel goes before the next login, which would otherwise find it still in the scene.
        panel->removeFromParentAndCleanup(true);
    }
}

}  // namespace
}  // namespace gx::test
