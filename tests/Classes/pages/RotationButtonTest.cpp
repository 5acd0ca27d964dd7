/*
 * Taps a wheel of menu buttons with simulated fingers and checks how it folds, unfolds and reacts.
 * Each test starts from the unfolded wheel that SetUp places at a fixed point; turn() begins a
 * fold or an unfold, and advance() moves time on until it is done. Taps during a turn are ignored,
 * so a test has to let the turn finish before it taps again. Results are read from the window
 * stack, the guide manager's reports, the red dots and the wheel's reference count.
 */
#include "Classes/pages/RotationButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/battle/CLayerLegion.h"
#include "Classes/pages/GameTips.h"
#include "Classes/pages/MainMenuButton.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/social/CLayerMailbox.h"
#include "engine/sprites/GxSprite.h"
#include "tests/Classes/ui/TopBarFixture.h"

namespace gx::test {
namespace {

const GxPoint kWheelAt(943.0f, 59.0f);

class RotationButtonTest : public TopBarFixture {
protected:
    void SetUp() override {
        TopBarFixture::SetUp();
        m_wheel = add(RotationButton::create(), kWheelAt);
    }
    // The centre of a button's icon in design points (when unfolded).
    GxPoint onButton(RotationButton::Button which) const {
        return centreOf(m_wheel->getButton(which)->getIcon());
    }
    void turn() { m_fingers.tap(kWheelAt); }
    static int reported() {
        return static_cast<int>(GameGuideManager::getInstance()->getReportedNames().size());
    }

    // Set afresh for each test. The test that removes the wheel retains it first, because it still
    // reads through this pointer afterwards.
    RotationButton* m_wheel = nullptr;
};

TEST_F(RotationButtonTest, TheButtonsOpenTheirWindowsWhileTheWheelStandsStill) {
    m_fingers.tap(onButton(RotationButton::kLegion));
    EXPECT_NE(dynamic_cast<CLayerLegion*>(topWindow()), nullptr);
    windows()->popWindow(nullptr);
    m_fingers.tap(onButton(RotationButton::kMailbox));
    EXPECT_NE(dynamic_cast<CLayerMailbox*>(topWindow()), nullptr);
}

TEST_F(RotationButtonTest, FoldingTakesSixTenthsOfASecondDuringWhichNothingReacts) {
    // Measured while the wheel is unfolded, then reused: the same point is tapped mid-turn, when
    // folded, and once unfolded again.
    const GxPoint legion = onButton(RotationButton::kLegion);
    const float backgroundX = m_wheel->getBackground()->getPositionX();
    turn();
    EXPECT_TRUE(m_wheel->isFolded());
    EXPECT_FALSE(m_wheel->isReady());
    advance(0.3f);
    // Halfway through the turn. The 0.35 s further down brings the total to 0.65 s, just past the
    // 0.6 s end.
    turn();
    m_fingers.tap(legion);
    EXPECT_EQ(windowCount(), 0u) << "a tap mid-turn opens nothing";
    EXPECT_TRUE(m_wheel->isFolded()) << "and turns nothing";
    advance(0.35f);
    EXPECT_TRUE(m_wheel->isReady());
    EXPECT_FLOAT_EQ(m_wheel->getBackground()->getPositionX(), backgroundX + 702.0f);
    for (int i = 0; i < RotationButton::kButtonCount; ++i) {
        EXPECT_FLOAT_EQ(m_wheel->getButton(static_cast<RotationButton::Button>(i))->getScale(), 0.0f) << i;
    }
    m_fingers.tap(legion);
    EXPECT_EQ(windowCount(), 0u) << "folded buttons take no touch";

    turn();
    advance(0.65f);
    EXPECT_FALSE(m_wheel->isFolded());
    EXPECT_FLOAT_EQ(m_wheel->getBackground()->getPositionX(), backgroundX);
    // The background is back after 0.65 s, but buttons go on growing until 0.8 s; 0.85 s in all
    // puts the tap after that.
    advance(0.2f);
    m_fingers.tap(legion);
    EXPECT_NE(dynamic_cast<CLayerLegion*>(topWindow()), nullptr);
}

TEST_F(RotationButtonTest, TheButtonsShrinkGeneralsFirstAndGrowMailboxFirst) {
    turn();
    // Folding: the generals' shrink starts at once and lasts 0.08 s, the mailbox's 0.5 s later.
    advance(0.1f, 0.01f);
    EXPECT_FLOAT_EQ(m_wheel->getButton(RotationButton::kGenerals)->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(m_wheel->getButton(RotationButton::kMailbox)->getScale(), 1.0f);
    // 0.7 s in all, past the mailbox's shrink from 0.5 s to 0.58 s.
    advance(0.6f, 0.01f);
    EXPECT_FLOAT_EQ(m_wheel->getButton(RotationButton::kMailbox)->getScale(), 0.0f);

    turn();
    // Unfolding: the mailbox grows from 0.1 s to 0.3 s, the generals from 0.6 s to 0.8 s.
    advance(0.31f, 0.01f);
    EXPECT_FLOAT_EQ(m_wheel->getButton(RotationButton::kMailbox)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(m_wheel->getButton(RotationButton::kGenerals)->getScale(), 0.0f);
    advance(0.55f, 0.01f);
    EXPECT_FLOAT_EQ(m_wheel->getButton(RotationButton::kGenerals)->getScale(), 1.0f);
}

TEST_F(RotationButtonTest, OnlyUnfoldingAndTheButtonsReportToTheTutorial) {
    // The guide manager is a shared instance, so the test compares differences, not absolute
    // counts.
    const int before = reported();
    turn();
    EXPECT_EQ(reported(), before) << "folding";
    advance(0.65f);
    turn();
    // Read before time moves on: the report belongs to the press, not to the end of the turn.
    EXPECT_EQ(reported(), before + 1) << "unfolding";
    advance(0.85f);
    m_fingers.tap(onButton(RotationButton::kTasks));
    EXPECT_EQ(reported(), before + 2);
}

TEST_F(RotationButtonTest, TheDotsFollowTheirRemindersAndTheSummaryShowsOnlyWhileFolded) {
    struct Case {
        int kind;
        RotationButton::Button button;
    };
    for (const Case& c : {Case{GameTips::kTask, RotationButton::kTasks},
                          Case{GameTips::kGeneralStep, RotationButton::kGenerals},
                          Case{GameTips::kMail, RotationButton::kMailbox}}) {
        // Each reminder is cleared at the end of its round, so the summary dot can be put down to
        // one kind alone.
        remind(c.kind, true);
        EXPECT_TRUE(m_wheel->getButton(c.button)->isRedDotVisible()) << c.kind;
        EXPECT_FALSE(m_wheel->getSummaryDot()->isVisible()) << "unfolded";
        turn();
        advance(0.65f);
        EXPECT_TRUE(m_wheel->getSummaryDot()->isVisible()) << c.kind;
        turn();
        advance(0.65f);
        EXPECT_FALSE(m_wheel->getSummaryDot()->isVisible()) << "unfolded again";
        remind(c.kind, false);
        EXPECT_FALSE(m_wheel->getButton(c.button)->isRedDotVisible()) << c.kind;
    }
    remind(GameTips::kEventTask, true);
    turn();
    advance(0.65f);
    EXPECT_FALSE(m_wheel->getSummaryDot()->isVisible()) << "kind 0 is no wheel button's";
}

TEST_F(RotationButtonTest, LeavingLetsTheButtonsActionsGo) {
    // Keeps the wheel alive after its removal, so that its count can still be read; the release at
    // the end gives this reference back.
    m_wheel->retain();
    // Only the buttons' actions and the stage hold the wheel once the pool has let its own claims go.
    drain();
    const unsigned int held = m_wheel->retainCount();
    m_wheel->removeFromParentAndCleanup(true);
    // One reference goes with the parent and one with each button's action; an action left running
    // would keep the count too high.
    EXPECT_LE(m_wheel->retainCount(), held - 1 - RotationButton::kButtonCount);
    EXPECT_FALSE(GameTips::getInstance()->hasListener(m_wheel));
    m_wheel->release();
}

}  // namespace
}  // namespace gx::test
