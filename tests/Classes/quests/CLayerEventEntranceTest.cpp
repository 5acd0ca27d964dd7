/*
 * Opens the event entrance page on the window stack of its fixture and checks what comes to lie on
 * top of it. Input reaches the page in two ways: as payloads posted with kRequestEvent, and as
 * taps and drags made through m_fingers. The tests then compare the topmost window with the page
 * itself, so "nothing opened" means that the page is still on top. Standing and rank list are put
 * into the account before the page opens. The last test posts the event again after the page has
 * closed, to show that its listening ended with it.
 */
#include "Classes/quests/CLayerEventEntrance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/quests/AchievementRanking.h"
#include "Classes/quests/AchievementReward.h"
#include "Classes/quests/ActivitiesReward.h"
#include "Classes/quests/CLayerEventEntranceScrollView.h"
#include "Classes/quests/HeroAchievement.h"
#include "engine/base/GxString.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/scrollview/GxScrollView.h"
#include "tests/Classes/quests/EventEntranceFixture.h"
#include "tests/support/GxTouchCounter.h"

namespace gx::test {
namespace {

using Texts = std::vector<std::string>;

class CLayerEventEntranceTest : public EventEntranceFixture {
protected:
    // The EXPECT inside records a failed push but does not stop the test, so callers still need
    // their own ASSERT before they use the pointer. The refresh lets a frame pass first.
    CLayerEventEntrance* open() {
        auto* page = push<CLayerEventEntrance>(&CLayerEventEntrance::create, nullptr);
        EXPECT_NE(page, nullptr);
        refresh();
        return page;
    }
    // The last entry of the stack is the topmost window. An empty stack gives null instead of
    // reading back() of an empty container.
    static GxLayer* top() { return windows().empty() ? nullptr : windows().back()->getLayer(); }
};

TEST_F(CLayerEventEntranceTest, ThePageScrollsThePanelsFromTheirTop) {
    CLayerEventEntrance* page = open();
    ASSERT_NE(page, nullptr);
    CLayerEventEntranceScrollView* scroll = page->getScrollLayer();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->getPosition().equals(GxPoint(77.0f, 36.5f)));
    extension::GxScrollView* view = scroll->getScrollView();
    EXPECT_FLOAT_EQ(view->getViewSize().width, 820.0f);
    EXPECT_FLOAT_EQ(view->getViewSize().height, 565.0f);
    EXPECT_EQ(view->getDirection(), extension::kGxScrollViewDirectionVertical);
    const float height = scroll->getContainer()->getContentSize().height;
    // The content's top lies at offset plus height, here 580, which is 15 points above the top
    // edge of the 565 high view. With a content height of 1500, for example, the offset would be
    // -920.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 580.0f - height);
    // A lower number is served earlier: the scroll view comes just before the page, and the back
    // button well before both. If the page came first it would swallow the touches meant for them.
    EXPECT_EQ(view->getTouchPriority(), page->getTouchPriority() - 1);
    EXPECT_EQ(page->getBackButton()->getTouchPriority(), page->getTouchPriority() - 100);

    // Drawn for real: the screen's picture at the edge, the page's frame beside the list, and the
    // introduction's light background at the list's top.
    refresh();
    // The two colours are read for the failure message; pixelNear does the comparing, with a
    // tolerance of 4.
    const gxColor4B frame = readPixel(pixelX(60.0f), pixelY(300.0f));
    const gxColor4B introduction = readPixel(pixelX(100.0f), pixelY(500.0f));
    EXPECT_TRUE(pixelNear(pixelX(60.0f), pixelY(300.0f), gxColor4B{52, 30, 22, 255}, 4))
        << frame.r << "," << frame.g << "," << frame.b;
    EXPECT_TRUE(pixelNear(pixelX(100.0f), pixelY(500.0f), gxColor4B{226, 214, 180, 255}, 4))
        << introduction.r << "," << introduction.g << "," << introduction.b;

    // A drag up shows what lies below.
    m_fingers.drag(GxPoint(480.0f, 200.0f),
                   {GxPoint(480.0f, 260.0f), GxPoint(480.0f, 320.0f), GxPoint(480.0f, 400.0f)});
    // The content follows the finger upwards, so the offset grows from its starting value and the
    // lower panels come into view.
    EXPECT_GT(view->getContentOffset().y, 580.0f - height);
}

TEST_F(CLayerEventEntranceTest, EachRequestOpensItsDialogAndOthersNothing) {
    setStanding(150, 2);
    CLayerEventEntrance* page = open();
    ASSERT_NE(page, nullptr);
    struct Case {
        std::string payload;
        const char* opened;  // null: nothing
    };
    // The number before the percent sign picks the dialog and the rest is its list. "3" works
    // without a list, while a bare "0" opens nothing although "0%x" does. Text that is no number
    // must not pass for 0, which would open AchievementReward.
    const Case cases[] = {
        {"3", "ActivitiesReward"},
        {"1%1,甲,950,1,1,20#2,乙,10,1,2,9", "HeroAchievement"},
        {"2%x", "AchievementRanking"},
        {"0%x", "AchievementReward"},
        {"7", nullptr},
        {"", nullptr},
        {"0", nullptr},
        {"甲%x", nullptr},
        {"-1%x", nullptr},
    };
    for (const Case& c : cases) {
        GameListener::postEvent(CLayerEventEntranceGridBox::kRequestEvent, c.payload);
        GxLayer* opened = top();
        if (!c.opened) {
            EXPECT_EQ(opened, page) << "\"" << c.payload << "\"";
            continue;
        }
        ASSERT_NE(opened, page) << c.payload;
        if (auto* ranking = dynamic_cast<HeroAchievement*>(opened)) {
            // Splitting at the first percent sign and then at # leaves two rows; the leading 1
            // that chose the dialog must not appear in them.
            EXPECT_EQ(ranking->getRows(), (Texts{"1,甲,950,1,1,20", "2,乙,10,1,2,9"})) << "the list exactly";
        } else if (auto* merit = dynamic_cast<AchievementReward*>(opened)) {
            EXPECT_EQ(merit->getRows(), Texts{"x"});
            // The payload holds no merit: 150 is the first value given to setStanding above.
            EXPECT_EQ(merit->getMerit(), 150);
        } else if (auto* tiers = dynamic_cast<AchievementRanking*>(opened)) {
            EXPECT_EQ(tiers->getRows(), Texts{"x"});
        } else {
            auto* stages = dynamic_cast<ActivitiesReward*>(opened);
            ASSERT_NE(stages, nullptr) << c.payload;
            // The payload "3" names no battles, so the ids come from the event's own data. Their
            // order counts too: 95009 stands before 95002.
            EXPECT_EQ(stages->getBattleIds(), (std::vector<int>{95001, 95009, 95002, 95003}));
        }
        // Without this the next case would find the previous dialog on top, and the cases that
        // open nothing would fail.
        WindowManager::getInstance()->popWindow(nullptr);
        EXPECT_EQ(top(), page);
    }
}

TEST_F(CLayerEventEntranceTest, TheRankListButtonOpensTodaysRankingOverThePage) {
    setStanding(150, 2);
    // Set before the page opens, because this path has no payload: the button takes its ranking
    // from the account.
    DB_User::getInstance()->setCurEventRankList("1,甲,950,1,1,20");
    CLayerEventEntrance* page = open();
    ASSERT_NE(page, nullptr);
    CLayerEventEntranceGridBox* panels = page->getScrollLayer()->getContainer();
    GxNode* button = panels->getButton(2);
    // Scrolled so the button's panel sits at the list's bottom.
    extension::GxScrollView* view = page->getScrollLayer()->getScrollView();
    // A panel at height 700 needs an offset of -700 to come down to the view's bottom edge.
    // Passing false skips the scroll animation, so the tap point worked out on the next line is
    // already final.
    view->setContentOffset(GxPoint(0.0f, -button->getParent()->getPositionY()), false);
    m_fingers.tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    auto* ranking = dynamic_cast<HeroAchievement*>(top());
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->getRows(), Texts{"1,甲,950,1,1,20"});
}

TEST_F(CLayerEventEntranceTest, BackClosesOnlyThePageWithTheClickSoundAndItListensNoMore) {
    // With a window under the page, the test can tell closing the page from emptying the whole
    // stack.
    auto* below = push<GxLayer>(&AchievementRanking::create, GxString::create("1^5001,1"));
    ASSERT_NE(below, nullptr);
    CLayerEventEntrance* page = open();
    ASSERT_NE(page, nullptr);
    {
        // A touch beside the panel ends at the page.
        const GxTouchCounter behind(page->getTouchPriority() + 1);
        m_fingers.tap(GxPoint(10.0f, 10.0f));
        EXPECT_EQ(behind.began(), 0);
    }

    // Read and thrown away, so that the next call reports nothing but the sound of the tap.
    sounds();
    const GxPoint back = page->getBackButton()->getPosition();
    m_fingers.tap(back);
    EXPECT_EQ(sounds(), Texts{"click_normal"});
    ASSERT_EQ(windows().size(), 1u);
    EXPECT_EQ(top(), below) << "the window below stays";
    refresh();
    // The same payload opens a dialog while the page lives, as the case table above shows, so an
    // unchanged stack proves that the listener is gone.
    GameListener::postEvent(CLayerEventEntranceGridBox::kRequestEvent, "3");
    EXPECT_EQ(windows().size(), 1u) << "the page has left: nothing answers";
}

}  // namespace
}  // namespace gx::test
