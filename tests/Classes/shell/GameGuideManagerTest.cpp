/*
 * Runs the tutorial manager over small scripts written by the tests and observes it from outside:
 * the step on the overlay, the condition names still pending, the ids marked as finished and the
 * battle that gets started. Most tests go through load(), which builds a new manager from a script
 * and a list of finished ids, and then report names with trigger() or call one of the hooks for
 * waves and rounds. The manager, the account, the battle and the tables are shared instances, so
 * SetUp() drops them and the order of writing, dropping and reading matters.
 */
#include "Classes/shell/GameGuideManager.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/CStrategyConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/ItemTable.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/ResourceManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "Classes/ui/GameGuideLayer.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/files/GxFileUtils.h"
#include "engine/files/GxUserDefault.h"
#include "tests/support/GameServerFixture.h"

namespace gx::test {
namespace {

// An upper bound in real time for waiting on the fake server, which the game clock does not drive.
constexpr auto kWallTimeout = std::chrono::seconds(20);

std::string script(const std::string& steps) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tutorial>\n" + steps + "\n</tutorial>\n";
}

// The tutorial over a script of the test's own (and the sample pack's tables), in the running game scene,
// talking to a fake server.
class GameGuideManagerTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // Finishing a step reports to the server, so that request needs an answer prepared in
        // advance.
        m_server.reply("user/UpdateTutorial", FakeGameReply::success(""));
        // The test's own directory comes first, so a file written there wins over one of the same
        // name in the sample pack.
        GxFileUtils::sharedFileUtils()->setSearchPaths({m_temp.path() + "script/", "Data/", "Uncompressed/"});
        GameGuideManager::destroyInstance();
        DB_User::destroyInstance();
        NewBattleData::destroyInstance();
        CStrategyConfig::destroyInstance();
        ItemTable::destroyInstance();
        BattleStageTable::destroyInstance();
        // As the application does at its start: the battle screen listens to the model before any reply.
        NewBattleLayer::getInstance();
    }

    void TearDown() override {
        // Drops the battle model before the base fixture takes down what is below it.
        NewBattleData::destroyInstance();
        GameServerFixture::TearDown();
    }

    // A fresh manager over the steps, with the finished ids the account has when it is made.
    GameGuideManager* load(const std::string& steps, std::vector<int> finished = {}) {
        // The order counts. The script and the finished ids must be in place before getInstance()
        // reads them, because the pending names are worked out once, at reading. The file cache is
        // purged since the same path is rewritten with other content.
        m_temp.write("script/tutorial_new.xml", script(steps));
        GameGuideManager::destroyInstance();
        DB_User::getInstance()->setFinishedGuideSteps(std::move(finished));
        GxFileUtils::sharedFileUtils()->purgeCachedEntries();
        return GameGuideManager::getInstance();
    }

    // A counsellor (id 7, without a card) carrying the strategies of the four slots.
    static void equip(const std::array<int, 4>& slots) {
        CStrategyConfig* config = CStrategyConfig::getInstance();
        // The entry is the counsellor's id followed by the four slots: {0, 152002, 0, 0} becomes
        // "7,0,152002,0,0". A 0 leaves the slot empty.
        config->addEntry("7," + joinInts(std::vector<int>(slots.begin(), slots.end())));
        config->changeCounselor(7);
    }

    static void start(GameGuideManager* guide, int group) {
        // The group is chosen first because the two calls after it work on the current group. The
        // -1 stands for no step finished yet, and the empty report matches no condition, so it
        // brings up the first step that waits for nothing.
        guide->setGuideGroup(group);
        guide->resetStepConditions(-1);
        guide->trigger("");
    }

    // The step the overlay shows, or -1.
    static int shownStep() {
        // An absent overlay gives a null pointer, which the cast passes on, so no separate check
        // is needed.
        auto* layer = dynamic_cast<GameGuideLayer*>(
            GxDirector::sharedDirector()->getRunningScene()->getChildByTag(GameGuideManager::kLayerTag));
        return layer ? layer->getStep().id : -1;
    }

    // Moves the scheduled timers in one step without drawing a frame, so short delays can be
    // tested on both sides of their limit.
    static void advance(float seconds) { GxDirector::sharedDirector()->getScheduler()->update(seconds); }
};

TEST_F(GameGuideManagerTest, ReadingKeepsTheFirstOfARepeatedIdAndSkipsElementsWithoutIdOrScene) {
    GameGuideManager* guide = load(R"(
        <step id="1" scene="4" text="first" condition="select"/>
        <step id="1" scene="4" text="second" condition="popupView"/>
        <step scene="4" id="" condition="closeView"/>
        <other id="2" condition="newRound"/>
        <step id="3" scene="4" preId="1" condition="bossShow"/>)");
    ASSERT_NE(guide->findStep(4, 1), nullptr);
    EXPECT_EQ(guide->findStep(4, 1)->texts, (std::vector<std::string>{"first"}));
    EXPECT_EQ(guide->findStep(4, 2), nullptr);
    // closeView is absent because its step has an empty id, newRound because its element has no
    // scene, and bossShow because step 3 must wait for step 1.
    EXPECT_EQ(guide->getPendingNames(4), (std::vector<std::string>{"select", "popupView"}))
        << "the repeated element's conditions count; a step with a previous step waits for nothing yet";
    EXPECT_TRUE(GameGuideManager::isEnabled());
}

TEST_F(GameGuideManagerTest, OnlyTheLatestReportedNamesAreKept) {
    GameGuideManager* guide = load(R"(<step id="50" scene="6" condition="newRound"/>)");
    // Far more names than are kept, each different, so the ends of the list show which ones were
    // dropped. With N kept out of 0 to 999, the oldest left is 1000 - N.
    for (int i = 0; i < 1000; ++i) {
        guide->trigger("select " + std::to_string(i));
    }
    const std::vector<std::string>& names = guide->getReportedNames();
    ASSERT_EQ(names.size(), GameGuideManager::kReportedNamesKept);
    EXPECT_EQ(names.front(), "select " + std::to_string(1000 - GameGuideManager::kReportedNamesKept));
    EXPECT_EQ(names.back(), "select 999");
}

TEST_F(GameGuideManagerTest, NamesSetAtReadingFollowTheFinishedListOfThatMoment) {
    const std::string steps = R"(<step id="50" scene="6" condition="newRound"/>)";
    // Step 50 is already finished when the script is read, so its condition is never put on the
    // list.
    EXPECT_EQ(load(steps, {50})->getPendingNames(6), std::vector<std::string>{});
    GameGuideManager* guide = load(steps);
    EXPECT_EQ(guide->getPendingNames(6), std::vector<std::string>{"newRound"});
    DB_User::getInstance()->setFinishedGuideSteps({50});
    EXPECT_EQ(guide->getPendingNames(6), std::vector<std::string>{"newRound"}) << "read once";
}

TEST_F(GameGuideManagerTest, AResetAtTheStartOfAGroupNeverPlayedKeepsTheNamesOfTheReading) {
    GameGuideManager* guide = load(R"(<step id="50" scene="6" condition="newRound"/>)");
    // The reset with -1 must not clear newRound, or step 50 could never be reached.
    start(guide, 6);
    EXPECT_EQ(guide->getPendingNames(6), std::vector<std::string>{"newRound"});
    EXPECT_EQ(shownStep(), -1) << "no step without conditions";
    guide->trigger("newRound");
    EXPECT_EQ(shownStep(), 50);
    EXPECT_TRUE(guide->isGuideLayerShown());
}

TEST_F(GameGuideManagerTest, ReportsAdvanceThroughPendingNamesAndFallThroughToStepsWithoutConditions) {
    // Names are separated by semicolons, and a repeated one is kept twice. Step 1 brings in the
    // names, steps 2 and 3 both follow it, and step 4 follows step 3.
    GameGuideManager* guide = load(R"(
        <step id="1" scene="5" trigger="select;select;unlockTrainEnd"/>
        <step id="2" scene="5" preId="1" condition="popupView"/>
        <step id="3" scene="5" preId="1"/>
        <step id="4" scene="5" preId="3" condition="unlockTrainEnd"/>)");
    start(guide, 5);
    EXPECT_EQ(shownStep(), 1);
    EXPECT_EQ(guide->getPendingNames(5), (std::vector<std::string>{"select", "select", "unlockTrainEnd"}));

    // Finishing step 1 opens both followers. Step 2 waits for popupView, so the report of select
    // passes it by and lands on step 3.
    guide->completeStep(1);
    guide->trigger("select");
    EXPECT_EQ(guide->getPendingNames(5), std::vector<std::string>{"unlockTrainEnd"})
        << "both occurrences go with one report; the unlock name survives the new step";
    EXPECT_EQ(shownStep(), 3) << "no step waits for select: the next step without conditions";

    guide->completeStep(3);
    guide->trigger("select");
    EXPECT_EQ(shownStep(), -1) << "nothing after step 3 without conditions: the overlay goes";
    EXPECT_FALSE(guide->isGuideLayerShown());
    EXPECT_EQ(guide->getPendingNames(5), std::vector<std::string>{"unlockTrainEnd"});

    // The name has been pending since step 1, and step 4 both waits for it and follows the
    // finished step 3, so this report takes it off the list and shows the step.
    guide->trigger("unlockTrainEnd");
    EXPECT_EQ(shownStep(), 4);
    EXPECT_EQ(guide->getPendingNames(5), std::vector<std::string>{});
}

TEST_F(GameGuideManagerTest, AGroupWithoutStepsLeavesTheOverlayAlone) {
    GameGuideManager* guide = load(R"(<step id="1" scene="5"/>)");
    start(guide, 5);
    ASSERT_EQ(shownStep(), 1);
    // Group 99 has no steps in the script. That differs from a group that has run out of steps,
    // where the overlay is removed.
    guide->setGuideGroup(99);
    guide->trigger("");
    EXPECT_EQ(shownStep(), 1);
}

// A reset of the tutorial (or the close path) may drop the manager while its overlay is still shown.
TEST_F(GameGuideManagerTest, TheOverlayKeepsItsStepWhenTheManagerGoes) {
    start(load(R"(<step id="1" scene="5" text="first line"/>)"), 5);
    ASSERT_EQ(shownStep(), 1);
    GameGuideManager::destroyInstance();
    // The new script has no step 1, so an overlay that looked its step up in the current manager,
    // or pointed into the old one, would be found out here.
    load(R"(<step id="7" scene="5" text="another script"/>)");
    EXPECT_EQ(shownStep(), 1);
    auto* layer = dynamic_cast<GameGuideLayer*>(
        GxDirector::sharedDirector()->getRunningScene()->getChildByTag(GameGuideManager::kLayerTag));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getStep().texts, std::vector<std::string>{"first line"});
}

TEST_F(GameGuideManagerTest, EndIdsOneAndHundredAreMarkedSentAndStartTheFirstBattleWithTouchesLocked) {
    // The step's own id is 12, but what gets marked as finished are the ids in its end list, here
    // 1 and then 100.
    GameGuideManager* guide = load(R"(<step id="12" scene="1" end="1;100"/>)");
    start(guide, 1);
    // The lock is a counter shared with other users, so the test compares with the count before
    // and not with zero.
    const int locksBefore = CommonUtils::getTouchLockCount();
    guide->completeStep(12);
    EXPECT_TRUE(guide->isGuideDone(1));
    EXPECT_TRUE(guide->isGuideDone(100));
    EXPECT_TRUE(DB_User::getInstance()->isGuideStepFinished(100)) << "in the account record's list";
    // Throws away the copy in memory, so the marks read next must come from storage.
    GxUserDefault::purgeSharedUserDefault();
    EXPECT_TRUE(GxUserDefault::sharedUserDefault()->getBoolForKey("_guide_start_mark_1", false))
        << "flushed at once";
    EXPECT_TRUE(GxUserDefault::sharedUserDefault()->getBoolForKey("_guide_start_mark_100", false));

    // The two ids are sent one after the other, so the test waits for both requests before it
    // reads them.
    ASSERT_TRUE(m_server.waitForRequests(2, kWallTimeout));
    ASSERT_TRUE(waitForAnswers());
    const std::vector<FakeGameRequest> requests = sentRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].params.at("text"), "1");
    EXPECT_EQ(requests[1].params.at("text"), "1,100") << "the whole list each time";

    EXPECT_EQ(CommonUtils::getTouchLockCount(), locksBefore + 1) << "locked until the battle starts";
    // The battle starts after a short delay: not yet at 0.15 s, but by 0.15 + 0.1 = 0.25 s.
    advance(0.15f);
    EXPECT_FALSE(NewBattleData::getInstance()->isBattleLoaded());
    advance(0.1f);
    EXPECT_EQ(NewBattleData::getInstance()->getStageId(), 10000) << "the script's first battle";
    EXPECT_TRUE(NewBattleData::getInstance()->isBattleLoaded());
    // Loading the battle is not the end: the lock is held until the window switch is over, so that
    // has to finish before the count is compared.
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    EXPECT_EQ(CommonUtils::getTouchLockCount(), locksBefore) << "the tutorial's lock is given back";
}

TEST_F(GameGuideManagerTest, ThePendingFirstBattleSurvivesThePageLeaving) {
    GameGuideManager* guide = load(R"(<step id="12" scene="1" end="1"/>)");
    start(guide, 1);
    guide->completeStep(12);
    // Clears the page while the battle is still waiting to start. The delayed start must not hang
    // on the page's nodes, or the touch lock would stay for good.
    GameScene::getInstance()->clearContent();
    advance(0.25f);
    EXPECT_EQ(NewBattleData::getInstance()->getStageId(), 10000);
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(GameGuideManagerTest, DisabledOrWithoutAScriptTheTutorialIsInert) {
    const std::string steps = R"(<step id="1" scene="1"/><step id="2" scene="2" condition="select"/>)";
    for (const bool withScript : {true, false}) {
        SCOPED_TRACE(withScript ? "GuideOpen off" : "no script");
        GameGuideManager* guide = nullptr;
        if (withScript) {
            guide = load(steps);
            // Switched off after reading, so the manager holds steps and pending names that it
            // must now leave alone.
            GameGuideManager::setEnabled(false);
        } else {
            // The step element is not closed, which makes the whole document unreadable.
            m_temp.write("script/tutorial_new.xml", "<tutorial><step id=\"1\" scene=\"1\"></tutorial>");
            GameGuideManager::destroyInstance();
            GxFileUtils::sharedFileUtils()->purgeCachedEntries();
            guide = GameGuideManager::getInstance();
            EXPECT_FALSE(GameGuideManager::isEnabled()) << "a script that is not well-formed disables it";
        }
        // An inert tutorial reports any id as done, even 424242, which is in no script, so code
        // that waits for a chapter is not held up.
        for (const int id : {1, 100, 500, 1200, 424242}) {
            EXPECT_TRUE(guide->isGuideDone(id)) << id;
        }
        // Taken before the calls, because the list may differ between the two cases and what
        // counts is that it does not change.
        const std::vector<std::string> pending = guide->getPendingNames(2);
        start(guide, 1);
        guide->addCondition("select", 2);
        guide->setGuideGroup(2);
        guide->trigger("select");
        EXPECT_EQ(shownStep(), -1);
        EXPECT_EQ(guide->getPendingNames(2), pending) << "neither added nor taken";
        EXPECT_FALSE(guide->startGuide()) << "every chapter reads as finished";
        EXPECT_FALSE(guide->onNewWave());
        EXPECT_FALSE(NewBattleData::getInstance()->isBattleLoaded());
    }
}

TEST_F(GameGuideManagerTest, StartGuideStartsTheNextTownChapterOnceTheFirstBattleIsWon) {
    const std::string steps = R"(<step id="21" scene="2"/><step id="31" scene="3"/>)";
    struct Case {
        std::vector<int> finished;
        bool started;
        int group;
    };
    // Without id 100 the first battle is not won and nothing starts. After it, group 2 is next.
    // With 200 also finished it is group 3, and once 500 is reached none is left. A group of -1
    // means that no group was set.
    for (const Case& c : {Case{{1}, false, -1}, Case{{1, 100}, true, 2}, Case{{1, 100, 200}, true, 3},
                          Case{{1, 100, 200, 300, 400, 500}, false, -1}}) {
        GameGuideManager* guide = load(steps, c.finished);
        EXPECT_EQ(guide->startGuide(), c.started) << c.finished.size();
        EXPECT_EQ(guide->getGuideGroup(), c.group) << c.finished.size();
        // The overlay outlives the manager that load() replaces, and a shown overlay stops
        // startGuide(), so it has to go before the next case.
        guide->hideGuideLayer();
    }
    GameGuideManager* guide = load(steps, {1, 100});
    // Shows a step directly, without choosing a group, so the overlay alone is the reason for the
    // refusal.
    guide->showStep(*guide->findStep(3, 31));
    EXPECT_FALSE(guide->startGuide()) << "an overlay is shown";
    EXPECT_EQ(guide->getGuideGroup(), -1);
}

TEST_F(GameGuideManagerTest, OnNewWaveStartsTheBattleGroupsOrReportsTheWave) {
    const std::string steps = R"(
        <step id="7" scene="0"/><step id="8" scene="1200"/>
        <step id="91" scene="9" condition="newWave"/><step id="92" scene="9" condition="bossShow"/>)";
    const std::vector<int> all = {1, 100, 200, 300, 400, 500, 1200};
    struct Case {
        const char* name;
        std::vector<int> finished;
        int stage;
        int wave;
        bool started;
        int shown;
    };
    // With 100 missing, the first battle starts group 0 and shows step 7. With 1200 missing, group
    // 1200 shows step 8. When both are finished, the wave is only reported and the result is
    // false. Stage 10101 has two waves, so wave 1 is the last and reports bossShow. Wave 0, wave 2
    // and a stage without a record report newWave.
    for (const Case& c : {Case{"first battle", {1}, 10000, 0, true, 7},
                          Case{"after the chapters", {1, 100, 500}, 10101, 0, true, 8},
                          Case{"first of two waves", all, 10101, 0, false, 91},
                          Case{"last of two waves", all, 10101, 1, false, 92},
                          Case{"past the last wave", all, 10101, 2, false, 91},
                          Case{"a stage without a record", all, 4242, 0, false, 91}}) {
        GameGuideManager* guide = load(steps, c.finished);
        // Group 9 belongs to the test and holds one step for each of the two possible reports, so
        // the step shown tells which name was sent.
        guide->setGuideGroup(9);
        NewBattleData* battle = NewBattleData::getInstance();
        battle->clear();
        battle->setStage(c.stage);
        // The wave a turn announces, then moved to.
        ASSERT_TRUE(battle->parseTurnReply("7#" + std::to_string(c.wave))) << c.name;
        // The number after the # in the reply is the announced wave, and it becomes the current
        // one with this call.
        battle->advanceWave();
        EXPECT_EQ(guide->onNewWave(), c.started) << c.name;
        EXPECT_EQ(shownStep(), c.shown) << c.name;
        guide->hideGuideLayer();
    }
}

TEST_F(GameGuideManagerTest, TheStrategyTutorialStartsOnceTheGaugePaysForAnEquippedStrategy) {
    // In "1,30" the second number is the cost: a gauge of 29 is short of it and 30 is enough. The
    // value "0" asks for nothing, so item 151201 qualifies even with an empty gauge.
    m_temp.write("script/t_iteminfo.xml", R"(<items>
        <item itemID="152002" itemType="14" ItemValue="1,30"/>
        <item itemID="151201" itemType="14" ItemValue="0"/>
        <item itemID="151202" itemType="14" ItemValue="5"/>
        <item itemID="151203" itemType="14" ItemValue="1,x"/>
    </items>)");
    const std::string steps = R"(<step id="3" scene="1400"/><step id="4" scene="1410"/>)";
    const std::vector<int> ready = {1, 100, 500, 1200};
    struct Case {
        const char* name;
        std::array<int, 4> slots;
        int gauge;
        std::vector<int> finished;
        int group;
    };
    // Item 152002 leads to group 1410 and item 151201 to group 1400. In the third case the unknown
    // 777, 151202 and 151203 are passed over without ending the search, so the last slot still
    // counts. The fourth lacks chapter 500 and the fifth has both groups finished, so a full gauge
    // does not help.
    for (const Case& c :
         {Case{"gauge short of the cost", {0, 152002, 0, 0}, 29, ready, -1},
          Case{"gauge at the cost", {0, 152002, 0, 0}, 30, ready, 1410},
          Case{"missing item and cost skipped", {777, 151202, 151203, 151201}, 0, ready, 1400},
          Case{"chapter 500 not finished", {151201, 0, 0, 0}, 100, {1, 100, 1200}, -1},
          Case{"already finished", {151201, 152002, 0, 0}, 100, {1, 100, 500, 1200, 1400, 1410}, -1}}) {
        GameGuideManager* guide = load(steps, c.finished);
        // The slots and the gauge are set after load() and before the call, which reads both.
        equip(c.slots);
        NewBattleData::getInstance()->setStrategyGauge(c.gauge);
        EXPECT_EQ(guide->startEquipmentGuide(), c.group != -1) << c.name;
        EXPECT_EQ(guide->getGuideGroup(), c.group) << c.name;
        guide->hideGuideLayer();
    }
}

TEST_F(GameGuideManagerTest, TheRoundHookStartsTheStrategyTutorialOnce) {
    m_temp.write("script/t_iteminfo.xml",
                 R"(<items><item itemID="151201" itemType="14" ItemValue="0"/></items>)");
    GameGuideManager* guide =
        load(R"(<step id="3" scene="1400" condition="newRound"/><step id="4" scene="1400"/>)",
             {1, 100, 500, 1200});
    equip({151201, 0, 0, 0});
    // Starting group 1400 brings up step 4, which has no conditions, and not step 3, although that
    // one waits for newRound.
    guide->onNewRound();
    EXPECT_TRUE(guide->isEquipmentGuideStarted());
    EXPECT_EQ(guide->getGuideGroup(), 1400);
    EXPECT_EQ(shownStep(), 4);
    // Leaves the group by hand, so a second start would be visible as a change back to 1400.
    guide->setGuideGroup(-1);
    guide->onNewRound();
    EXPECT_EQ(guide->getGuideGroup(), -1) << "not started twice";
}

TEST_F(GameGuideManagerTest, ANewPlayerEnteringTheTownMeetsGroupOne) {
    GameGuideManager::destroyInstance();
    // Replaces the fixture's paths, so the sample pack's own script is read and not one written by
    // a test. No finished ids are set, which makes the account a new player's.
    GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Uncompressed/"});
    // Resources then load inside the preload() call, so its result can be checked directly.
    ResourceManager::getInstance()->setSynchronous(true);
    ASSERT_TRUE(ResourceManager::getInstance()->preload(GAME_SCENE_FIRST_LOAD, nullptr, {}));
    WindowManager::getInstance()->switchTo(GAME_SCENE_MAIN, nullptr);
    // The tutorial starts as part of entering the town, so the group is read once the switch has
    // ended.
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    EXPECT_EQ(GameGuideManager::getInstance()->getGuideGroup(), 1);
    EXPECT_EQ(shownStep(), 11) << "the sample script's first step";
    EXPECT_FALSE(NewBattleData::getInstance()->isBattleLoaded());
}

}  // namespace
}  // namespace gx::test
