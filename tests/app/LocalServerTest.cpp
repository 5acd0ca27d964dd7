#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/base/GlobalConfig.h"
#include "Classes/base/TextUtils.h"
#include "Classes/campaign/CLayerNewEventBattleEnd.h"
#include "Classes/data/AccountLevelRules.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/LegionFormation.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/net/CWeb.h"
#include "Classes/pages/GameManage.h"
#include "Classes/quests/TaskManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/FriendsManage.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "app/AppSettings.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxObject.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxCredentialStore.h"
#include "extensions/network/GxHttpClient.h"
#include "extensions/network/GxHttpRequest.h"
#include "extensions/network/GxHttpResponse.h"
#include "tests/Classes/data/AccountRecordFixture.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GxPollUntil.h"

namespace gx::test {
namespace {

// The new player's and the returning player's accounts.
constexpr const char* kNewPlayer = "10001";
constexpr const char* kVeteran = "10002";
// A morning of the server's clock, and a day.
constexpr int64_t kMorning = 1772413200;
constexpr int64_t kDay = 86400;

// The local server of `--server local` over the sample pack, in the test's writable folder, asked as the
// game asks it; the game's own requests go to it too.
class LocalServerTest : public AccountRecordFixture<GameServerFixture> {
protected:
    void TearDown() override {
        m_local.reset();
        FakeGameServer::setClock(0);
        AccountRecordFixture<GameServerFixture>::TearDown();
    }

    // Starts the server anew, as the next run of the game does.
    void start(bool afresh = false) {
        m_local.reset();
        AppSettings settings;
        settings.localServer = true;
        settings.demoAfresh = afresh;
        std::string error;
        ASSERT_TRUE(applyGameSettings(settings, &m_local, &error)) << error;
        ASSERT_TRUE(setServerAddress(m_local->address()));
    }

    // The whole reply to the account's action (the veteran's by default), with the parameters' text
    // ("&key=value" each).
    std::string ask(const std::string& action, const std::string& params = {},
                    const std::string& account = kVeteran) {
        struct Answer : GxObject {
            void onResponse(extension::GxHttpClient*, extension::GxHttpResponse* response) {
                body.assign(response->getBody().begin(), response->getBody().end());
                done = true;
            }
            std::string body;
            bool done = false;
        };
        auto* answer = new Answer();
        auto* request = new extension::GxHttpRequest();
        request->setType(extension::GxHttpRequest::RequestType::Post);
        request->setUrl(m_local->address() + FakeGameServer::kPath + "?r=" + action);
        const std::string body = "userid=" + account + params;
        request->setBody(body.data(), body.size());
        request->setCallback(answer, gxSelector(&Answer::onResponse));
        extension::GxHttpClient::getInstance()->send(request);
        request->release();
        EXPECT_TRUE(
            gxPollUntil([answer] { return answer->done; }, [this] { m_httpScheduler->update(1.0f / 30.0f); }))
            << action;
        const std::string reply = answer->body;
        answer->release();
        return reply;
    }

    // The reply's fields after its status, cut at separator.
    static std::vector<std::string> fieldsOf(const std::string& reply, const char* separator) {
        return reply.size() > 2 ? splitString(reply.substr(2), separator) : std::vector<std::string>();
    }

    std::vector<std::string> login(const std::string& account = kVeteran) {
        return fieldsOf(ask("User/GetInfo", {}, account), "%");
    }

    // The game logs in as the account: its requests from now on are the account's, and its record holds the
    // login the server answers.
    void signIn(const std::string& account = kVeteran) {
        ASSERT_TRUE(GxCredentialStore::setStrings({{"userID", account}, {"userPassWord", "tavrel"}}));
        ASSERT_TRUE(user()->parseUserInfo(ask("User/GetInfo", {}, account)));
        ASSERT_TRUE(waitForAnswers());
    }

    // What the game shows of the account: the top bar's stamina and its maximum, the level and experience,
    // and the week battles fought today.
    static std::string shown() {
        DB_User* record = user();
        return std::to_string(record->getPower()) + "/" + std::to_string(record->getMaxPower()) + " level " +
               std::to_string(record->getLevel()) + " exp " + std::to_string(record->getExp()) + " week " +
               std::to_string(record->getWeekBattleCount());
    }

    // The account's running battle played to its victory: the end's reply.
    std::string win(const std::string& account = kVeteran) {
        std::string reply;
        for (int turns = 0; reply.find("|10#") == std::string::npos && turns < 80; ++turns) {
            reply = ask("user/battle_pve1", "&stage=0&poke=0,1,2,3,4&enemy=0", account);
        }
        return ask("user/endbattle", {}, account);
    }

    // The first win of 10105 as the game takes it: its 6 stamina once the battle exists, then the
    // experience the victory credits; answers the level-up it brought.
    std::optional<DB_User::LevelUpInfo> firstWinOf10105(const std::string& account = kVeteran) {
        EXPECT_EQ(ask("user/creatbattle_pve1", "&id=10105", account).substr(0, 8), "1#10105#");
        user()->subtractPower(6);
        const std::vector<std::string> end = splitString(win(account), "|");
        if (end.size() < 3 || end[2].substr(0, 3) != "20#") {
            ADD_FAILURE() << "no experience in the victory's answer";
            return std::nullopt;
        }
        user()->addExp(stringToInt(end[2].substr(3)));
        return user()->takeLevelUpInfo();
    }

    // The event result of a week battle's "6" record shown and taken down, as the game shows it: it takes
    // the merit, the rank and the rewards reached into the game's records. Answers how many rewards it
    // reached.
    static size_t showEventResult(const std::string& merit) {
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Uncompressed/", "FNT/"});
        CLayerNewEventBattleEnd* result = CLayerNewEventBattleEnd::create(merit, nullptr, nullptr);
        if (!result) {
            ADD_FAILURE() << "no event result for " << merit;
            return 0;
        }
        WindowManager::getInstance()->getCurrentSceneNode()->addChild(result);
        const size_t reached = result->getReachedRewards().size();
        result->removeFromParentAndCleanup(true);
        return reached;
    }

    // The ids of the account's mails, joined by ",".
    std::string mailIds(const std::string& account = kVeteran) {
        std::vector<int> ids;
        for (const std::string& mail : fieldsOf(ask("User/GetMail", "&time=0", account), "%")) {
            ids.push_back(stringToInt(mail));
        }
        return joinInts(ids, ",");
    }

    std::unique_ptr<FakeGameServer> m_local;
};

// Login fields.
constexpr size_t kName = 1;
constexpr size_t kLevel = 2;
constexpr size_t kCopper = 4;
constexpr size_t kGems = 5;
constexpr size_t kStamina = 7;
constexpr size_t kMaxStamina = 8;
constexpr size_t kItems = 9;
constexpr size_t kWonStages = 12;
constexpr size_t kServerTime = 14;
constexpr size_t kDetails = 17;
constexpr size_t kTutorial = 25;
constexpr size_t kVip = 28;
constexpr size_t kTasks = 27;
constexpr size_t kEvents = 32;

TEST_F(LocalServerTest, EveryPeerSpendsAndCreditsOneAccountThatTheNextRunLogsInWith) {
    start();
    // Each route that changes a balance, each answer telling what the one before left.
    EXPECT_EQ(ask("User/BuyEn"), "1#180#1230#1");
    const std::vector<std::string> mint = fieldsOf(ask("user/GoldToCash", "&count=1"), "#");
    ASSERT_GE(mint.size(), 2u);
    EXPECT_LT(stringToInt(mint[1]), 1230);
    EXPECT_GT(stringToInt(mint[0]), 186000);
    const std::vector<std::string> training = fieldsOf(ask("User/lvup", "&id=110003"), "#");
    ASSERT_EQ(training.size(), 3u);
    EXPECT_LT(stringToInt(training[0]), stringToInt(mint[0]));
    EXPECT_EQ(ask("User/Exchange", "&id=8&count=1"), "1#6#310006#30#0|5#110006#1#0");  // summons 110006
    EXPECT_EQ(ask("User/explore", "&id=1&free=1"), "1#" + mint[1] + "#" + training[0] + "#0|0#310001#5#0");
    EXPECT_EQ(ask("User/GetEveryDay"), "1#1|0#10#2000#0");
    const int gems = stringToInt(mint[1]) - 20;
    EXPECT_EQ(ask("user/Createchallenge"), "1#40103,40102,40101#" + std::to_string(gems));
    EXPECT_EQ(ask("user/SetName", "&name=老将军"), "1#老将军#" + std::to_string(gems));
    EXPECT_EQ(ask("user/UpdateTutorial", "&text=1,100,200,300,400,500,600"), "1#");
    EXPECT_EQ(ask("User/explore", "&id=1&free=1"), "0#2");  // its one free draw is used
    // The mint made the daily mint task ready, the summon the event task of a general gained: each is
    // pushed once.
    EXPECT_EQ(ask("user/push"), "1#1#5,1|3#102,1");
    EXPECT_EQ(ask("user/push"), "1#");

    const std::vector<std::string> account = login();
    ASSERT_GT(account.size(), kDetails);
    EXPECT_EQ(account[kName], "老将军");
    EXPECT_EQ(stringToInt(account[kCopper]), stringToInt(training[0]) + 2000);
    EXPECT_EQ(stringToInt(account[kGems]), gems);
    EXPECT_EQ(account[kStamina], "180");
    const std::string items = "#" + account[kItems] + "#";
    for (const char* held : {"#10,", "#80,", "#110006,1#", "#310001,85#"}) {
        EXPECT_NE(items.find(held), std::string::npos) << held << " in " << items;
    }
    EXPECT_EQ(items.find("#310006,"), std::string::npos) << items;
    EXPECT_NE(("#" + account[kDetails]).find("#110003,6,"), std::string::npos) << account[kDetails];
    EXPECT_NE(("#" + account[kDetails]).find("#110006,1,"), std::string::npos) << account[kDetails];
    EXPECT_EQ(account[kTutorial], "1,100,200,300,400,500,600");
    EXPECT_EQ(account[kTasks], "1001;1,0#2,0#3,3#4,1#5,1");
    EXPECT_EQ(account[kEvents], "1;101,2#102,1;");
    // The battle peer knows the summoned general.
    EXPECT_EQ(ask("User/EditBattleArray", "&id=1&info=110006$110001$110002$110003$110005"), "1#1");
    const std::vector<std::string> left = login();

    start();
    std::vector<std::string> again = login();
    ASSERT_EQ(again.size(), left.size());
    again[kServerTime] = left[kServerTime];
    EXPECT_EQ(again, left);
    EXPECT_EQ(ask("User/GetEveryDay"), "0#今日奖励已领取");

    start(true);
    EXPECT_EQ(login()[kGems], "1280");
}

// Each demo player has won only stages he could reach and has his level's stamina maximum; the patron
// reaches what needs VIP 8 and his equipment and fragments: a promotion, a break-through and the VIP draw.
TEST_F(LocalServerTest, EachDemoPlayerWonWhatHeCouldReachAndThePatronPromotesAndBreaksThrough) {
    start();
    const BattleStageTable stages(std::string(GX_RES_DIR) + "/Data/t_battleinfo.xml");
    for (const char* token : {"local-demo-player", "local-demo-veteran", "local-demo-patron"}) {
        SCOPED_TRACE(token);
        const std::vector<std::string> created =
            fieldsOf(ask("User/CreatUser", std::string("&token=") + token), "#");
        ASSERT_FALSE(created.empty());
        const std::vector<std::string> account = login(created[0]);
        ASSERT_GT(account.size(), kVip);
        const std::vector<int> won = splitToInts(account[kWonStages], ",");
        for (const int stage : won) {
            const BattleStageRecord* record = stages.find(stage);
            ASSERT_NE(record, nullptr) << stage;
            const int before = record->getLastBattle();
            EXPECT_TRUE(before == 0 || std::find(won.begin(), won.end(), before) != won.end())
                << stage << " after " << before;
        }
    }
    // Each one's stamina maximum is his level's, as a level-up sets it.
    GlobalConfig* config = GlobalConfig::getInstance();
    for (const char* account : {"10001", "10002", "10011"}) {
        const std::vector<std::string> fields = login(account);
        ASSERT_GT(fields.size(), kMaxStamina);
        EXPECT_EQ(stringToInt(fields[kMaxStamina]),
                  levelUpStamina(stringToInt(fields[kLevel]), 0, config->getIntValue("baseMaxPower"),
                                 config->getIntValue("baseLvUpPower"))
                      .maxPower)
            << account;
    }
    const std::string patron = "10011";
    EXPECT_GE(stringToInt(login(patron)[kVip]), 8);
    EXPECT_EQ(ask("User/general_lvup", "&id=110001", patron), "1#110001#3");
    EXPECT_EQ(ask("user/GeneralRarityUp", "&id=110002", patron), "1#110002#5");
    EXPECT_EQ(ask("user/equip_general", "&id=110025&equipid=200004&src=1", patron), "1#110025#200004#1");
    EXPECT_EQ(ask("User/general_lvup", "&id=110025", patron), "1#110025#2");
    EXPECT_EQ(ask("User/explore", "&id=3&free=0", patron).substr(0, 2), "1#");
}

// The returning player's game and the local server agree at every step: the stamina a battle takes as it
// starts, what a level-up adds to the stamina and its maximum, a sweep paid from what the game shows, a week
// battle with today's attempt, a daily task handed in, an invitation accepted; then a new day brings the
// daily task back, and the next run tells the same again. The power the others see of him is the one his
// legion editor shows.
TEST_F(LocalServerTest, TheGameAndTheServerAgreeThroughALevelUpABattleANewDayAndARestart) {
    FakeGameServer::setClock(kMorning);
    start();
    ASSERT_NO_FATAL_FAILURE(showLoadingPage());
    ASSERT_NO_FATAL_FAILURE(signIn());
    EXPECT_EQ(shown(), "60/69 level 20 exp 1500 week 2");

    // Stage 10105 costs 6, which the game takes once the battle exists; its first win is worth what the
    // next level needs, which the victory credits: level 21 adds 10 + 20 stamina and one of maximum.
    const std::optional<DB_User::LevelUpInfo> levelUp = firstWinOf10105();
    ASSERT_TRUE(levelUp.has_value());
    EXPECT_EQ(levelUp->powerAfter, 84);
    EXPECT_EQ(levelUp->maxPowerAfter, 70);
    const std::string levelled = shown();
    EXPECT_EQ(levelled, "84/70 level 21 exp 0 week 2");
    ASSERT_NO_FATAL_FAILURE(signIn());
    EXPECT_EQ(shown(), levelled) << "the next login";

    // A sweep of 10101 takes its 6 from what the game shows (not from what it showed before the level).
    const std::vector<std::string> sweep = splitString(ask("User/MopUp", "&id=10101&count=1"), "$");
    EXPECT_EQ(splitString(sweep.back(), "#"), (std::vector<std::string>{"21", "2415", "78", "186300"}));
    // Today's last week battle: the granary's free stage, its attempt taken as it starts.
    ASSERT_LT(user()->getWeekBattleCount(),
              GlobalConfig::getInstance()->getIntValue("WeeklyEventDailyLimit"));
    ASSERT_EQ(ask("user/creatbattle_pve1", "&id=30101").substr(0, 8), "1#30101#");
    user()->addWeekBattleCount(1);
    ASSERT_EQ(ask("user/cancelbattle1"), "1#0");
    // Daily task 3 is ready and handed in through the game's task list; the recharge task is not, since no
    // demo player has recharged.
    TaskManager* tasks = TaskManager::getInstance();
    EXPECT_FALSE(tasks->canFinishTask(1));
    int handedIn = -1;
    tasks->finishTask(3, [&handedIn](int, TaskErrorType result) { handedIn = result; });
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(handedIn, TASK_OK);
    // The invitation of mail 4 accepted: its sender is a friend, and the mail is gone.
    CWeb::getInstance()->addFriend(4);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(FriendsManage::getInstance()->getFriendCount(), 3);
    EXPECT_EQ(mailIds(), "1,2,3");

    ASSERT_NO_FATAL_FAILURE(signIn());
    EXPECT_EQ(shown(), "78/70 level 21 exp 2415 week 3");
    EXPECT_EQ(tasks->findTask(3), nullptr);

    // The next day: the daily task is back from nought and the week battles too; the stamina above its
    // maximum stays.
    FakeGameServer::setClock(kMorning + kDay);
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_NE(tasks->findTask(3), nullptr);
    EXPECT_EQ(tasks->getTaskValue(3), 0);
    const std::string nextDay = shown();
    EXPECT_EQ(nextDay, "78/70 level 21 exp 2415 week 0");

    // The next run, a game started afresh over the same folder.
    start();
    destroyAllConfigSingletons();
    ASSERT_NO_FATAL_FAILURE(signIn());
    EXPECT_EQ(shown(), nextDay);
    EXPECT_NE(TaskManager::getInstance()->findTask(3), nullptr);
    EXPECT_EQ(mailIds(), "1,2,3") << "the invitation accepted stays gone";
    EXPECT_EQ(ask("User/addFriend", "&id=4"), "0#1");

    // His profile, as the new player's friends list and search find it.
    const int legionPower = CFormationConfig::getInstance()->getCurrentFormation()->getPower();
    EXPECT_EQ(legionPower, 14249);
    EXPECT_NE(("," + fieldsOf(ask("User/SearchFriend", "&str=老将", "10001"), "#")[0] + ",").find(",10002,"),
              std::string::npos);
    OtherPlayerInfo profile;
    ASSERT_TRUE(profile.parse(fieldsOf(ask("User/GetPlayerInfo", "&id=10002", "10001"), "^")[0]));
    EXPECT_EQ(profile.getBattlePower(), legionPower);
}

// The new player's game and the local server agree on what his first battles bring: the stamina maximum
// of his level before and after his first level-up; a stage won and a stage swept counted for the daily
// task of three stages, week battles for the one of two event battles as each starts; and the merit
// rewards his first week battle reaches, which the game's event result grants and the next run still holds.
TEST_F(LocalServerTest, TheNewPlayersFirstBattlesCountForTheirTasksAndTheirMeritRewardsStay) {
    FakeGameServer::setClock(kMorning);
    start();
    ASSERT_NO_FATAL_FAILURE(showLoadingPage());
    ASSERT_NO_FATAL_FAILURE(signIn(kNewPlayer));
    user()->setCurEventInfo(ask("user/GetActivity", {}, kNewPlayer));
    EXPECT_EQ(shown(), "38/50 level 1 exp 0 week 0");
    // Daily tasks 3 (three stages) and 4 (two event battles) as the task list shows them.
    const auto progress = [] {
        TaskManager* tasks = TaskManager::getInstance();
        return std::to_string(tasks->getTaskValue(3)) + "/" + std::to_string(tasks->getTaskTarget(3)) + " " +
               std::to_string(tasks->getTaskValue(4)) + "/" + std::to_string(tasks->getTaskTarget(4));
    };
    EXPECT_EQ(progress(), "1/3 0/2");

    // His first win of 10105 (6 stamina) is worth level 2: 10 stamina more, and the maximum of level 2.
    const std::optional<DB_User::LevelUpInfo> levelUp = firstWinOf10105(kNewPlayer);
    ASSERT_TRUE(levelUp.has_value());
    EXPECT_EQ(levelUp->maxPowerBefore, 50);
    EXPECT_EQ(levelUp->maxPowerAfter, 51);
    EXPECT_EQ(shown(), "42/51 level 2 exp 0 week 0");
    // A sweep of 10101 is the third stage of the day: the poll tells the task ready.
    const std::vector<std::string> sweep =
        splitString(ask("User/MopUp", "&id=10101&count=1", kNewPlayer), "$");
    ASSERT_GE(sweep.size(), 3u);
    EXPECT_EQ(splitString(sweep.back(), "#")[2], "36");
    EXPECT_EQ(ask("user/push", {}, kNewPlayer), "1#1#3,3");
    ASSERT_NO_FATAL_FAILURE(signIn(kNewPlayer));
    EXPECT_EQ(progress(), "3/3 0/2");
    EXPECT_TRUE(TaskManager::getInstance()->canFinishTask(3));

    // Two week battles of the granary's free stage: one left at once, one won.
    ASSERT_EQ(ask("user/creatbattle_pve1", "&id=30101", kNewPlayer).substr(0, 8), "1#30101#");
    user()->addWeekBattleCount(1);
    ASSERT_EQ(ask("user/cancelbattle1", {}, kNewPlayer), "1#0");
    EXPECT_EQ(ask("user/push", {}, kNewPlayer), "1#") << "one event battle of two";
    ASSERT_EQ(ask("user/creatbattle_pve1", "&id=30101", kNewPlayer).substr(0, 8), "1#30101#");
    user()->addWeekBattleCount(1);
    EXPECT_EQ(ask("user/push", {}, kNewPlayer), "1#1#4,2");
    // The game as the server has him now, and the victory: its first win is worth level 3, its merit (from
    // none) reaches at least the event's first reward.
    ASSERT_NO_FATAL_FAILURE(signIn(kNewPlayer));
    std::string merit;
    for (const std::string& record : splitString(win(kNewPlayer), "|")) {
        if (record.rfind("20#", 0) == 0) {
            user()->addExp(stringToInt(record.substr(3)));
        }
        merit = record.rfind("6#", 0) == 0 ? record : merit;
    }
    ASSERT_FALSE(merit.empty());
    EXPECT_GT(showEventResult(merit), 0u) << merit;
    // What the game holds now: the merit total, the bag's items that the event's rewards are, the account.
    const auto held = [] {
        BagManager* bag = BagManager::getInstance();
        return std::to_string(user()->getCurEventPoints()) + " " + std::to_string(bag->getItemCount(5001)) +
               "," + std::to_string(bag->getItemCount(5002)) + "," + std::to_string(bag->getItemCount(5003)) +
               " " + shown();
    };
    // Its merit of 1130 reaches every reward of event 3: two of 5001 at 200, two of 5002 at 500 and one of
    // 5003 at 1000, beside the loot of his first win and his sweep (5001: 12 + 3 + 2, 5002: 2 + 1).
    const std::string granted = held();
    EXPECT_EQ(granted, "1130 19,5,1 46/52 level 3 exp 0 week 2");

    // The next run, a game started afresh over the same folder.
    start();
    destroyAllConfigSingletons();
    ASSERT_NO_FATAL_FAILURE(signIn(kNewPlayer));
    EXPECT_EQ(held(), granted);
    EXPECT_EQ(progress(), "4/3 2/2") << "the week battle won is a stage cleared too";
}

// The returning player's rank as a week battle's result shows it is the one the next login asks for, and
// today's ranking lists him with it and with the merit, level and head the game shows, among the event's
// leaders in the order of their merit and ranks.
TEST_F(LocalServerTest, TheRankAWeekBattleShowsIsTheOneTheNextLoginAndTheRankingTell) {
    FakeGameServer::setClock(kMorning);
    start();
    ASSERT_NO_FATAL_FAILURE(showLoadingPage());
    GameManage::getInstance();
    // The event's data as the game asks for it after a login.
    const auto askForTheEvent = [this] {
        CWeb::getInstance()->getCurEventInfo();
        CWeb::getInstance()->getCurEventMyRank();
        CWeb::getInstance()->getCurEventRankList();
        return waitForAnswers();
    };
    // The ranking's rows run by merit and their ranks grow; the player's row as the game shows him.
    const auto expectTheRanking = [] {
        std::vector<int> merits;
        std::vector<int> ranks;
        int listed = 0;
        for (const std::string& row : splitString(user()->getCurEventRankList(), "#")) {
            const std::vector<std::string> fields = splitString(row, ",");
            ASSERT_EQ(fields.size(), 6u) << row;
            merits.push_back(stringToInt(fields[2]));
            ranks.push_back(stringToInt(fields[4]));
            if (fields[1] == "老将") {
                ++listed;
                EXPECT_EQ(stringToInt(fields[2]), user()->getCurEventPoints());
                EXPECT_EQ(stringToInt(fields[3]), CFormationConfig::getInstance()->getLeadGeneral());
                EXPECT_EQ(stringToInt(fields[4]), user()->getCurEventMyRank());
                EXPECT_EQ(stringToInt(fields[5]), user()->getLevel());
            }
        }
        EXPECT_EQ(listed, 1) << user()->getCurEventRankList();
        EXPECT_TRUE(std::is_sorted(merits.rbegin(), merits.rend())) << user()->getCurEventRankList();
        EXPECT_EQ(std::adjacent_find(ranks.begin(), ranks.end(), std::greater_equal<int>()), ranks.end())
            << user()->getCurEventRankList();
    };
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_TRUE(askForTheEvent());
    EXPECT_EQ(user()->getCurEventMyRank(), 55) << "merit 450";
    expectTheRanking();

    // The granary's week battle won: its result tells the new merit total and rank, which the game keeps.
    ASSERT_EQ(ask("user/creatbattle_pve1", "&id=30101").substr(0, 8), "1#30101#");
    std::string merit;
    for (const std::string& record : splitString(win(), "|")) {
        merit = record.rfind("6#", 0) == 0 ? record : merit;
    }
    ASSERT_FALSE(merit.empty());
    showEventResult(merit);
    const int shownRank = user()->getCurEventMyRank();
    const int shownMerit = user()->getCurEventPoints();
    EXPECT_EQ(shownRank, stringToInt(splitString(merit, "#").back()));
    EXPECT_LT(shownRank, 55) << merit;
    EXPECT_GT(shownMerit, 450);

    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_TRUE(askForTheEvent());
    EXPECT_EQ(user()->getCurEventPoints(), shownMerit);
    EXPECT_EQ(user()->getCurEventMyRank(), shownRank) << "the next login";
    expectTheRanking();
}

// A daily task handed in through the game's task list: the server refuses one short of its target, with
// its own count, which the list then shows, and takes it once it is done; the recharge task is refused
// while no recharge was made.
TEST_F(LocalServerTest, TheServerTakesADailyTaskOnlyWhenItIsDone) {
    FakeGameServer::setClock(kMorning);
    start();
    ASSERT_NO_FATAL_FAILURE(showLoadingPage());
    ASSERT_NO_FATAL_FAILURE(signIn(kNewPlayer));
    TaskManager* tasks = TaskManager::getInstance();
    const auto handIn = [this, tasks](int id) {
        int result = -1;
        tasks->finishTask(id, [&result](int, TaskErrorType error) { result = error; });
        EXPECT_TRUE(waitForAnswers());
        return result;
    };
    // Daily task 5 (a mint) taken for done, as a stale count would have it: the server has none.
    EXPECT_EQ(tasks->getTaskValue(5), 0);
    tasks->setTaskValue(5, 1);
    EXPECT_EQ(handIn(5), TASK_NOT_COMPLETED);
    EXPECT_EQ(m_local->requests(TaskManager::kDailyAction).size(), 1u) << "the server refused it";
    EXPECT_EQ(tasks->getTaskValue(5), 0) << "the server's count";
    EXPECT_EQ(ask(TaskManager::kDailyAction, "&id=1", kNewPlayer), "0#1,0") << "no recharge";

    // A mint makes it done; the next login tells so, and the hand-in is taken with its loot.
    ASSERT_EQ(ask("user/GoldToCash", "&count=1", kNewPlayer).substr(0, 2), "1#");
    ASSERT_NO_FATAL_FAILURE(signIn(kNewPlayer));
    EXPECT_TRUE(tasks->canFinishTask(5));
    const int copper = stringToInt(login(kNewPlayer)[kCopper]);
    EXPECT_EQ(handIn(5), TASK_OK);
    EXPECT_EQ(stringToInt(login(kNewPlayer)[kCopper]), copper + 800);
    EXPECT_EQ(tasks->findTask(5), nullptr);
}

}  // namespace
}  // namespace gx::test
