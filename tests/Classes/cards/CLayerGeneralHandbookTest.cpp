/*
 * Drives the general handbook window against a fake game server: the bag is filled, the window is
 * pushed onto the window stack, and then touches, events and stepped time act on it. A successful
 * summon runs as a chain: a cell is tapped, a dialog confirms, the server's answer raises a card
 * and a cover on the game scene, and a touch on the cover opens the general's page. The checks
 * follow whether the window takes touches, how many touch locks are held and which window is on
 * top, since a broken link in the chain would leave one of these wrong.
 */
#include "Classes/cards/CLayerGeneralHandbook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/cards/CLayerCoverHandbook.h"
#include "Classes/cards/CLayerGeneralHandbookListSel.h"
#include "Classes/cards/CLayerGetNewCardAnimation.h"
#include "Classes/cards/CLayerTrainSecPage.h"
#include "Classes/cards/HandbookGeneralCell.h"
#include "Classes/data/CExchangeManager.h"
#include "Classes/ui/CLayerConfirmationDialog.h"
#include "engine/GxDirector.h"
#include "engine/base/GxInteger.h"
#include "extensions/controls/GxControlButton.h"
#include "tests/Classes/cards/HandbookFixture.h"

namespace gx::test {
namespace {

// The card and the cover of a summon are found among the children of GameScene, not on the window
// stack, so they are counted here while topWindowAs answers for the windows.
class CLayerGeneralHandbookTest : public HandbookFixture {
protected:
    void SetUp() override {
        HandbookFixture::SetUp();
        // The exchange's answers reach the handbook through the manager that applies them.
        CExchangeManager::getInstance();
    }

    CLayerGeneralHandbook* open() {
        return static_cast<CLayerGeneralHandbook*>(
            WindowManager::getInstance()->pushWindow(&CLayerGeneralHandbook::create, nullptr));
    }
    static CLayerGeneralHandbookListSel* list(CLayerGeneralHandbook* handbook) { return handbook->getList(); }

    // Taps the summonable first column and confirms; the server answers with the general.
    void summon(CLayerGeneralHandbook* handbook, const FakeGameReply& answer) {
        // The reply is set before the dialog is confirmed, so it is in place whenever the request
        // goes out.
        m_server.reply("User/Exchange", answer);
        m_fingers.tap(centreOf(list(handbook)->getCell(0)->getCard()));
        auto* question = topWindowAs<CLayerConfirmationDialog>();
        // A fatal assertion leaves this helper but not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(question, nullptr);
        question->onConfirm();
        ASSERT_TRUE(waitForAnswers());
    }
    // The part after the bar carries 110002, the id the tests then expect from the handbook and
    // the reveal.
    static FakeGameReply generalMade() { return FakeGameReply::success("6#310002#20#0|5#110002#1#0"); }

    static std::vector<CLayerGetNewCardAnimation*> reveals() {
        return childrenOf<CLayerGetNewCardAnimation>(GameScene::getInstance());
    }
    static std::vector<CLayerCoverHandbook*> covers() {
        return childrenOf<CLayerCoverHandbook>(GameScene::getInstance());
    }
    // Whether a drag from the point, 200 points to the left (enough in the small test window), reached the
    // list's table.
    bool dragReachesTheTable(CLayerGeneralHandbook* handbook, const GxPoint& from) {
        m_fingers.down(from);
        m_fingers.move(from - GxPoint(200.0f, 0.0f));
        // Read while the finger is still down, because the question is about the drag in progress;
        // the finger is then lifted so that a test can drag again.
        const bool moved = list(handbook)->getTableView()->isTouchMoved();
        m_fingers.up(from - GxPoint(200.0f, 0.0f));
        return moved;
    }
};

TEST_F(CLayerGeneralHandbookTest, TheWindowHoldsTheListUnderItsTitleAndTheBackButton) {
    hold(kMixedBag);
    CLayerGeneralHandbook* handbook = open();
    ASSERT_NE(handbook, nullptr);
    ASSERT_NE(list(handbook), nullptr);
    EXPECT_TRUE(list(handbook)->getPosition().equals(GxPoint(85.0f, 70.0f)));
    // The summonable general leads here, ahead of a lower id. Once it has been summoned, the order
    // becomes 110001, 110002, 110003.
    EXPECT_EQ(list(handbook)->getGeneralIds(), (std::vector<int>{110002, 110001, 110003}));
    const float top = director()->getVisibleSize().height;
    EXPECT_TRUE(handbook->getBackButton()->getPosition().equals(GxPoint(82.0f, top - 48.0f)));
    EXPECT_EQ(handbook->getBackButton()->getTouchPriority(), handbook->getTouchPriority() - 100);
    EXPECT_TRUE(handbook->areTouchesEnabled());
}

TEST_F(CLayerGeneralHandbookTest, OnlyTouchesBeginningInTheListsBoxReachIt) {
    hold(kMixedBag);
    watchBelow();
    CLayerGeneralHandbook* handbook = open();
    // The list stands at x = 85, so the two starts lie one point to either side of its left edge.
    // Both drags end far left of it, at -116 and -114: what counts is where the touch begins.
    EXPECT_FALSE(dragReachesTheTable(handbook, GxPoint(84.0f, 300.0f)));
    EXPECT_TRUE(dragReachesTheTable(handbook, GxPoint(86.0f, 300.0f)));
    EXPECT_EQ(m_touchesBelow, 0) << "the window swallows every touch";
}

TEST_F(CLayerGeneralHandbookTest, WhileASummonIsUnderWayTouchesAndBackAreOff) {
    hold(kMixedBag);
    watchBelow();
    CLayerGeneralHandbook* handbook = open();
    // Posted by hand, so no request and no card take part: "0" turns touches and the back button
    // off, "1" turns them on again.
    GameListener::postEvent(CLayerGeneralHandbookListSel::kEventSummonSent, "0");
    EXPECT_FALSE(handbook->areTouchesEnabled());
    EXPECT_FALSE(handbook->getBackButton()->isEnabled());
    EXPECT_FALSE(dragReachesTheTable(handbook, GxPoint(300.0f, 300.0f)));
    m_fingers.tap(centreOf(handbook->getBackButton()));
    EXPECT_EQ(topWindowAs<CLayerGeneralHandbook>(), handbook);
    EXPECT_EQ(m_touchesBelow, 0);
    GameListener::postEvent(CLayerGeneralHandbookListSel::kEventSummonSent, "1");
    EXPECT_TRUE(handbook->areTouchesEnabled());
    EXPECT_TRUE(handbook->getBackButton()->isEnabled());
}

TEST_F(CLayerGeneralHandbookTest, ASummonRevealsTheGeneralThenItsPageOpensUnderTheCoversTap) {
    hold(kMixedBag);
    CLayerGeneralHandbook* handbook = open();
    ASSERT_NO_FATAL_FAILURE(summon(handbook, generalMade()));
    EXPECT_EQ(handbook->getSummonedGeneralId(), 110002);
    ASSERT_EQ(reveals().size(), 1u);
    ASSERT_EQ(covers().size(), 1u);
    EXPECT_EQ(reveals()[0]->getGeneralId(), 110002);
    EXPECT_EQ(reveals()[0]->getPriority(), -2147473645);
    // Among children of equal z-order the later arrival is drawn above, so the arrival order
    // decides that the cover lies over the card.
    EXPECT_EQ(covers()[0]->getZOrder(), reveals()[0]->getZOrder());
    EXPECT_GT(covers()[0]->getOrderOfArrival(), reveals()[0]->getOrderOfArrival()) << "the cover lies on top";
    EXPECT_FALSE(handbook->areTouchesEnabled());

    // This touch comes at 0.2 s, before the cover answers at 0.25 s. The short run after it shows
    // that an early touch is dropped and not kept for later.
    run(0.2f);
    covers()[0]->touchBegan(nullptr, nullptr);
    run(0.05f);
    ASSERT_EQ(covers().size(), 1u) << "touched within 0.25 s: swallowed";
    EXPECT_EQ(topWindowAs<CLayerGeneralHandbook>(), handbook);

    // By now about 0.65 s have passed and the reveal has handed over its close action, so the
    // handbook can fade the card out. The next test touches the cover before that handover.
    run(0.4f);
    EXPECT_TRUE(handbook->holdsCardCloser());
    covers()[0]->touchBegan(nullptr, nullptr);
    run(0.01f);
    EXPECT_TRUE(covers().empty());
    EXPECT_FALSE(handbook->holdsCardCloser());
    auto* page = topWindowAs<CLayerTrainSecPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getGeneralId(), 110002);
    // The tap lies 0.01 s back, so this is 0.18 s after it and the next run ends at 0.23 s. That
    // brackets the 0.2 s at which touches return and passes the 0.22 s the card layer takes to go.
    run(0.17f);
    EXPECT_FALSE(handbook->areTouchesEnabled());
    run(0.05f);
    EXPECT_TRUE(handbook->areTouchesEnabled()) << "0.2 s after the tap";
    EXPECT_TRUE(reveals().empty()) << "the card faded and went";
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);

    // Closing the page rebuilds the list with the general among the owned.
    page->onBack(nullptr, 0);
    EXPECT_EQ(list(handbook)->getGeneralIds(), (std::vector<int>{110001, 110002, 110003}));
}

TEST_F(CLayerGeneralHandbookTest, ACoverTouchedBeforeTheCardIsHandedOverStillOpensThePage) {
    hold(kMixedBag);
    CLayerGeneralHandbook* handbook = open();
    ASSERT_NO_FATAL_FAILURE(summon(handbook, generalMade()));
    // 0.3 s is late enough for the cover to answer but too early for the close action, so there is
    // nothing to fade the card with. It has to vanish at once, with the lock it still holds.
    run(0.3f);
    ASSERT_FALSE(handbook->holdsCardCloser());
    covers()[0]->touchBegan(nullptr, nullptr);
    run(0.01f);
    ASSERT_NE(topWindowAs<CLayerTrainSecPage>(), nullptr);
    EXPECT_TRUE(reveals().empty()) << "no card left over the page";
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "the card's lock went with it";
    run(0.25f);
    EXPECT_TRUE(handbook->areTouchesEnabled());
    EXPECT_FALSE(handbook->holdsCardCloser());
}

TEST_F(CLayerGeneralHandbookTest, AnotherScreensNewGeneralRaisesNoCover) {
    hold(kMixedBag);
    CLayerGeneralHandbook* handbook = open();
    // The same id a summon from this window would bring; with no summon under way the handbook
    // must leave it alone.
    GameListener::postEvent(CExchangeManager::kEventGeneralObtained, "110002");
    EXPECT_TRUE(reveals().empty());
    EXPECT_TRUE(covers().empty());
    EXPECT_TRUE(handbook->areTouchesEnabled());
}

TEST_F(CLayerGeneralHandbookTest, AFailedSummonSaysSoAndFreesTheWindowAndARetryStillBringsTheGeneral) {
    hold(kMixedBag);
    CLayerGeneralHandbook* handbook = open();
    ASSERT_NO_FATAL_FAILURE(summon(handbook, FakeGameReply::httpError(500)));
    EXPECT_EQ(toasts(), std::vector<std::string>{"召唤失败"});
    EXPECT_TRUE(handbook->areTouchesEnabled());
    EXPECT_TRUE(handbook->getBackButton()->isEnabled());
    ASSERT_EQ(popups().size(), 1u);
    // Gives the toast time to release its own lock, so that a count above zero would mean a lock
    // left over from the failed summon.
    run(0.6f);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << "only the toast's lock was taken, and given back";

    m_server.reply("User/Exchange", generalMade());
    // The retry starts from the error popup and asks no second confirmation. The window was
    // already freed by the failure, yet the late success must still raise card and cover.
    popups()[0]->onRetry();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(reveals().size(), 1u);
    EXPECT_EQ(covers().size(), 1u);
}

TEST_F(CLayerGeneralHandbookTest, LeavingWhileTheCoverWaitsTakesCoverAndCardAlong) {
    hold(kMixedBag);
    CLayerGeneralHandbook* handbook = open();
    ASSERT_NO_FATAL_FAILURE(summon(handbook, generalMade()));
    run(0.1f);
    // Popping may drop the last reference to the window. Held alive through the next second, it
    // shows that the missing page is due to the cancelled cover and not to a destroyed window.
    handbook->retain();
    WindowManager::getInstance()->popWindow(nullptr);
    EXPECT_TRUE(reveals().empty());
    EXPECT_TRUE(covers().empty());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    run(1.0f);
    EXPECT_EQ(topWindowAs<CLayerTrainSecPage>(), nullptr) << "the cover's action never came";
    handbook->release();
}

TEST_F(CLayerGeneralHandbookTest, TheListComesBackWhereItWasAndStartsAfreshAfterBack) {
    hold(kMixedBag);
    CLayerGeneralHandbook* handbook = open();
    list(handbook)->getTableView()->setContentOffset(GxPoint(-60.0f, 0.0f));
    // Cell 1 is 110001; cell 0 is the summonable general and would ask for a summon instead of
    // opening a page.
    list(handbook)->onCellClicked(GxInteger::create(1));
    auto* page = topWindowAs<CLayerTrainSecPage>();
    ASSERT_NE(page, nullptr);
    page->onBack(nullptr, 0);
    ASSERT_EQ(topWindowAs<CLayerGeneralHandbook>(), handbook);
    EXPECT_EQ(list(handbook)->getTableView()->getContentOffset().x, -60.0f);

    handbook->onBack(nullptr, 0);
    // The scroll offset lives in WindowManager under this key. Leaving by the back button has to
    // erase it, or the next window would start at -60.
    EXPECT_EQ(WindowManager::getInstance()->getObject(CLayerGeneralHandbookListSel::kOffsetKey), nullptr);
    CLayerGeneralHandbook* again = open();
    EXPECT_EQ(list(again)->getTableView()->getContentOffset().x, 0.0f) << "the first cell";
}

}  // namespace
}  // namespace gx::test
