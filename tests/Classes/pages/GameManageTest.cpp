/*
 * Runs the login flow on the loading page against a fake server and follows it to the main or the
 * battle page. Most tests post login data as a notification, wait until no request is pending,
 * then compare the page, the sent requests and a log. That log collects the account record's
 * callbacks and the rank event in the order they happen. Further tests cover retry popups, stored
 * recharges, the recovery tick and time spent in the background. The last fixture swaps the
 * logging callbacks for the game's own record.
 */
#include "Classes/pages/GameManage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/base/GlobalConfig.h"
#include "Classes/battle/NewBattleData.h"
#include "Classes/data/PendingRecharges.h"
#include "Classes/localserver/BattlePeer.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/net/CWeb.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/ResourceManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxSelectors.h"
#include "engine/base/GxString.h"
#include "engine/files/GxFileUtils.h"
#include "engine/files/GxUserDefault.h"
#include "engine/services/GxNotificationCenter.h"
#include "tests/Classes/data/AccountRecordFixture.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/NotificationRecorder.h"
#include "tests/support/RecordingAudioEngine.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;

// The demo account's login data: all its fields.
const std::string kLoginData = "1#" + std::string(36, '%');

// The login flow on the loading page of a launched game, against the fake server with the demo account's
// replies. The account record's operations the flow calls, and the events it posts, go to one log.
class GameManageTest : public GameServerFixture, public GameListener {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        ASSERT_GT(m_server.loadDemoReplies(resourceRoot() + "Server"), 0u);
        // The player's rank is the local server's reckoning from his merit, which the demo replies lack.
        m_server.reply("user/getuserranknum", FakeGameReply::success("12"));
        // As the local server answers the demo account's battles.
        BattlePeer::install(m_server, m_peer);
        GxFileUtils::sharedFileUtils()->addSearchPath("Data");
        // With synchronous loading the preload is finished when it returns, so the loading page
        // can be entered straight after.
        ResourceManager::getInstance()->setSynchronous(true);
        ASSERT_TRUE(ResourceManager::getInstance()->preload(GAME_SCENE_FIRST_LOAD, nullptr, {}));
        ASSERT_TRUE(manager()->enterLoadingPage());
        ASSERT_EQ(page(), GAME_SCENE_LOADING);
        // Battle data left from an earlier test would make isBattleLoaded() answer for the wrong
        // login.
        NewBattleData::destroyInstance();
        addListener(GameManage::kEventRankStored, this);
        m_acceptLogin = true;
        // Callbacks that write to the log stand in for the account record. The first one's result
        // decides whether the login data counts as accepted, and tests steer it through
        // m_acceptLogin.
        manager()->setAccountRecord({
            [this](const std::string& text) {
                m_log.push_back("parse " + text);
                return m_acceptLogin;
            },
            [this](const std::string& body) { m_log.push_back("event info " + body); },
            [this](int rank) { m_log.push_back("event rank " + std::to_string(rank)); },
            [this](const std::string& list) { m_log.push_back("event rank list " + list); },
        });
    }

    void TearDown() override {
        // A page switch left under way would hold the director's scheduler past the case.
        EXPECT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
        removeListener(GameManage::kEventRankStored, this);
        // usePeriod() may have loaded settings from the temporary folder, so they are dropped for
        // the next test.
        GlobalConfig::destroyInstance();
        GameServerFixture::TearDown();
    }

    // The payload is put in quotes, which keeps an empty one visible in the log and tells these
    // entries from the callbacks' own.
    void onEvent(int eventId, std::string payload) override {
        m_log.push_back("event " + std::to_string(eventId) + " '" + payload + "'");
    }

    static GameManage* manager() { return GameManage::getInstance(); }
    static GAME_SCENE_NAME page() { return WindowManager::getInstance()->getCurrentPage(); }

    // Hands the flow its login data directly, as if the request had been answered. That is why
    // User/GetInfo is missing from the requests these tests expect.
    static void postLogin(const std::string& text) {
        GxNotificationCenter::sharedNotificationCenter()->postNotification(GameManage::kLoginNotification,
                                                                           GxString::create(text));
    }

    // Answers requests until none is in flight, also those sent from an answer.
    void waitForAllAnswers() {
        // An answer can send the next request, so one wait is not enough. Each pass waits, then
        // steps the HTTP scheduler, and the loop ends when the loading layer counts nothing
        // pending. A failed ASSERT leaves only this helper.
        do {
            ASSERT_TRUE(waitForAnswers());
            m_httpScheduler->update(1.0f / 30.0f);
        } while (CLayerLoading::getInstance()->getPendingCount() > 0);
    }

    Log actions() const { return m_server.actions(); }

    // Logs in and lets the frame pass in which the tick was scheduled: the scheduler only starts a new
    // timer's clock in the step that finds it.
    void logInAndStartTicking() {
        postLogin(kLoginData);
        waitForAllAnswers();
        director()->getScheduler()->update(0.0f);
    }

    // The recovery period every later login reads.
    void usePeriod(int seconds) {
        // Writes a settings file with this one key, puts its folder ahead of the other search
        // paths and drops the loaded settings. It has to run before the login, which reads the
        // period.
        const std::string folder = writable() + "Update/";
        m_temp.write("writable/Update/globalConfig.xml",
                     "<config><item key=\"secondsPerRegularPowerRecovery\" value=\"" +
                         std::to_string(seconds) + "\"/></config>");
        std::vector<std::string> paths = GxFileUtils::sharedFileUtils()->getSearchPaths();
        paths.insert(paths.begin(), folder);
        GxFileUtils::sharedFileUtils()->setSearchPaths(paths);
        GlobalConfig::destroyInstance();
    }

    // Steps the scheduler directly, so hundreds of seconds pass without waiting. With the default
    // step, one call counts as one second.
    void tick(int times, float seconds = 1.0f) {
        for (int i = 0; i < times; ++i) {
            director()->getScheduler()->update(seconds);
        }
    }

    Log m_log;
    bool m_acceptLogin = true;
    std::shared_ptr<BattlePeer> m_peer = std::make_shared<BattlePeer>(resourceRoot() + "Data/");
};

TEST_F(GameManageTest, LoginAsksForTheEventAndTheExploreDataThenTheBattleAndShowsTheMainPage) {
    postLogin(kLoginData);
    // Notifications are delivered at once, so the data is already parsed here, while none of the
    // answers has been logged.
    EXPECT_EQ(m_log, Log{"parse " + kLoginData});
    waitForAllAnswers();

    // The three event requests and the explore data go out together and are answered as they arrive;
    // the battle follows the explore data.
    Log sent = actions();
    const auto explore = std::find(sent.begin(), sent.end(), "User/GetExplore");
    // A missing User/GetExplore would yield end() and fail here. A missing User/GetBattle would
    // pass, and is caught by the full comparison below.
    EXPECT_LT(explore, std::find(sent.begin(), sent.end(), "User/GetBattle"));
    // The order of arrival varies, so the list is sorted for comparing. The order check above has
    // to come first because sorting moves what its iterator points to.
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (Log{"User/GetBattle", "User/GetExplore", "user/GetActivity", "user/getrank",
                         "user/getuserranknum"}));
    Log answered = m_log;
    // The first entry keeps its place, since parsing must come before everything else. Only the
    // answers behind it are sorted.
    std::sort(answered.begin() + 1, answered.end());
    EXPECT_EQ(answered,
              (Log{"parse " + kLoginData, "event 10086 ''", "event info 1#3#20", "event rank 12",
                   "event rank list 1,孙权,1200,110001,1,32#2,曹操,980,110002,2,30#3,刘备,870,110003,3,29#"
                   "4,江东小霸王,640,110005,4,26"}));
    EXPECT_EQ(page(), GAME_SCENE_MAIN);
    EXPECT_EQ(manager()->getRecoveryPeriod(), 300.0f);
    EXPECT_FALSE(NewBattleData::getInstance()->isBattleLoaded());
}

TEST_F(GameManageTest, ASecondLoginRunsTheWholeSequenceAgain) {
    postLogin(kLoginData);
    waitForAllAnswers();
    postLogin(kLoginData);
    waitForAllAnswers();
    // The event requests go out beside the explore data, so only the count tells the sequence ran twice;
    // the explore data, once in, is kept for the run.
    const Log sent = actions();
    // The first login sends five requests and the second four, because the explore data is not
    // asked for again.
    EXPECT_EQ(sent.size(), 9u);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "User/GetBattle"), 2);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "User/GetExplore"), 1);
    EXPECT_EQ(page(), GAME_SCENE_MAIN);
}

TEST_F(GameManageTest, ALoginWithABattleRunningOnTheServerEntersTheBattlePageOnce) {
    postLogin(kLoginData);
    waitForAllAnswers();
    ASSERT_EQ(page(), GAME_SCENE_MAIN) << "no battle running yet";
    // The battle began on another device of the account's.
    FakeGameRequest create;
    // Asks the battle peer directly to start stage 10101, so the request does not pass through the
    // game's client. The parameters of the earlier User/GetBattle are reused so that it concerns
    // the same account.
    create.action = "user/creatbattle_pve1";
    create.params = m_server.lastRequest("User/GetBattle").params;
    create.params["id"] = "10101";
    ASSERT_EQ(m_peer->answer(create).body.substr(0, 8), "1#10101#");
    // Each entry of the battle page begins the wave with its music.
    RecordingEngine audio;
    // Installed only after the first login, so the recorded sounds belong to the second one.
    CAudio::getInstance()->setEngine(&audio);
    CAudio::getInstance()->loadSettings();

    postLogin(kLoginData);
    waitForAllAnswers();
    // The battle page is reached through a page switch that outlasts the answers, so page and
    // sounds are read only when it has ended.
    ASSERT_TRUE(refreshUntil([] { return !WindowManager::getInstance()->isSwitching(); }));
    EXPECT_EQ(page(), GAME_SCENE_BATTLE);
    const Log sounds = audio.takeSoundNames();
    // The recording engine is a local object, so it is detached before it goes out of scope, after
    // its sounds have been taken.
    CAudio::getInstance()->setEngine(nullptr);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "tavrel_04"), 1) << "entered once";
    NewBattleData* battle = NewBattleData::getInstance();
    EXPECT_EQ(battle->getStageId(), 10101);
    EXPECT_EQ(battle->getUnit(0).unitId, 1000001);
    EXPECT_EQ(battle->getUnit(0).hp, 1200);
    EXPECT_EQ(battle->getUnit(1).countdown, 2);
    EXPECT_EQ(battle->getUnit(NewBattleData::kArmyPosition).hp, BattlePeer::kArmyHp);
    EXPECT_EQ(battle->getOpeningHand().substr(0, 18), "110001,110001,1,0$");
}

// One answer to User/GetBattle, the page the login should end on and whether the battle data
// should hold a battle afterwards.
struct BattleCase {
    const char* name;
    std::string state;
    GAME_SCENE_NAME page;
    bool parsed;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// object's bytes.
void PrintTo(const BattleCase& c, std::ostream* os) {
    *os << c.name;
}

class GameManageBattleTest : public GameManageTest, public ::testing::WithParamInterface<BattleCase> {};

TEST_P(GameManageBattleTest, TheBattleStateChoosesThePage) {
    const BattleCase& c = GetParam();
    // Sent as a raw body because each state already begins with its own status.
    m_server.reply("User/GetBattle", FakeGameReply::raw(c.state));
    postLogin(kLoginData);
    waitForAllAnswers();
    EXPECT_EQ(page(), c.page);
    EXPECT_EQ(NewBattleData::getInstance()->isBattleLoaded(), c.parsed);
}

// A battle of the stage in its first wave; every other field holds its own number.
std::string runningBattle(int stage) {
    // Yields 28 fields: status 1, the stage, 0 for the wave, then the numbers 3 to 27. For stage
    // 10101 the text begins 1#10101#0#3#4.
    std::string state = "1#" + std::to_string(stage) + "#0";
    for (int i = 3; i < 28; ++i) {
        state += "#" + std::to_string(i);
    }
    return state;
}

// The names become part of the test names, so they may contain only letters and digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    States, GameManageBattleTest,
    ::testing::Values(BattleCase{"none", "0#0", GAME_SCENE_MAIN, false},
                      BattleCase{"running", runningBattle(10101), GAME_SCENE_BATTLE, true},
                      // The battle data cannot take it: no empty battle page.
                      BattleCase{"unreadable", "0#1", GAME_SCENE_MAIN, false},
                      BattleCase{"unknownStage", runningBattle(4242), GAME_SCENE_MAIN, false}),
    [](const ::testing::TestParamInfo<BattleCase>& info) { return std::string(info.param.name); });

TEST_F(GameManageTest, StoredRechargesGoOutBeforeTheMainPageOnlyWhenFlagged) {
    struct Case {
        bool flag;
        const char* count;
        Log sent;
    };
    // Only the last case sends anything. The others lack the flag, have a count of zero or have a
    // count that is not a number, though both entries are stored each time.
    for (const Case& c : {Case{false, "2", {}}, Case{true, "0", {}}, Case{true, "x", {}},
                          Case{true, "2", {"data-0", "data-1"}}}) {
        GxUserDefault* defaults = GxUserDefault::sharedUserDefault();
        defaults->setBoolForKey("RechargeKeyFlag", c.flag);
        defaults->setStringForKey("RechargeCount", c.count);
        for (int i = 0; i < 2; ++i) {
            defaults->setStringForKey(("RechargeId" + std::to_string(i)).c_str(), "id-" + std::to_string(i));
            defaults->setStringForKey(("RechargeData" + std::to_string(i)).c_str(),
                                      "data-" + std::to_string(i));
        }
        // The server keeps the requests of all passes, so this one's begin at the index noted
        // here.
        const size_t before = m_server.requests("User/AddGold").size();
        m_server.reply("User/GetBattle", FakeGameReply::raw("0#0"));
        // The recharge request fails on purpose: the main page must be reached all the same.
        m_server.reply("User/AddGold", FakeGameReply::httpError(500));
        postLogin(kLoginData);
        waitForAllAnswers();
        EXPECT_EQ(page(), GAME_SCENE_MAIN);
        Log sent;
        const std::vector<FakeGameRequest> requests = sentRequests("User/AddGold");
        for (size_t i = before; i < requests.size(); ++i) {
            // What goes out as the id parameter is the text stored under RechargeData, not the one
            // under RechargeId.
            sent.push_back(requests[i].params.at("id"));
        }
        EXPECT_EQ(sent, c.sent) << c.flag << " " << c.count;
    }
}

TEST_F(GameManageTest, AFailedLoginRequestKeepsTheStartScreen) {
    // The failure happens before any login data arrives, so the record is not called and a single
    // retry popup lies over the start screen.
    m_server.reply("User/GetInfo", FakeGameReply::httpError(500));
    CWeb::getInstance()->GetInfo("");
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(actions(), Log{"User/GetInfo"});
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(page(), GAME_SCENE_LOADING);
    EXPECT_EQ(popups().size(), 1u);
}

// A request of the login that the server turns down twice, given up at its popup, and the answer its next
// sending gets.
struct GivenUpLoginCase {
    const char* name;
    const char* route;
    FakeGameReply later;
};

void PrintTo(const GivenUpLoginCase& c, std::ostream* os) {
    *os << c.name;
}

class GameManageGiveUpTest : public GameManageTest, public ::testing::WithParamInterface<GivenUpLoginCase> {};

// Given up, the start screen stays with touches free, and the next login (the start button's) goes
// through.
TEST_P(GameManageGiveUpTest, ALoginRequestGivenUpLeavesTheStartScreenWhichLogsInAgain) {
    const GivenUpLoginCase& c = GetParam();
    // The three replies are used in order: the first sending fails, the one retry fails too, and
    // the third answers the new login.
    m_server.script(c.route, {FakeGameReply::httpError(500), FakeGameReply::httpError(500), c.later});
    CWeb::getInstance()->GetInfo("");
    waitForAllAnswers();
    // For the explore data and the battle state, the login data has been accepted by now and the
    // flow is stuck halfway. Giving up must bring it back to the start screen from there as well.
    ASSERT_NO_FATAL_FAILURE(giveUpAfterOneRetry());
    waitForAllAnswers();
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(page(), GAME_SCENE_LOADING);
    EXPECT_FALSE(WindowManager::getInstance()->isSwitching());
    // A lock or a page switch left behind would keep the player from pressing the start button
    // again.
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    EXPECT_TRUE(offerTouch());

    CWeb::getInstance()->GetInfo("");
    waitForAllAnswers();
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(page(), GAME_SCENE_MAIN);
}

// The reply helper adds the leading status itself, so it is cut off kLoginData with substr(2). The
// battle state 0#0 means that no battle is running, which leads to the main page.
INSTANTIATE_TEST_SUITE_P(
    Requests, GameManageGiveUpTest,
    ::testing::Values(GivenUpLoginCase{"loginData", "User/GetInfo",
                                       FakeGameReply::success(kLoginData.substr(2))},
                      GivenUpLoginCase{"exploreData", "User/GetExplore", FakeGameReply::success("")},
                      GivenUpLoginCase{"battleState", "User/GetBattle", FakeGameReply::status('0', "0")}),
    [](const ::testing::TestParamInfo<GivenUpLoginCase>& info) { return std::string(info.param.name); });

TEST_F(GameManageTest, LoginDataTheRecordRefusesStopsTheFlowAndItsPopupAsksAgain) {
    // With a period of 0 each tick would post a change, so three silent ticks show that refused
    // data does not start the recovery timer.
    usePeriod(0);
    NotificationCounter changes(DB_User::kUserInfoChanged);
    m_acceptLogin = false;
    postLogin("1#short");
    waitForAllAnswers();
    tick(3);
    EXPECT_TRUE(actions().empty());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(page(), GAME_SCENE_LOADING);
    ASSERT_EQ(popups().size(), 1u);

    // The record accepts from now on. The popup's retry does not reuse the refused text but asks
    // the server anew, so User/GetInfo is the first request sent.
    m_acceptLogin = true;
    popups()[0]->onRetry();
    waitForAllAnswers();
    EXPECT_TRUE(popups().empty());
    ASSERT_FALSE(actions().empty());
    EXPECT_EQ(actions()[0], "User/GetInfo");
    EXPECT_EQ(page(), GAME_SCENE_MAIN);
}

// The recovery period in seconds, the number of one-second ticks and the change notifications they
// should cause.
struct TickCase {
    const char* name;
    int period;
    int ticks;
    int posts;
};

void PrintTo(const TickCase& c, std::ostream* os) {
    *os << c.name;
}

class GameManageTickTest : public GameManageTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(GameManageTickTest, TheTickPostsOncePerRecoveryPeriod) {
    const TickCase& c = GetParam();
    // The period must be set before the login reads it. The counter is created after the login, so
    // notifications posted during the login do not count.
    usePeriod(c.period);
    logInAndStartTicking();
    NotificationCounter changes(DB_User::kUserInfoChanged);
    tick(c.ticks);
    EXPECT_EQ(changes.count(), c.posts);
}

// With a period of 300, tick 299 is still silent and tick 300 posts. 900 ticks give 900 / 300 = 3
// posts, which shows that the count restarts after each.
INSTANTIATE_TEST_SUITE_P(Periods, GameManageTickTest,
                         ::testing::Values(TickCase{"silentForAPeriodLessASecond", 300, 299, 0},
                                           TickCase{"postsAtThePeriod", 300, 300, 1},
                                           TickCase{"countsAfreshAfterAPost", 300, 900, 3},
                                           TickCase{"periodZeroPostsEveryTick", 0, 5, 5}),
                         [](const ::testing::TestParamInfo<TickCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GameManageTest, TimeAwayGivesAtMostOneAnnouncementThenTheCountStartsAgain) {
    usePeriod(300);
    logInAndStartTicking();
    NotificationCounter changes(DB_User::kUserInfoChanged);
    manager()->onEnterBackground();
    // 1000 s cover three periods of 300 s, yet only one change is announced. The 100 s left over
    // are dropped as well, so the countdown stands at a full 300 and the next post needs 299 + 1
    // ticks.
    m_clock.advance(1000.0);
    manager()->onEnterForeground();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(manager()->getSecondsToNextRecovery(), 300.0f);
    tick(299);
    EXPECT_EQ(changes.count(), 1);
    tick(1);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(GameManageTest, AClockSetBackWhileAwayCountsAsNoTimeAway) {
    usePeriod(300);
    logInAndStartTicking();
    tick(10);
    NotificationCounter changes(DB_User::kUserInfoChanged);
    manager()->onEnterBackground();
    // The difference is negative and is taken as zero. The ten ticks before still count, so 300 -
    // 10 = 290 s remain.
    m_clock.advance(-5000.0);
    manager()->onEnterForeground();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(manager()->getSecondsToNextRecovery(), 290.0f);
}

TEST_F(GameManageTest, EventAnswersReachTheRecordAndOtherIdsAreIgnored) {
    // Events are delivered at once, so this log needs no sorting. The rank is read up to the first
    // character that is not a digit, so 5x gives 5, and the stored event follows it directly. Id
    // 100 leaves no entry.
    GameListener::postEvent(101, "1#4#7");
    GameListener::postEvent(102, "5x");
    GameListener::postEvent(103, "a|b");
    GameListener::postEvent(100, "0");
    EXPECT_EQ(m_log, (Log{"event info 1#4#7", "event rank 5", "event 10086 ''", "event rank list a|b"}));
}

TEST_F(GameManageTest, TheTutorialSwitchFollowsTheStoredSetting) {
    // The setting is read while the manager is built, so each pass stores it first and then
    // replaces the instance.
    for (const bool open : {false, true}) {
        GxUserDefault::sharedUserDefault()->setBoolForKey("GuideOpen", open);
        GameManage::destroyInstance();
        manager();
        EXPECT_EQ(GameGuideManager::isEnabled(), open);
    }
}

// The game's own account record behind the flow, with everything its login reaches fresh.
class GameManageRecordTest : public AccountRecordFixture<GameManageTest> {
protected:
    // The base SetUp() installs the logging callbacks, so the game's own record has to be set
    // after it. In these tests m_log therefore receives no callback entries.
    void SetUp() override {
        AccountRecordFixture<GameManageTest>::SetUp();
        GxFileUtils::sharedFileUtils()->addSearchPath("Uncompressed/");
        manager()->setAccountRecord(GameManage::gameAccountRecord());
    }
};

TEST_F(GameManageRecordTest, TheSampleLoginFillsTheRecordWhichKeepsTheEventThenTheMainPageShows) {
    postLogin(sampleLogin());
    waitForAllAnswers();
    EXPECT_EQ(user()->getName(), "主公");
    // Event 3 with value 20 comes from the demo answer 1#3#20, so the record has taken the event
    // information as well as the login data.
    EXPECT_EQ(user()->getCurEventId(), 3);
    EXPECT_EQ(user()->getCurEventValue(), 20);
    EXPECT_EQ(page(), GAME_SCENE_MAIN);

    // The status says success but there are too few fields, so this reaches the record's own check
    // and is refused there.
    postLogin("1#0%too%short");
    EXPECT_EQ(user()->getName(), "主公") << "refused data changes nothing";
}

}  // namespace
}  // namespace gx::test
