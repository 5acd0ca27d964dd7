// The event battle's result: the merit credited, the rank kept, the rewards reached and granted, the intro
// steps and the finish, the buttons; and the score's breakdown it opens.
#include "Classes/campaign/CLayerNewEventBattleEnd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Classes/campaign/CLayerEventBattleEndDetailWindow.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/EventBattlefieldTable.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/ButtonNormal.h"
#include "engine/labels/GxLabelBMFont.h"
#include "engine/labels/GxLabelTTF.h"
#include "extensions/controls/GxControlButton.h"
#include "extensions/scrollview/GxScrollView.h"
#include "tests/Classes/campaign/BattleEndFixture.h"

namespace gx::test {
namespace {

// Runs the event battle's result screen and the score breakdown it opens against a real scene,
// with a small reward table written to a temporary folder. A test sets the player's old merit and
// rank, creates the screen from a '#'-separated battle record, then reads back the screen, the
// user data and the bag. Those two stores are singletons shared between cases, so the old values
// are set before creation and item counts are compared as differences. The timed tests advance the
// clock step by step and measure each wait from the step before it. The breakdown window has its
// own fixture further down, which creates it directly from a stage, a kill list and two scores.
class CLayerNewEventBattleEndTest : public BattleEndFixture {
protected:
    // The base set-up runs first because the temporary folder it provides is written to here. A
    // later test switches to event 8 or to the absent 99 by changing the second field of the event
    // info.
    void SetUp() override {
        BattleEndFixture::SetUp();
        // Event 7: rewards at 50, 100 and 150 merit; event 8: entries too short to be rewards.
        std::ofstream(m_temp.path() + "t_eventbattlefield.xml")
            << R"(<events><event ID="7" Name="试" CreditLoot="50,5001,1#100,5002,25000#150,5003,2"/>)"
               R"(<event ID="8" Name="短" CreditLoot="50,5001#100"/></events>)";
        // The temporary folder stands first in the search order, so its table is found before one
        // of the same name in the data folders.
        GxFileUtils::sharedFileUtils()->setSearchPaths({m_temp.path(), "Data/", "Uncompressed/", "FNT/"});
        // Dropping the table's instance makes the next use load the XML just written; an instance
        // left by an earlier test would still hold other rewards.
        EventBattlefieldTable::destroyInstance();
        DB_User::getInstance()->setCurEventInfo("1#7#0");
    }

    // The old total and rank must be stored before create, because opening the screen overwrites
    // both: with 90 stored and 20 won, the user's points read 110 afterwards. A second open in the
    // same test therefore has to pass its old values again.
    CLayerNewEventBattleEnd* open(int oldTotal, const std::string& record, int oldRank = 9) {
        DB_User* user = DB_User::getInstance();
        user->setCurEventPoints(oldTotal);
        user->setCurEventMyRank(oldRank);
        CLayerNewEventBattleEnd* screen =
            CLayerNewEventBattleEnd::create(record, m_finishes, gxSelector(&FinishCounter::onFinish));
        WindowManager::getInstance()->getCurrentSceneNode()->addChild(screen, INT_MAX - 1);
        return screen;
    }
    // Builds a full record of seven fields: the merit won is the third, the kill list the sixth
    // and the rank the last. For example, merit(20) gives 6#0#20#40#60#1000001,2;1000002,1#3.
    static std::string merit(int won, int rank = 3) {
        return "6#0#" + std::to_string(won) + "#40#60#1000001,2;1000002,1#" + std::to_string(rank);
    }
    // Returns the label texts in the order they are found, repeats included, which is why the
    // expected lists below name each text twice.
    static std::vector<std::string> plateTexts(CLayerNewEventBattleEnd* screen) {
        std::vector<std::string> found;
        for (GxLabelTTF* label : labelsUnder(screen->getPlate())) {
            found.push_back(label->getString());
        }
        return found;
    }
};

// A threshold counts as reached when the old total is below it and the new total is at or above
// it. State 2 means something was reached, 1 that a reward is still ahead, and 0 that none is
// left.
TEST_F(CLayerNewEventBattleEndTest, TheNewTotalDecidesTheRewardState) {
    struct Case {
        int oldTotal;
        int won;
        int state;
        std::vector<int> reached;
        int next;
        std::vector<std::string> plate;
    };
    // The rows sit on the edges: 99 + 1 reaches 100 exactly, while 100 + 0 does not earn 100 a
    // second time and shows the 50 still missing to 150. From 0, a gain of 200 passes 50, 100 and
    // 150 at once.
    const Case cases[] = {
        {90, 20, 2, {100}, 150, {}},
        {100, 0, 1, {}, 150, {"还差", "还差", "50", "50", "战功获得新的奖励", "战功获得新的奖励"}},
        {99, 1, 2, {100}, 150, {}},
        {150, 0, 0, {}, 0, {"最好的奖励已经被你拿走了!", "最好的奖励已经被你拿走了!"}},
        {0, 200, 2, {50, 100, 150}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.oldTotal) + " + " + std::to_string(c.won));
        // The bag keeps its items from one case to the next, so the count is taken before the
        // screen opens and only the difference is checked.
        const int grain = BagManager::getInstance()->getItemCount(5002);
        CLayerNewEventBattleEnd* screen = open(c.oldTotal, merit(c.won));
        EXPECT_EQ(screen->getOldTotal(), c.oldTotal);
        EXPECT_EQ(screen->getNewTotal(), c.oldTotal + c.won);
        EXPECT_EQ(DB_User::getInstance()->getCurEventPoints(), c.oldTotal + c.won);
        EXPECT_EQ(screen->getRewardState(), c.state);
        EXPECT_EQ(screen->getReachedThresholds(), c.reached);
        EXPECT_EQ(screen->getCells().size(), c.reached.size());
        // The next threshold is compared just in state 1, the state whose plate tells the player
        // how much is missing.
        if (c.state == 1) {
            EXPECT_EQ(screen->getNextThreshold(), c.next);
        }
        const bool got100 = std::find(c.reached.begin(), c.reached.end(), 100) != c.reached.end();
        // The reward is already in the bag right after opening, with no time run, so the grant
        // does not wait for the intro to show its cell.
        EXPECT_EQ(BagManager::getInstance()->getItemCount(5002), grain + (got100 ? 25000 : 0));
        // The plate and the reward cells exclude each other: with a reward reached, no plate is
        // created at all.
        if (c.state == 2) {
            EXPECT_EQ(screen->getPlate(), nullptr);
        } else {
            EXPECT_EQ(plateTexts(screen), c.plate);
        }
        screen->removeFromParentAndCleanup(true);
    }
}

// 25000 is shown as 2 in units of ten thousand, the remainder cut off, while the stored reward
// keeps the full 25000. The second half reaches just the 50 threshold, whose item count is 1.
TEST_F(CLayerNewEventBattleEndTest, AReachedRewardShowsItsThresholdNameAndCountInTenThousands) {
    CLayerNewEventBattleEnd* screen = open(90, merit(20));
    ASSERT_EQ(screen->getCells().size(), 1u);
    GxNode* cell = screen->getCells()[0];
    EXPECT_NE(labelShowing(cell, "X2万"), nullptr);
    EXPECT_EQ(screen->getReachedRewards()[0].itemId, 5002);
    EXPECT_EQ(screen->getReachedRewards()[0].count, 25000);
    screen->removeFromParentAndCleanup(true);

    screen = open(0, merit(60));
    ASSERT_EQ(screen->getCells().size(), 1u);
    for (GxLabelTTF* label : labelsUnder(screen->getCells()[0])) {
        EXPECT_NE(label->getString()[0], 'X') << "a count of 1 shows none";
    }
}

// The stored rank follows the record when merit was gained, even if that sets it to 0. With no
// merit the screen still reports the record's rank 7, but the user keeps the old one.
TEST_F(CLayerNewEventBattleEndTest, TheRankIsKeptOnlyWithMeritAndShortRecordsReadZero) {
    CLayerNewEventBattleEnd* screen = open(0, "6#0#0#0#0##7", 0);
    EXPECT_EQ(screen->getNewRank(), 7);
    EXPECT_EQ(DB_User::getInstance()->getCurEventMyRank(), 0) << "no merit, no rank";
    screen->removeFromParentAndCleanup(true);

    // This record ends after the merit, so the speed score and rank read as 0 and the kill text as
    // empty. Since 5 merit was won, the missing rank replaces the stored 4.
    screen = open(10, "6#0#5", 4);
    EXPECT_EQ(screen->getOldRank(), 4);
    EXPECT_EQ(screen->getMeritGained(), 5);
    EXPECT_EQ(screen->getSpeedScore(), 0);
    EXPECT_EQ(screen->getKillText(), "");
    EXPECT_EQ(screen->getNewRank(), 0);
    EXPECT_EQ(DB_User::getInstance()->getCurEventMyRank(), 0);
    screen->removeFromParentAndCleanup(true);

    screen = open(10, merit(5, 12));
    EXPECT_EQ(DB_User::getInstance()->getCurEventMyRank(), 12);
    screen->removeFromParentAndCleanup(true);
}

// A gain of 500 is above both thresholds of event 8, so the missing item or count is what keeps
// them from being rewards. Event 99 is not in the table; both end in state 0, the same as when
// nothing is left to earn.
TEST_F(CLayerNewEventBattleEndTest, ShortEntriesOrAnUnknownEventGiveNoRewards) {
    for (const char* event : {"1#8#0", "1#99#0"}) {
        SCOPED_TRACE(event);
        DB_User::getInstance()->setCurEventInfo(event);
        CLayerNewEventBattleEnd* screen = open(0, merit(500));
        EXPECT_EQ(screen->getRewardState(), 0);
        EXPECT_TRUE(screen->getReachedRewards().empty());
        screen->removeFromParentAndCleanup(true);
    }
}

// Each wait starts where the one before it ended, so moving one step of the intro shifts the
// checks after it. The reward view is due about 1.32 s after opening: 0.52 + 0.15 + 0.09 + 0.2 +
// 0.36.
TEST_F(CLayerNewEventBattleEndTest, TheIntroCountsTheMeritPopsTheBarsAndFinishesAfterTheLastReward) {
    CLayerNewEventBattleEnd* screen = open(0, merit(200));
    ASSERT_EQ(screen->getCells().size(), 3u);
    GxLabelBMFont* label = screen->getMeritLabel();
    EXPECT_NEAR(runUntil([label] { return label->isVisible(); }), 0.52f, 0.05f) << "S1";
    // Half of the 0.3 s count-up has passed here, so the number must lie strictly between 0 and
    // 200.
    run(0.15f);
    const int counted = std::stoi(label->getString());
    EXPECT_GT(counted, 0);
    EXPECT_LT(counted, 200);
    EXPECT_FALSE(screen->getDetailButton()->isVisible());
    EXPECT_NEAR(runUntil([&screen] { return screen->getDetailButton()->isVisible(); }), 0.09f, 0.05f) << "S2";
    EXPECT_NEAR(runUntil([&screen] { return screen->getTotalBar()->isVisible(); }), 0.2f, 0.05f) << "S3";
    // About 0.44 s have passed since the label appeared (0.15 + 0.09 + 0.2), longer than the
    // count-up, so the final value must stand.
    EXPECT_STREQ(label->getString(), "200") << "counted up in 0.3 s";
    EXPECT_TRUE(screen->getRankBar()->isVisible()) << "S4 with it";
    EXPECT_FALSE(screen->getRewardView()->isVisible());
    EXPECT_NEAR(runUntil([&screen] { return screen->getRewardView()->isVisible(); }), 0.36f, 0.05f) << "S5";
    EXPECT_TRUE(screen->getCells()[0]->isVisible());
    EXPECT_FALSE(screen->getCells()[1]->isVisible());
    EXPECT_TRUE(screen->getConfirmButton()->getParent()->isVisible()) << "S6";
    EXPECT_NEAR(runUntil([&screen] { return screen->getCells()[1]->isVisible(); }), 1.24f, 0.06f);
    EXPECT_EQ(m_finishes->count, 0);
    EXPECT_NEAR(runUntil([&screen] { return screen->getCells()[2]->isVisible(); }), 0.16f, 0.05f);
    EXPECT_EQ(m_finishes->count, 0);
    EXPECT_NEAR(runUntil([this] { return m_finishes->count > 0; }), 0.16f, 0.05f) << "after the third";
    // By the finish the row has scrolled 780 points to the left to bring the later cells into
    // view.
    EXPECT_NEAR(screen->getRewardView()->getContentOffset().x, -780.0f, 1.0f);
    // Running on for two more seconds shows that the finish callback is not sent a second time.
    run(2.0f);
    EXPECT_EQ(m_finishes->count, 1);
}

// With no cells to show, the finish comes at about 1.32 s, the moment at which the reward view
// would have appeared.
TEST_F(CLayerNewEventBattleEndTest, WithoutRewardsItFinishesWithThePlateAndNoMeritLeavesZero) {
    CLayerNewEventBattleEnd* screen = open(150, merit(0));
    EXPECT_NEAR(runUntil([this] { return m_finishes->count > 0; }), 1.32f, 0.08f);
    EXPECT_TRUE(screen->getPlate()->isVisible());
    EXPECT_STREQ(screen->getMeritLabel()->getString(), "0");
    refresh();
    // The notice plate, left of its text.
    EXPECT_TRUE(shownPixelNear(pixelX(480.0f - 190.0f), pixelY(320.0f - 131.5f - 12.0f),
                               gxColor4B{226, 214, 180, 255}, 6))
        << savePng();
}

// Three seconds take the screen past its intro, which without rewards ends at about 1.32 s. The
// breakdown is added to the scene beside the result screen, not under it, and gets its kills
// already parsed from the record.
TEST_F(CLayerNewEventBattleEndTest, DetailOpensTheBreakdownAndConfirmCloses) {
    CLayerNewEventBattleEnd* screen = open(0, merit(20));
    run(3.0f);
    screen->onDetail();
    auto details =
        childrenOf<CLayerEventBattleEndDetailWindow>(WindowManager::getInstance()->getCurrentSceneNode());
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0]->getZOrder(), INT_MAX - 1);
    EXPECT_EQ(details[0]->getKills(), (std::vector<std::pair<int, int>>{{1000001, 2}, {1000002, 1}}));
    EXPECT_EQ(details[0]->getTouchPriority(), -10003);
    EXPECT_EQ(details[0]->getCloseButton()->getTouchPriority(), -10103);
    // The sounds recorded so far are taken and dropped, so the later check sees just the click of
    // the confirm.
    sounds();
    // Confirming removes the screen from the scene; the extra reference keeps it alive so that its
    // parent can still be read, and is given back at the end.
    screen->retain();
    screen->onConfirm();
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_EQ(sounds(), std::vector<std::string>{"click_normal"});
    screen->release();
}

class CLayerEventBattleEndDetailWindowTest : public BattleEndFixture {
protected:
    // The two scores stay at 40 and 60, so the tests vary just the stage and the kill list.
    CLayerEventBattleEndDetailWindow* open(int stage, const std::string& kills) {
        CLayerEventBattleEndDetailWindow* window =
            CLayerEventBattleEndDetailWindow::create(stage, kills, 40, 60, -10002);
        WindowManager::getInstance()->getCurrentSceneNode()->addChild(window, INT_MAX - 1);
        return window;
    }
};

// The kill list is split at semicolons, and an entry is kept if it has both an id and a count.
// Here the entry with no count and the two empty ones drop out, leaving two kills.
TEST_F(CLayerEventBattleEndDetailWindowTest, TheListReadsTheStageTheKillsAndTheScores) {
    CLayerEventBattleEndDetailWindow* window = open(10101, "1000001,2;1000002;;1000003,5;");
    EXPECT_EQ(window->getStageName(), "黄巾之乱·其一");
    EXPECT_EQ(window->getBaseMerit(), 100);
    EXPECT_EQ(window->getKills(), (std::vector<std::pair<int, int>>{{1000001, 2}, {1000003, 5}}))
        << "no count: skipped";
    GxNode* list = window->getScoreList()->getContainer();
    EXPECT_NE(labelShowing(list, "通关得分"), nullptr);
    EXPECT_NE(labelShowing(list, "黄巾之乱·其一:"), nullptr);
    EXPECT_NE(labelShowing(list, "100"), nullptr);
    EXPECT_NE(labelShowing(list, "速度:"), nullptr);
    EXPECT_NE(labelShowing(list, "40"), nullptr);
    EXPECT_NE(labelShowing(list, "60"), nullptr);
    const std::vector<float>& headers = window->getHeaderYs();
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_EQ(headers[0], 90.0f);
    // Without kills the second header lies at exactly 169, so the kill rows push it down. The
    // third follows at a fixed distance of 117, whatever the number of kills.
    EXPECT_GT(headers[1], 169.0f);
    EXPECT_EQ(headers[2], headers[1] + 62.0f + 55.0f);
}

// A stage or enemy without a known name is shown by its id, and an unknown stage is worth no base
// merit.
TEST_F(CLayerEventBattleEndDetailWindowTest, NoKillsOrUnknownNamesAndALongListThatOpensAtItsTop) {
    CLayerEventBattleEndDetailWindow* window = open(4242, "");
    EXPECT_EQ(window->getStageName(), "4242");
    EXPECT_EQ(window->getBaseMerit(), 0);
    EXPECT_EQ(window->getHeaderYs()[1], 169.0f) << "no kills";
    window->removeFromParentAndCleanup(true);

    std::string kills;
    for (int i = 0; i < 20; ++i) {
        // The first entry gets the unknown id 777 and the other nineteen a known one. The
        // separator goes before each entry but the first, so the list has no empty entries.
        kills += (i ? ";" : "") + std::to_string(i == 0 ? 777 : 1000001) + ",1";
    }
    window = open(10101, kills);
    EXPECT_NE(labelShowing(window->getScoreList()->getContainer(), "777:"), nullptr)
        << "an unknown enemy's id";
    extension::GxScrollView* list = window->getScoreList();
    const float height = list->getContentSize().height;
    EXPECT_GT(height, 468.0f);
    // The view is 468 high and its offset is measured from the bottom, so the top is in view at
    // 468 minus the content height. Content 600 high, for instance, needs an offset of -132.
    EXPECT_NEAR(list->getContentOffset().y, 468.0f - height, 0.5f) << "the top shows";
}

// Closing takes time: the window is still in the scene after 0.12 s and gone after 0.22 s. A
// second close during that time is ignored, which the single click sound shows.
TEST_F(CLayerEventBattleEndDetailWindowTest, TheCloseButtonShrinksItAway) {
    CLayerEventBattleEndDetailWindow* window = open(10101, "1000001,1");
    // Held across the close, because the window leaves its parent and is still asked for it
    // afterwards.
    window->retain();
    run(0.3f);
    sounds();
    window->onClose(nullptr, 0);
    window->onClose(nullptr, 0);
    EXPECT_EQ(sounds(), std::vector<std::string>{"click_normal"});
    run(0.12f);
    EXPECT_NE(window->getParent(), nullptr);
    run(0.1f);
    EXPECT_EQ(window->getParent(), nullptr);
    window->release();
}

}  // namespace
}  // namespace gx::test
