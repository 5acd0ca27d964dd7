// The victory window: what it credits from the end reply, its timeline and icons, its finish and its close.
#include "Classes/campaign/CLayerBattleEndRewardShow.h"

#include <gtest/gtest.h>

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
#include "tests/support/NotificationRecorder.h"
#include "tests/support/PopupFixture.h"

namespace gx::test {
namespace {

// Counts the finish calls.
class Finishes : public GxObject {
public:
    void onFinish() { ++count; }
    int count = 0;
};

using Drops = std::vector<std::pair<int, int>>;

class CLayerBattleEndRewardShowTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        GxFileUtils::sharedFileUtils()->addSearchPath("FNT");
        m_finishes = new Finishes();
        DB_User* user = DB_User::getInstance();
        user->setMaxLevel(60);
        user->setLevel(1);
        user->setExp(0);
    }
    void TearDown() override {
        m_finishes->release();
        PopupFixture::TearDown();
    }

    CLayerBattleEndRewardShow* open(const std::string& reward) {
        CLayerBattleEndRewardShow* window =
            CLayerBattleEndRewardShow::create(reward, m_finishes, gxSelector(&Finishes::onFinish), "", true);
        WindowManager::getInstance()->getCurrentSceneNode()->addChild(window);
        return window;
    }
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
    static GxPoint iconAt(size_t index) {
        return GxPoint(245.0f + 118.0f * static_cast<float>(index), 130.0f);
    }
    // The whole timeline with n icons: 0.08 + 0.28 + 0.2 + 0.08, then an icon every 0.08 s.
    static float timeline(size_t icons) { return 0.64f + 0.08f * static_cast<float>(icons > 0 ? icons : 1); }

    Finishes* m_finishes = nullptr;
};

TEST_F(CLayerBattleEndRewardShowTest, TheRepliesRecordsAreCreditedSummedAndShown) {
    struct Case {
        const char* reward;
        int money;
        int exp;
        Drops drops;
        const char* eventRecord;
    };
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
    const int gems = user->getGem();
    const int power = user->getPower();
    const int grain = BagManager::getInstance()->getItemCount(5001);
    open("0|5001#2#7|10#100#0|20#50#0|5001#3#4|80#3#0|30#5#0");
    EXPECT_EQ(BagManager::getInstance()->getItemCount(5001), grain + 5);
    EXPECT_EQ(BagManager::getInstance()->findItem(5001)->value, 4) << "the second grant's own value";
    EXPECT_EQ(user->getMoney(), 1100);
    EXPECT_EQ(user->getExp(), 50);
    EXPECT_EQ(user->getGem(), gems + 3);
    EXPECT_GE(user->getPower(), power + 5);
    EXPECT_EQ(BagManager::getInstance()->findItem(10), nullptr) << "money is not an item";
    EXPECT_EQ(BagManager::getInstance()->findItem(20), nullptr);
}

TEST_F(CLayerBattleEndRewardShowTest, ExperienceWorthTwoLevelsRaisesOneAndTheLevelUpFollowsTheClose) {
    DB_User* user = DB_User::getInstance();
    CLayerBattleEndRewardShow* window =
        open("0|20#" + std::to_string(user->getExpForLevel(2) + user->getExpForLevel(3)));
    EXPECT_EQ(user->getLevel(), 2);
    EXPECT_TRUE(window->isLevelledUp());
    step(timeline(0));
    EXPECT_EQ(texts(window->getPanelLabels()),
              (std::vector<std::string>{"LV : 2", "+" + std::to_string(window->getExpTotal()), "+0"}));
    m_fingers.tap(GxPoint(480.0f, 320.0f));
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_EQ(sounds().back(), "click_normal");
    auto levelUps = childrenOf<CLayerBattleEndLevelUp>(WindowManager::getInstance()->getCurrentSceneNode());
    ASSERT_EQ(levelUps.size(), 1u);
    EXPECT_EQ(levelUps[0]->getNewLevel(), 2);
    EXPECT_FALSE(WindowManager::getInstance()->isSwitching()) << "the level-up window leaves the battle";
}

TEST_F(CLayerBattleEndRewardShowTest, TheDropsComeOneByOneThenTheFinishRunsOnceAndATapCloses) {
    std::vector<std::string> log;
    auto* closes = new NotificationRecorder(CLayerBattleEndRewardShow::kCloseNotification, log);
    CLayerBattleEndRewardShow* window = open("0|5001#2#0|5002#1#0|5003#3#0");
    step(0.64f);
    EXPECT_TRUE(window->getIcons().empty());
    m_fingers.tap(GxPoint(480.0f, 320.0f));
    EXPECT_EQ(window->getParent(), WindowManager::getInstance()->getCurrentSceneNode()) << "still animating";
    step(0.09f);
    ASSERT_EQ(window->getIcons().size(), 1u);
    EXPECT_TRUE(window->getIcons()[0]->getPosition().equals(iconAt(0)));
    EXPECT_EQ(window->getIcons()[0]->getCount(), 2);
    EXPECT_EQ(m_finishes->count, 0);
    step(0.16f);
    ASSERT_EQ(window->getIcons().size(), 3u);
    EXPECT_TRUE(window->getIcons()[2]->getPosition().equals(iconAt(2)));
    EXPECT_FALSE(window->isAnimating());
    EXPECT_EQ(m_finishes->count, 1);
    step(1.0f);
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

TEST_F(CLayerBattleEndRewardShowTest, AnEventRecordOpensTheEventResultWhichOwnsTheFinish) {
    CLayerBattleEndRewardShow* window = open("0|5001#1#0|6#1#20#0#0##5");
    step(timeline(1) + 0.01f);
    EXPECT_FALSE(window->isAnimating());
    EXPECT_EQ(m_finishes->count, 0) << "the event result's to call";
    auto results = childrenOf<CLayerNewEventBattleEnd>(WindowManager::getInstance()->getCurrentSceneNode());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->getZOrder(), INT_MAX - 1);
    EXPECT_EQ(results[0]->getMeritGained(), 20);
    step(3.0f);
    EXPECT_EQ(m_finishes->count, 1) << "at the end of the event result's intro";
    EXPECT_EQ(window->getParent(), WindowManager::getInstance()->getCurrentSceneNode()) << "underneath";
}

}  // namespace
}  // namespace gx::test
