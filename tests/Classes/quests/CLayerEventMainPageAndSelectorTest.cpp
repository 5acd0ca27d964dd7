/*
 * Pushes the event's main page over the window already on top and checks its layout, its drawing,
 * its requests to the server and how it closes. Each opening sends three requests, so the fixture
 * scripts their answers before a page is pushed. While these are under way a busy overlay holds
 * the touches; a test that taps the back button has to wait for the answers first. The tutorial
 * test reads and sets the guide group that GameGuideManager shares across openings.
 */
#include "Classes/quests/CLayerEventMainPageAndSelector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/quests/CLayerEventMainPageGridBox.h"
#include "Classes/quests/CLayerEventMainPageScrollView.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/WindowManager.h"
#include "extensions/scrollview/GxScrollView.h"
#include "tests/Classes/quests/EventCardFixture.h"

namespace gx::test {
namespace {

// The page as the town opens it, on the loading page of a launched game.
class CLayerEventMainPageAndSelectorTest : public EventCardFixture {
protected:
    // The base class sets up first, since the answers are scripted on its server. Two answers per
    // action are enough for the test that opens the page twice.
    void SetUp() override {
        EventCardFixture::SetUp();
        for (const char* action : {"user/GetActivity", "user/getuserranknum", "user/getrank"}) {
            m_server.script(action, {FakeGameReply::success("1"), FakeGameReply::success("1")});
        }
    }
    // The cast turns a failed push, or a window of another type, into null, which the callers that
    // use the result check.
    static CLayerEventMainPageAndSelector* openPage() {
        return dynamic_cast<CLayerEventMainPageAndSelector*>(
            WindowManager::getInstance()->pushWindow(&CLayerEventMainPageAndSelector::create, nullptr));
    }
    // Lists the actions in the order in which they were sent. Comparing the whole list also
    // catches an extra request or a changed order.
    std::vector<std::string> eventRequests() const {
        std::vector<std::string> actions;
        for (const FakeGameRequest& request : sentRequests()) {
            actions.push_back(request.action);
        }
        return actions;
    }
};

TEST_F(CLayerEventMainPageAndSelectorTest, TheCardHangsInTheScrollViewTwoPointsBelowItsTop) {
    CLayerEventMainPageAndSelector* page = openPage();
    ASSERT_NE(page, nullptr);
    CLayerEventMainPageScrollView* scroll = page->getScrollLayer();
    ASSERT_NE(scroll, nullptr);
    extension::GxScrollView* view = scroll->getScrollView();
    EXPECT_FLOAT_EQ(view->getViewSize().width, 782.0f);
    EXPECT_FLOAT_EQ(view->getViewSize().height, 500.0f);
    EXPECT_EQ(view->getContainer(), scroll->getCard());
    // The header takes 465 points and a stage 140, so three stages give 465 + 3 * 140 = 885.
    EXPECT_FLOAT_EQ(scroll->getCard()->getContentSize().height, 885.0f) << "three stages";
    // The offset is -387, which puts the card's top at 498 in a view 500 high and leaves the two
    // points of the test's name.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 498.0f - 885.0f);
    EXPECT_FLOAT_EQ(scroll->getPositionX(), 96.0f);
    EXPECT_FLOAT_EQ(scroll->getPositionY(), 31.0f);
}

// What the sample pack draws: the card's straw-ivory header inside the panel's dark frame, on the town's
// dusk.
TEST_F(CLayerEventMainPageAndSelectorTest, ThePageDrawsTheCardInItsPanel) {
    openPage();
    refresh(2);
    EXPECT_TRUE(shownPixelNear(pixelX(800.0f), pixelY(354.0f), gxColor4B{226, 214, 180, 255}))
        << "the header";
    EXPECT_TRUE(shownPixelNear(pixelX(20.0f), pixelY(300.0f), gxColor4B{36, 44, 84, 255}))
        << "beside the panel";
    EXPECT_TRUE(shownPixelNear(pixelX(880.0f), pixelY(300.0f), gxColor4B{52, 30, 22, 255}))
        << "the panel's frame";
}

TEST_F(CLayerEventMainPageAndSelectorTest, EveryEntryAsksForTheEventAgain) {
    openPage();
    // The first round must be answered before the requests are counted and the page is closed.
    ASSERT_TRUE(waitForAnswers());
    const std::vector<std::string> once = {"user/GetActivity", "user/getuserranknum", "user/getrank"};
    EXPECT_EQ(eventRequests(), once);
    sounds();
    // Calls the handler directly, so this test depends neither on the button's place nor on touch
    // dispatch.
    dynamic_cast<CLayerEventMainPageAndSelector*>(topWindow())->onBack();
    EXPECT_EQ(sounds(), std::vector<std::string>{"click_normal"});
    EXPECT_EQ(dynamic_cast<CLayerEventMainPageAndSelector*>(topWindow()), nullptr) << "closed";
    openPage();
    ASSERT_TRUE(waitForAnswers());
    // Both rounds in full, one after the other: a page that kept the first answers and skipped a
    // request on its second opening would fail here.
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(eventRequests(), twice);
}

TEST_F(CLayerEventMainPageAndSelectorTest, TheTutorialGroupStartsWhileItIsNotDone) {
    GameGuideManager* guide = GameGuideManager::getInstance();
    // Any group other than kGuideGroup would do; it shows whether opening the page changes the
    // value.
    guide->setGuideGroup(7);
    openPage();
    EXPECT_EQ(guide->getGuideGroup(), CLayerEventMainPageAndSelector::kGuideGroup);
    WindowManager::getInstance()->popWindow(nullptr);

    // From here the account counts the group as finished. The page was popped before, so the next
    // opening makes the decision anew.
    DB_User::getInstance()->setFinishedGuideSteps({CLayerEventMainPageAndSelector::kGuideGroup});
    guide->setGuideGroup(7);
    openPage();
    EXPECT_EQ(guide->getGuideGroup(), 7) << "a finished group is left alone";
}

TEST_F(CLayerEventMainPageAndSelectorTest, TouchesOutsideThePanelReachNothingBelow) {
    GxLayer* below = topWindow();
    openPage();
    // The watcher counts the touches that get past the page, and the count has to stay at zero.
    watchBelow(WindowManager::getInstance()->getCurrentSceneNode(), 1000);
    step(0.1f);
    m_fingers.tap(GxPoint(30.0f, 300.0f));
    m_fingers.tap(GxPoint(930.0f, 20.0f));
    EXPECT_EQ(m_touchesBelow, 0);
    // Taps beside the panel are swallowed and also leave the page open.
    EXPECT_NE(topWindow(), below);
}

TEST_F(CLayerEventMainPageAndSelectorTest, BackClosesOnlyThePage) {
    GxLayer* below = topWindow();
    CLayerEventMainPageAndSelector* page = openPage();
    ASSERT_TRUE(waitForAnswers()) << "the busy overlay holds touches while the event is asked for";
    step(0.1f);
    sounds();
    GxNode* back = page->getBackButton();
    // The button's position is given in its parent's coordinates, while a tap needs a point on the
    // screen.
    m_fingers.tap(back->getParent()->convertToWorldSpace(back->getPosition()));
    EXPECT_EQ(sounds(), std::vector<std::string>{"click_normal"});
    EXPECT_EQ(topWindow(), below);
}

}  // namespace
}  // namespace gx::test
