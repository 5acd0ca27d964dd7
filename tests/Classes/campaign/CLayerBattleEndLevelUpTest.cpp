// The level-up window: the values it takes once from the account, the feature the new level opens, its
// rows coming in, its close and where the close leads.
#include "Classes/campaign/CLayerBattleEndLevelUp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/SystemOpenTable.h"
#include "Classes/shell/WindowManager.h"
#include "engine/labels/GxLabelTTF.h"
#include "tests/Classes/campaign/BattleEndFixture.h"
#include "tests/support/NotificationRecorder.h"

namespace gx::test {
namespace {

// Checks the level-up window from the account change that feeds it to the page its close leads to.
// A test raises the account by one level, which leaves level-up information pending; creating the
// window takes that information, and the getters and row nodes show what it made of it. Simulated
// time then brings in the rows before a touch can close the window. What follows the close depends
// on the current page, so one test first switches to the battle page.
class CLayerBattleEndLevelUpTest : public BattleEndFixture {
protected:
    // A close on the battle page starts a page switch, which takes several frames; it has to end
    // before the base fixture takes things down.
    void TearDown() override {
        ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
        BattleEndFixture::TearDown();
    }

    // The account goes from level 7 to 8 (stamina 30 of a cap of 60 before).
    static void levelUp(int from = 7) {
        DB_User* user = DB_User::getInstance();
        user->setMaxLevel(60);
        user->setLevel(from);
        user->setMaxPower(60);
        user->setPower(30);
        // Adding exactly the experience still missing raises the account by one level, for example
        // from 9 to 10, and leaves the information the window reads.
        user->addExp(user->getExpToNextLevel());
    }
    CLayerBattleEndLevelUp* open() {
        CLayerBattleEndLevelUp* window = CLayerBattleEndLevelUp::create();
        WindowManager::getInstance()->getCurrentSceneNode()->addChild(window);
        return window;
    }
    // Collects the label strings in row order and skips every node that is not a label, so a row
    // compares as its texts alone.
    static std::vector<std::string> texts(const std::vector<GxNode*>& row) {
        std::vector<std::string> found;
        for (GxNode* node : row) {
            if (auto* label = dynamic_cast<GxLabelTTF*>(node)) {
                found.push_back(label->getString());
            }
        }
        return found;
    }
    // A row counts as shown when none of its nodes is hidden; one hidden node is enough to make it
    // false, and an empty row would be true.
    static bool rowShown(const std::vector<GxNode*>& row) {
        for (GxNode* node : row) {
            if (!node->isVisible()) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(CLayerBattleEndLevelUpTest, ItShowsTheLevelUpOnceAndTheFeatureTheNewLevelOpens) {
    levelUp();
    const DB_User* user = DB_User::getInstance();
    CLayerBattleEndLevelUp* window = open();
    EXPECT_EQ(window->getOldLevel(), 7);
    EXPECT_EQ(window->getNewLevel(), 8);
    EXPECT_EQ(window->getOldPower(), 30);
    EXPECT_GT(window->getNewPower(), 30) << "the level's stamina bonus";
    EXPECT_EQ(window->getOldMaxPower(), 60);
    EXPECT_EQ(window->getNewMaxPower(), user->getMaxPower());
    EXPECT_EQ(window->getFeatureText(), "劫粮库") << "the granary raid opens at 8";
    ASSERT_EQ(window->getRows().size(), 4u);
    EXPECT_EQ(texts(window->getRows()[0]),
              (std::vector<std::string>{"体力上限", "60", std::to_string(user->getMaxPower())}));
    EXPECT_EQ(texts(window->getRows()[2]), (std::vector<std::string>{"训练上限", "7", "8"}))
        << "the training caps";
    EXPECT_EQ(texts(window->getRows()[3]), (std::vector<std::string>{"解锁功能", "劫粮库"}));
    EXPECT_FALSE(user->hasLevelUpInfo()) << "taken";

    // Opened with no further level gained: the zeros prove that the first window took the
    // information rather than just reading it.
    CLayerBattleEndLevelUp* second = open();
    EXPECT_EQ(second->getOldLevel(), 0);
    EXPECT_EQ(second->getNewLevel(), 0);
    EXPECT_EQ(second->getNewMaxPower(), 0);
    EXPECT_EQ(second->getFeatureText(), "") << "nothing pending: no feature text";
    EXPECT_EQ(texts(second->getRows()[0]), (std::vector<std::string>{"体力上限", "0", "0"}));
}

TEST_F(CLayerBattleEndLevelUpTest, TheFeatureIsTheHighestOfOneToThreeOpeningAtTheLevel) {
    // The temporary folder comes before Data/ in the search paths, so this table is found first.
    // The table's instance is then destroyed, because one already loaded would keep the old
    // entries.
    std::ofstream(m_temp.path() + "system_open.xml")
        << "<features><feature array_id=\"1\" open_lv=\"10\"/><feature array_id=\"3\" open_lv=\"10\"/>"
           "<feature array_id=\"2\" open_lv=\"12\"/><feature array_id=\"4\" open_lv=\"11\"/>"
           "<feature array_id=\"5\" open_lv=\"12\"/></features>";
    GxFileUtils::sharedFileUtils()->setSearchPaths({m_temp.path(), "Data/"});
    SystemOpenTable::destroyInstance();
    const struct {
        int level;
        const char* text;
    } cases[] = {{10, "追击战"}, {11, "无"}, {12, "名将试炼"}, {9, "无"}};
    // At 10 both 1 and 3 open, and 3 wins. At 11 just 4 opens, which is outside one to three, so
    // the text is the one for nothing. At 12 both 2 and 5 open, and 5 is passed over for 2. At 9
    // nothing opens.
    for (const auto& c : cases) {
        EXPECT_EQ(CLayerBattleEndLevelUp::featureOpeningAt(c.level), c.text) << c.level;
    }
}

TEST_F(CLayerBattleEndLevelUpTest, TheRowsComeInAndOnlyThenATapClosesItWithoutLeavingAPageThatIsNoBattle) {
    levelUp(9);
    CLayerBattleEndLevelUp* window = open();
    EXPECT_EQ(sounds(), std::vector<std::string>{"player_levelup"});
    EXPECT_EQ(window->getFeatureText(), "无");
    window->retain();
    std::vector<std::string> log;
    NotificationRecorder* closes = new NotificationRecorder(CLayerBattleEndLevelUp::kCloseNotification, log);

    run(0.95f);
    EXPECT_FALSE(rowShown(window->getRows()[0]));
    // Kept for comparison with the frames 0.16 s later, since the check is on the movement and not
    // on a fixed starting pattern.
    const std::vector<int> frames = window->getShownArrowFrames();
    EXPECT_EQ(frames.size(), 3u);
    EXPECT_NE(frames, (std::vector<int>{0, 0, 0})) << "the arrows cycle";
    run(0.16f);
    std::vector<int> next = window->getShownArrowFrames();
    // Each arrow takes over its left neighbour's frame and the first takes the last one's: {1, 0,
    // 0} would become {0, 1, 0}.
    EXPECT_EQ(next, (std::vector<int>{frames[2], frames[0], frames[1]})) << "the light moved right";
    // The panel's first row.
    run(0.4f);
    // By now 0.95 + 0.16 + 0.4 = 1.51 s have run: the first row is in and the second is not.
    EXPECT_TRUE(rowShown(window->getRows()[0]));
    EXPECT_FALSE(rowShown(window->getRows()[1]));
    m_fingers.tap(GxPoint(480.0f, 320.0f));
    EXPECT_EQ(window->getParent(), WindowManager::getInstance()->getCurrentSceneNode()) << "not yet closable";
    // Brings the time to 2.41 s. The last row is in, yet the window still refuses to close, so
    // visible rows alone don't make it closable.
    run(0.9f);
    EXPECT_TRUE(rowShown(window->getRows()[3]));
    EXPECT_FALSE(window->isClosable());
    run(0.3f);
    EXPECT_TRUE(window->isClosable()) << "about 2.6 s";
    refresh();
    EXPECT_TRUE(shownPixelNear(pixelX(700.0f), pixelY(181.0f), gxColor4B{226, 214, 180, 255})) << savePng();

    // Cleared before the watcher is added, so the count covers the closing tap alone.
    m_touchesBelow = 0;
    watchBelow(WindowManager::getInstance()->getCurrentSceneNode(), 0);
    m_fingers.tap(GxPoint(480.0f, 320.0f));
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"note levelUp_window_close: "});
    EXPECT_EQ(m_touchesBelow, 0) << "the closing tap was the window's";
    EXPECT_FALSE(WindowManager::getInstance()->isSwitching()) << "no battle to leave";
    EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_LOADING);
    window->touchBegan(nullptr, nullptr);
    EXPECT_EQ(log.size(), 1u) << "closed once";
    closes->release();
    window->release();
}

TEST_F(CLayerBattleEndLevelUpTest, OnTheBattlePageItsCloseLeavesTheBattle) {
    WindowManager::getInstance()->switchTo(GAME_SCENE_BATTLE, nullptr);
    // The window looks at the current page when it closes, so the switch to the battle has to be
    // finished first.
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    // Loads a battle, so that finding none loaded after the close shows that the close dropped it.
    ASSERT_TRUE(NewBattleData::getInstance()->setStage(10101));
    levelUp();
    CLayerBattleEndLevelUp* window = open();
    run(3.0f);
    ASSERT_TRUE(window->isClosable());
    window->touchBegan(nullptr, nullptr);
    EXPECT_FALSE(NewBattleData::getInstance()->isBattleLoaded());
    // The way back to the main page also takes frames; the page is read once the switch is over.
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_MAIN);
}

}  // namespace
}  // namespace gx::test
