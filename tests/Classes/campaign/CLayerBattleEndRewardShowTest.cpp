// The victory window: what it credits from the end reply, its timeline and icons, its finish and its close.
#include "Classes/campaign/CLayerBattleEndRewardShow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "Classes/campaign/CLayerBattleEndLevelUp.h"
#include "Classes/campaign/CLayerNewEventBattleEnd.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CItemAvatar.h"
#include "engine/labels/GxLabelTTF.h"
#include "engine/sprites/GxSprite.h"
#include "tests/Classes/campaign/BattleEndFixture.h"
#include "tests/support/NotificationRecorder.h"

namespace gx::test {
namespace {

using Drops = std::vector<std::pair<int, int>>;

// Follows a victory reward string from the reply to the account, the window's icons and the
// windows that come after it. Creating the window parses the string and credits it at once, while
// the icons, the finish callback and the permission to close arrive as time runs. The fixture's
// finish counter receives that callback, so tests can tell when it ran and how often. Depending on
// the reward, the close or the end of the animation leads on to a level-up window, an event result
// or the main page.
class CLayerBattleEndRewardShowTest : public BattleEndFixture {
protected:
    // A fixed level and no experience make the results exact: 50 points must leave the account at
    // 50 without a level gained.
    void SetUp() override {
        BattleEndFixture::SetUp();
        DB_User* user = DB_User::getInstance();
        user->setMaxLevel(60);
        user->setLevel(1);
        user->setExp(0);
    }
    // The reward is already credited when this returns, before any time runs. The finish goes to
    // m_finishes, which outlives the single window and so adds up over several.
    CLayerBattleEndRewardShow* open(const std::string& reward) {
        CLayerBattleEndRewardShow* window = CLayerBattleEndRewardShow::create(
            reward, m_finishes, gxSelector(&FinishCounter::onFinish), "", true);
        WindowManager::getInstance()->getCurrentSceneNode()->addChild(window);
        return window;
    }
    // Turns the window's drops into pairs, which compare directly with the expected lists and keep
    // their order.
    static Drops drops(const CLayerBattleEndRewardShow* window) {
        Drops found;
        for (const CLayerBattleEndRewardShow::Drop& drop : window->getDrops()) {
            found.emplace_back(drop.itemId, drop.count);
        }
        return found;
    }
    static std::vector<std::string> texts(const std::vector<GxLabelTTF*>& labels) {
        std::vector<std::string> found;
        for (GxLabelTTF* label : labels) {
            found.push_back(label->getString());
        }
        return found;
    }
    // Slots lie 118 points apart from x = 245, so index 2 is at 245 + 236 = 481.
    static GxPoint iconAt(size_t index) {
        return GxPoint(245.0f + 118.0f * static_cast<float>(index), 130.0f);
    }
};

TEST_F(CLayerBattleEndRewardShowTest, TheRepliesRecordsAreCreditedSummedAndShown) {
    struct Case {
        const char* reward;
        int money;
        int exp;
        // Expected in order of first appearance, with repeats merged: 5001 with 2, then 5002, then
        // 5001 with 3 gives {5001, 5} ahead of {5002, 1}.
        Drops drops;
        // Records that begin with 6 are events and never drops. Of two, the later is kept whole,
        // with its own separators; an empty text here means no event.
        const char* eventRecord;
    };
    // After the leading 0, records are split at '|' and their fields at '#': id, count, then a
    // value that may be left out. Id 10 adds to the money and 20 to the experience, and neither
    // becomes a drop. An id that is no number, an empty record and a record without a count add
    // nothing. Sums stop at INT_MAX instead of wrapping.
    const Case cases[] = {
        {"0", 0, 0, {}, ""},
        {"0|5001#2#7|5002#1#0|5001#3#0", 0, 0, {{5001, 5}, {5002, 1}}, ""},
        {"0|10#100#0|20#50#0|30#5#0|40#1#0|80#3#0", 100, 50, {{30, 5}, {40, 1}, {80, 3}}, ""},
        {"0|6#1#10#0#0##3|5001#1#0|6#1#20#5#6#1000001,2#4", 0, 0, {{5001, 1}}, "6#1#20#5#6#1000001,2#4"},
        {"0|5001#2", 0, 0, {{5001, 2}}, ""},
        {"0|abc#5#0||5002#1#0|10", 0, 0, {{5002, 1}}, ""},
        {"0|10#2147483647#0|10#5#0|5001#2147483647|5001#9", INT_MAX, 0, {{5001, INT_MAX}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        CLayerBattleEndRewardShow* window = open(c.reward);
        // The account keeps its gains from case to case, so just the window's own totals are
        // compared here.
        EXPECT_EQ(window->getMoneyTotal(), c.money);
        EXPECT_EQ(window->getExpTotal(), c.exp);
        EXPECT_EQ(drops(window), c.drops);
        EXPECT_EQ(window->hasEventRecord(), std::string(c.eventRecord) != "");
        EXPECT_EQ(window->getEventRecord(), c.eventRecord);
        window->removeFromParentAndCleanup(true);
    }
}

TEST_F(CLayerBattleEndRewardShowTest, EachRecordIsGrantedAsItCameAndTheAccountGainsItsMoneyAndExperience) {
    DB_User* user = DB_User::getInstance();
    user->setMoney(1000);
    // Gems, stamina and grain are compared with what was held before, so the checks don't depend
    // on the account's starting amounts.
    const int gems = user->getGem();
    const int power = user->getPower();
    const int grain = BagManager::getInstance()->getItemCount(5001);
    open("0|5001#2#7|10#100#0|20#50#0|5001#3#4|80#3#0|30#5#0");
    // The two records of 5001 give 2 + 3 = 5 together.
    EXPECT_EQ(BagManager::getInstance()->getItemCount(5001), grain + 5);
    EXPECT_EQ(BagManager::getInstance()->findItem(5001)->value, 4) << "the second grant's own value";
    EXPECT_EQ(user->getMoney(), 1100);
    EXPECT_EQ(user->getExp(), 50);
    // Ids 80 and 30 go to the account's gems and stamina, although the window lists them among its
    // drops.
    EXPECT_EQ(user->getGem(), gems + 3);
    EXPECT_GE(user->getPower(), power + 5);
    EXPECT_EQ(BagManager::getInstance()->findItem(10), nullptr) << "money is not an item";
    EXPECT_EQ(BagManager::getInstance()->findItem(20), nullptr);
}

TEST_F(CLayerBattleEndRewardShowTest, ExperienceWorthTwoLevelsRaisesOneAndTheLevelUpFollowsTheClose) {
    DB_User* user = DB_User::getInstance();
    // Enough experience for levels 2 and 3 together, yet one reward is expected to raise the
    // account by a single level.
    CLayerBattleEndRewardShow* window =
        open("0|20#" + std::to_string(user->getExpForLevel(2) + user->getExpForLevel(3)));
    EXPECT_EQ(user->getLevel(), 2);
    EXPECT_TRUE(window->isLevelledUp());
    ASSERT_GT(runUntil([window] { return !window->isAnimating(); }), 0.0f);
    EXPECT_EQ(texts(window->getPanelLabels()),
              (std::vector<std::string>{"LV : 2", "+" + std::to_string(window->getExpTotal()), "+0"}));
    // Drops the sounds of the build-up, so the next check holds the closing tap's click and the
    // sound that follows it, in that order.
    sounds();
    m_fingers.tap(GxPoint(480.0f, 320.0f));
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"click_normal", "player_levelup"}))
        << "the level-up window's sound as it opens";
    auto levelUps = childrenOf<CLayerBattleEndLevelUp>(WindowManager::getInstance()->getCurrentSceneNode());
    ASSERT_EQ(levelUps.size(), 1u);
    EXPECT_EQ(levelUps[0]->getNewLevel(), 2);
    EXPECT_FALSE(WindowManager::getInstance()->isSwitching()) << "the level-up window leaves the battle";
}

TEST_F(CLayerBattleEndRewardShowTest, TheDropsComeOneByOneThenTheFinishRunsOnceAndATapCloses) {
    std::vector<std::string> log;
    auto* closes = new NotificationRecorder(CLayerBattleEndRewardShow::kCloseNotification, log);
    CLayerBattleEndRewardShow* window = open("0|5001#2#0|5002#1#0|5003#3#0");
    // Light, caption and panel take 0.64 s (0.08 + 0.28 + 0.2 + 0.08), then an icon comes every 0.08 s.
    const float first = runUntil([window] { return !window->getIcons().empty(); });
    EXPECT_NEAR(first, 0.72f, 0.06f);
    // The first icon is in but two are still to come, so this tap must not close the window.
    m_fingers.tap(GxPoint(480.0f, 320.0f));
    EXPECT_EQ(window->getParent(), WindowManager::getInstance()->getCurrentSceneNode()) << "still animating";
    EXPECT_TRUE(window->getIcons()[0]->getPosition().equals(iconAt(0)));
    EXPECT_EQ(window->getIcons()[0]->getCount(), 2);
    EXPECT_EQ(m_finishes->count, 0);
    const float rest = runUntil([window] { return !window->isAnimating(); });
    // Two icons remain at 0.08 s each, which makes 0.16 s.
    EXPECT_NEAR(rest, 0.16f, 0.04f);
    ASSERT_EQ(window->getIcons().size(), 3u);
    EXPECT_TRUE(window->getIcons()[2]->getPosition().equals(iconAt(2)));
    EXPECT_EQ(m_finishes->count, 1);
    // Goes on well past the end of the animation to catch a finish that would run again.
    run(1.0f);
    EXPECT_EQ(m_finishes->count, 1) << "once";
    refresh();
    EXPECT_TRUE(shownPixelNear(pixelX(150.0f), pixelY(220.0f), gxColor4B{226, 214, 180, 255})) << savePng();

    // A finger on an icon holds the window open; a second finger's tap does nothing until it lifts.
    m_fingers.down(iconAt(1), 1);
    EXPECT_FALSE(window->isClosable());
    m_fingers.tap(GxPoint(480.0f, 500.0f), 2);
    EXPECT_EQ(window->getParent(), WindowManager::getInstance()->getCurrentSceneNode());
    m_fingers.up(iconAt(1), 1);
    EXPECT_TRUE(window->isClosable());
    // A cancelled press gives the window back too.
    m_fingers.down(iconAt(0), 1);
    EXPECT_FALSE(window->isClosable());
    m_fingers.cancel(iconAt(0), 1);
    EXPECT_TRUE(window->isClosable());
    EXPECT_TRUE(log.empty());

    // Keeps the window alive after its close, so that a second touch can show that the
    // notification is sent just once.
    window->retain();
    window->touchBegan(nullptr, nullptr);
    EXPECT_EQ(window->getParent(), nullptr);
    window->touchBegan(nullptr, nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"note SYSTEM_BATTLE_REWARD_WINDOW_CLOSE: "}) << "closed once";
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_MAIN) << "the battle left";
    window->release();
    closes->release();
}

// However many distinct drops a victory brings, every one is credited, the row stops at the six icons the
// screen holds, a line under it tells how many more there are, and the finish (the battle's lock) comes
// with the sixth icon, as it does for six drops.
TEST_F(CLayerBattleEndRewardShowTest, DropsPastTheSixthAreCreditedAndCountedInALine) {
    struct Case {
        int drops;
        // Null means that no line is expected, as when all the drops fit in the row.
        const char* line;
    };
    // Set by the case of six drops, which therefore has to come first; the later cases are
    // measured against it.
    float sixDropsFinish = 0.0f;
    for (const Case& c : {Case{6, nullptr}, Case{7, "另有1件物品"}, Case{1000, "另有994件物品"}}) {
        SCOPED_TRACE(c.drops);
        const int lastId = 5000 + c.drops;
        // Read before the window opens, because opening it credits the drops. The last id is 5007
        // for seven drops and 6000 for a thousand.
        const int lastHeld = BagManager::getInstance()->getItemCount(lastId);
        std::string reward = "0";
        // Every id is different, so no two records merge and the number of drops equals the number
        // of records.
        for (int id = 5001; id < 5001 + c.drops; ++id) {
            reward += "|" + std::to_string(id) + "#1#0";
        }
        CLayerBattleEndRewardShow* window = open(reward);
        EXPECT_EQ(window->getDrops().size(), static_cast<size_t>(c.drops));
        EXPECT_EQ(BagManager::getInstance()->getItemCount(lastId), lastHeld + 1) << "the last drop credited";
        ::testing::internal::CaptureStdout();
        // Standard output is captured while the icons come in, because the window logs the number
        // of drops left over during that time.
        const float finished = runUntil([this, window] { return m_finishes->count > 0; });
        const std::string log = ::testing::internal::GetCapturedStdout();
        ASSERT_GT(finished, 0.0f);
        if (c.drops == 6) {
            sixDropsFinish = finished;
        }
        // A thousand drops must finish as soon as six do, so the drops without an icon may not
        // take up any time.
        EXPECT_NEAR(finished, sixDropsFinish, 0.02f);
        EXPECT_FALSE(window->isAnimating());
        ASSERT_EQ(window->getIcons().size(), CLayerBattleEndRewardShow::kMostIcons);
        // Every icon's frame, and the line, on the screen; the line under the frames.
        const GxRect screen(0.0f, 0.0f, 960.0f, 640.0f);
        // Starts at the top edge and falls to the lowest frame corner found; y grows upwards, so
        // the line must end below this value.
        float framesBottom = 640.0f;
        for (CItemAvatar* icon : window->getIcons()) {
            const GxRect frame = icon->getFrame()->boundingBox();
            // The frame's box is in the icon's own coordinates, so both corners are converted to
            // world points before they are compared with the screen.
            const GxPoint low = icon->convertToWorldSpace(frame.origin);
            const GxPoint high = icon->convertToWorldSpace(GxPoint(frame.getMaxX(), frame.getMaxY()));
            EXPECT_TRUE(screen.containsPoint(low) && screen.containsPoint(high)) << high.x;
            framesBottom = std::min(framesBottom, low.y);
        }
        GxLabelTTF* more = window->getMoreLabel();
        if (!c.line) {
            EXPECT_EQ(more, nullptr);
        } else {
            ASSERT_NE(more, nullptr);
            EXPECT_EQ(std::string(more->getString()), c.line);
            const GxRect box = more->boundingBox();
            EXPECT_TRUE(screen.containsPoint(box.origin) &&
                        screen.containsPoint(GxPoint(box.getMaxX(), box.getMaxY())));
            EXPECT_LT(box.getMaxY(), framesBottom);
            // The log must give the same number as the line: 7 - 6 = 1 and 1000 - 6 = 994.
            EXPECT_NE(log.find(std::to_string(c.drops - 6) + " drops beyond the 6 icons shown"),
                      std::string::npos)
                << log;
        }
        run(1.0f);
        EXPECT_EQ(window->getIcons().size(), CLayerBattleEndRewardShow::kMostIcons) << "no more come";
        EXPECT_EQ(m_finishes->count, 1);
        // The counter is shared by all cases; left at 1, it would end the next case's wait at
        // once.
        m_finishes->count = 0;
        window->removeFromParentAndCleanup(true);
    }
}

TEST_F(CLayerBattleEndRewardShowTest, AnEventRecordOpensTheEventResultWhichOwnsTheFinish) {
    // The event record's third field, 20, is the merit that the event result is expected to
    // report.
    CLayerBattleEndRewardShow* window = open("0|5001#1#0|6#1#20#0#0##5");
    ASSERT_GT(runUntil([window] { return !window->isAnimating(); }), 0.0f);
    // With an event record the victory window hands the finish on, so the end of its own animation
    // must not run it.
    EXPECT_EQ(m_finishes->count, 0) << "the event result's to call";
    auto results = childrenOf<CLayerNewEventBattleEnd>(WindowManager::getInstance()->getCurrentSceneNode());
    ASSERT_EQ(results.size(), 1u);
    // Just under the highest possible order, which puts the result above the victory window that
    // stays open.
    EXPECT_EQ(results[0]->getZOrder(), INT_MAX - 1);
    EXPECT_EQ(results[0]->getMeritGained(), 20);
    EXPECT_GT(runUntil([this] { return m_finishes->count > 0; }), 1.0f)
        << "at the end of the event result's intro";
    EXPECT_EQ(window->getParent(), WindowManager::getInstance()->getCurrentSceneNode()) << "underneath";
}

}  // namespace
}  // namespace gx::test
