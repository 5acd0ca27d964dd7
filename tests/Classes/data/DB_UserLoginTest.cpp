// The account record filled from the login data, and what the login hands on.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/battle/NewBattleData.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/LoginAnnouncer.h"
#include "Classes/localserver/SocialPeer.h"
#include "Classes/net/PushManager.h"
#include "Classes/pages/GameTips.h"
#include "Classes/quests/EveryDay.h"
#include "Classes/quests/GameEventsManager.h"
#include "Classes/shell/TimeManager.h"
#include "Classes/social/COtherPlayer.h"
#include "Classes/social/FriendsManage.h"
#include "Classes/ui/CLayerRetry.h"
#include "engine/base/GxString.h"
#include "engine/services/GxNotificationCenter.h"
#include "tests/Classes/data/AccountRecordFixture.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GxPollUntil.h"
#include "tests/support/NotificationRecorder.h"

namespace gx::test {
namespace {

// The device's clock at login; the sample's server clock reads 1710037815.
constexpr double kDeviceNow = 1710000000.0;

// Runs whole logins against a fake game server. parseUserInfo fills the record and hands the
// fields on to the managers, and the requests this starts are answered while a test waits for
// them.
class DB_UserLoginTest : public AccountRecordFixture<GameServerFixture> {
protected:
    void SetUp() override {
        AccountRecordFixture::SetUp();
        // Until a login brings the server's clock, the record gives this time as the server time,
        // which lets a test tell what happens before the switch from what happens after it.
        m_clock.set(gxTimevalFromSeconds(kDeviceNow));
        // The demo account answers the daily sign-in's requests.
        m_server.loadDemoReplies(std::string(GX_RES_DIR) + "/Server/");
        SocialPeer::install(m_server);
    }

    // Polls the push once with the answer "1#2#" + payload and delivers it. An observer of the key
    // registered after the record's tells when the record has had it.
    bool pushPatternCount(const std::string& payload) {
        // success() adds the leading "1#", so the payload "3,9" is answered as "1#2#3,9".
        m_server.reply(PushManager::kAction, FakeGameReply::success("2#" + payload));
        bool delivered = false;
        const int id = PushManager::getInstance()->addHandler(
            DB_User::kPokerPatternPushKey,
            [&delivered](const PushObserverInfo&, std::string) { delivered = true; }, false);
        // Id 0 means the observer was not taken, and the wait below could then never see a
        // delivery.
        if (id == 0) {
            return false;
        }
        PushManager::getInstance()->poll();
        // No game loop runs here, so the wait itself has to step the HTTP scheduler, one thirtieth
        // of a second at a time, for the answer to arrive.
        return gxPollUntil([&delivered] { return delivered; },
                           [this] { m_httpScheduler->update(1.0f / 30.0f); });
    }

    // The id the next observer of the push poll gets: one more than those registered so far.
    static int nextPushObserverId() {
        // Asking registers an observer too, under a key of its own, so each call raises the next
        // id by one. Call it once for each check.
        return PushManager::getInstance()->addHandler(
            "test/none", [](const PushObserverInfo&, std::string) {}, false);
    }

    // The last index is included, so 20 gives 21 values; -1 stands for an index that is not
    // counted.
    static std::vector<int> patternCounts(int upTo) {
        std::vector<int> counts;
        for (int index = 0; index <= upTo; ++index) {
            counts.push_back(user()->getPokerPatternCount(index));
        }
        return counts;
    }
};

TEST_F(DB_UserLoginTest, TheSampleLoginFillsTheRecordAndReachesEveryManagerInOrder) {
    // Counts from before the login, so that a post made during it would be seen.
    NotificationCounter posts(DB_User::kUserInfoChanged);
    ASSERT_TRUE(user()->parseUserInfo(sampleLogin()));

    EXPECT_EQ(user()->getName(), "主公");
    EXPECT_EQ(user()->getLevel(), 1);
    EXPECT_EQ(user()->getExp(), 0);
    EXPECT_EQ(user()->getMoney(), 25000);
    EXPECT_EQ(user()->getGem(), 300);
    EXPECT_EQ(user()->getPower(), 38);
    EXPECT_EQ(user()->getMaxPower(), 50);
    EXPECT_EQ(user()->getLastPowerRecoveryTime(), 1710037700);
    EXPECT_EQ(user()->getServerTime(), 1710037815);
    EXPECT_EQ(user()->getAccountId(), 10001u);
    EXPECT_EQ(user()->getMaxLevel(), 80) << "the configuration's maxPlayerLevel";
    EXPECT_EQ(user()->getPowerBuyCount(), 1);
    EXPECT_EQ(user()->getCurEventPoints(), 0);
    EXPECT_FALSE(user()->isGuideStepFinished(1)) << "a new player";
    // The sample's twenty numbers fill indexes 0 to 19, and index 20 stays uncounted.
    EXPECT_EQ(patternCounts(20),
              (std::vector<int>{3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, -1}));
    EXPECT_EQ(user()->getVipLevel(), 0);
    EXPECT_EQ(user()->getMintCount(), 0);
    EXPECT_FALSE(user()->isRenamed());
    EXPECT_EQ(posts.count(), 0) << "the login posts nothing";

    // The real owners of the login's fields.
    EXPECT_EQ(BagManager::getInstance()->getItemCount(5001), 12);
    EXPECT_EQ(BagManager::getInstance()->getItemCount(310002), 6);
    EXPECT_EQ(GeneralStateStore::getInstance()->getLevel(110001), 12) << "details after the items";
    EXPECT_EQ(GeneralStateStore::getInstance()->getGrade(110001), 2);
    // The general information read the same details after the store and the bag were filled.
    const GeneralInfo* general = GeneralInfoManager::getInstance()->getInfo(110001);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->level, 12);
    EXPECT_EQ(general->levelCap, 1);
    EXPECT_EQ(general->fragmentCount, 80);
    // The attack is the table's plain value although the general is at level 12; growth by level
    // is not part of it.
    EXPECT_EQ(general->attack, GeneralTable::getInstance()->find(110001)->getAtk());
    EXPECT_NE(OwnedTroopSet::getInstance()->find(120001), nullptr);
    EXPECT_FALSE(CFormationConfig::getInstance()->getCurrentFormation()->hasNoGeneral(110001))
        << "legion 0 chosen after the strings were stored";
    EXPECT_EQ(PVEManager::getInstance()->getCompletedStages(), (std::vector<int>{10101, 10102, 10103}));
    EXPECT_TRUE(TimeManager::getInstance()->isStarted());
    EXPECT_EQ(CStrategyConfig::getInstance()->getCounselorId(), 700001) << "the setups, then the counsellor";
    EXPECT_EQ(CStrategyConfig::getInstance()->getStrategySlots()[0], 600001);
    EXPECT_EQ(FriendsManage::getInstance()->getFriendList(), (std::vector<int>{10002, 10003}));
    // Whether task 1001 can be finished depends on the won stages, so these have to reach their
    // manager before the tasks are read.
    const TaskManager* tasks = TaskManager::getInstance();
    EXPECT_EQ(tasks->getMainTaskList().size(), 1u);
    EXPECT_TRUE(tasks->canFinishTask(1001)) << "after the won stages";
    EXPECT_EQ(tasks->getDailyTaskList().size(), 5u);
    EXPECT_EQ(tasks->getTaskValue(3), 1);

    // The strategy manager hears the battle's strategy replies from the login on.
    NewBattleData::getInstance()->setStrategyGauge(50);
    // The 10 in the reply comes off the gauge: 50 - 10 = 40. If nobody listened, it would stay at
    // 50.
    GxNotificationCenter::sharedNotificationCenter()->postNotification("WEBDATA_STRATEGY_USE_SUCCESS",
                                                                       GxString::create("1#10#600001#3#-"));
    EXPECT_EQ(NewBattleData::getInstance()->getStrategyGauge(), 40);

    // The sign-in chain, one answered request after the other: the month, then the counters.
    ASSERT_TRUE(waitForAnswers());
    // The second request goes out only once the first has succeeded, so one of each shows that the
    // chain ran through without a repeat.
    EXPECT_EQ(m_server.requests(EveryDay::kItemListAction).size(), 1u);
    EXPECT_EQ(m_server.requests(EveryDay::kReceiveInfoAction).size(), 1u);
    const EveryDay* signIn = user()->getEveryDay();
    EXPECT_FALSE(signIn->getItemList().empty());
    EXPECT_EQ(signIn->getSignedDays(), 0);
    EXPECT_EQ(signIn->getReceivedToday(), 0);
    // The timer's id is above 0 while the reminders run and -1 before they start.
    EXPECT_GT(GameTips::getInstance()->getEventLoopTimerId(), 0) << "the reminders started after it";
    EXPECT_TRUE(popups().empty());
    // Stops the test here if nothing was sent, because the next check reads the first request.
    ASSERT_FALSE(m_server.requests("User/GetPlayerInfo").empty());
    EXPECT_EQ(m_server.requests("User/GetPlayerInfo")[0].params.at("id"), "10002,10003")
        << "the friends' profiles, before the mail's senders";
    EXPECT_NE(COtherPlayer::getInstance()->findPlayer(10003), nullptr);
}

TEST_F(DB_UserLoginTest, ThePartsOtherAreasKeepAreAnnouncedInTheirOrderWithTheirFields) {
    using Part = LoginAnnouncer::Part;
    // Drops the subscribers registered so far, so the announcements reach only the recorders below
    // and no manager acts on them.
    LoginAnnouncer::clearSubscribers();
    // The part, and the server time the record had by then (the login data's comes between).
    std::vector<std::pair<Part, long long>> heard;
    // A copy, since the data passed to a subscriber is a reference that need not outlive the call.
    LoginAnnouncer::Data last;
    // The parts are subscribed in exactly the reverse of the order expected below, so that order
    // must come from the announcer and not from who subscribed first.
    for (Part part : {Part::Read, Part::Events, Part::Tasks, Part::Generals, Part::Friends, Part::Clock,
                      Part::Stages, Part::Formations}) {
        // The part is captured by value, because the loop variable changes with each round; the
        // two results are captured by reference so that they can be read after the login.
        LoginAnnouncer::subscribe(part, [&heard, &last, part](const LoginAnnouncer::Data& data) {
            heard.emplace_back(part, static_cast<long long>(user()->getServerTime()));
            last = data;
        });
    }
    // The first is the device's clock set in SetUp, the second the server's clock in the sample.
    constexpr long long kBefore = 1710000000;
    constexpr long long kAfter = 1710037815;
    ASSERT_TRUE(user()->parseUserInfo(sampleLogin()));
    // The formations and the stages are announced while the record still gives the device's time.
    // A subscriber to either must not rely on the login's server time.
    EXPECT_EQ(heard, (std::vector<std::pair<Part, long long>>{{Part::Formations, kBefore},
                                                              {Part::Stages, kBefore},
                                                              {Part::Clock, kAfter},
                                                              {Part::Friends, kAfter},
                                                              {Part::Generals, kAfter},
                                                              {Part::Tasks, kAfter},
                                                              {Part::Events, kAfter},
                                                              {Part::Read, kAfter}}));
    // Read is the last part announced, and its data still carries the friends' field.
    EXPECT_EQ(last.friends, "10002,10003");

    // The recorders stay subscribed and write to the same list, so it is emptied before each
    // further login.
    heard.clear();
    // Field 16 is the friend list. Without it one of the eight parts is left out.
    ASSERT_TRUE(user()->parseUserInfo(loginWith({{16, ""}})));
    EXPECT_EQ(heard.size(), 7u);
    EXPECT_TRUE(std::none_of(heard.begin(), heard.end(), [](const auto& entry) {
        return entry.first == Part::Friends;
    })) << "no friend list, no friends announced";

    heard.clear();
    // Too few fields: the text is refused before the first announcement, not halfway through.
    EXPECT_FALSE(user()->parseUserInfo("1#a%b"));
    EXPECT_TRUE(heard.empty()) << "a refused text announces nothing";
}

TEST_F(DB_UserLoginTest, TheSignInChainGoesOnOnlyAfterASuccess) {
    // Answers are taken in turn: the first request for the item list fails, and the repeated one
    // succeeds with an empty list.
    m_server.script(EveryDay::kItemListAction, {FakeGameReply::httpError(500), FakeGameReply::success("")});
    ASSERT_TRUE(user()->parseUserInfo(sampleLogin()));
    ASSERT_TRUE(waitForAnswers());
    EXPECT_TRUE(m_server.requests(EveryDay::kReceiveInfoAction).empty()) << "the list failed";
    EXPECT_EQ(GameTips::getInstance()->getEventLoopTimerId(), -1) << "no reminders yet";
    // The failure leaves one popup open, through which the player can try again.
    ASSERT_EQ(popups().size(), 1u);

    // Sends the failed request again. It gets the second scripted answer, and the chain goes on
    // from there without a new login.
    popups()[0]->onRetry();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests(EveryDay::kReceiveInfoAction).size(), 1u);
    EXPECT_GT(GameTips::getInstance()->getEventLoopTimerId(), 0);
}

TEST_F(DB_UserLoginTest, ATextWithoutEveryFieldChangesNothing) {
    ASSERT_TRUE(user()->parseUserInfo(sampleLogin()));
    // Differs from the sample's name, so a refused text that was still partly read would show.
    user()->setName("留");
    // Taken after the login, so a text handed on to the bag would bring the login's count back.
    BagManager::getInstance()->removeItem(5001, 2);

    const std::string full = sampleLogin();
    // Cuts off the last field together with its '%', which leaves the text just one field short.
    const std::string shorter = full.substr(0, full.rfind('%'));
    for (const std::string& text : {shorter, std::string(), std::string("1#0")}) {
        EXPECT_FALSE(user()->parseUserInfo(text));
    }
    EXPECT_EQ(user()->getName(), "留");
    EXPECT_EQ(user()->getMoney(), 25000);
    // The login's 12 less the 2 removed; 12 again would mean that a refused text had reached the
    // bag.
    EXPECT_EQ(BagManager::getInstance()->getItemCount(5001), 10) << "nothing handed on";

    EXPECT_TRUE(user()->parseUserInfo(sampleLogin() + "%extra%fields")) << "extra fields are ignored";
    EXPECT_EQ(user()->getName(), "主公");
}

TEST_F(DB_UserLoginTest, TheFinishedTutorialGroupsComeFromTheLoginData) {
    // Field 25 lists the finished groups by number, separated by commas; a group not listed is
    // unfinished.
    ASSERT_TRUE(user()->parseUserInfo(loginWith({{25, "3,7"}})));
    EXPECT_TRUE(user()->isGuideStepFinished(3));
    EXPECT_TRUE(user()->isGuideStepFinished(7));
    EXPECT_FALSE(user()->isGuideStepFinished(4));
}

TEST_F(DB_UserLoginTest, FieldConversions) {
    struct Case {
        const char* name;
        // The index of a login field and the text that replaces it in the sample.
        std::vector<std::pair<int, std::string>> fields;
        // Takes no arguments, because the checks reach the record and the managers through their
        // singletons.
        std::function<void()> check;
    };
    const Case cases[] = {
        {"money and gems keep the low 32 bits",
         {{4, "4294967301"}, {5, "-4294967297"}},
         [] {
             // 4294967301 is 2^32 + 5, so the low 32 bits are 5. Likewise -4294967297 is -(2^32 +
             // 1) and leaves -1.
             EXPECT_EQ(user()->getMoney(), 5);
             EXPECT_EQ(user()->getGem(), -1);
         }},
        {"experience keeps 64 bits", {{3, "4294967301"}}, [] { EXPECT_EQ(user()->getExp(), 4294967301); }},
        {"32-bit fields saturate",
         {{2, "99999999999"}, {7, "-99999999999"}, {15, "99999999999"}, {29, "2147483648"}},
         [] {
             // Unlike money and gems, these fields stop at the limit of their type instead of
             // wrapping. The account id is unsigned, so its limit is UINT_MAX, and 2147483648 is
             // just one more than INT_MAX.
             EXPECT_EQ(user()->getLevel(), INT_MAX);
             EXPECT_EQ(user()->getPower(), INT_MIN);
             EXPECT_EQ(user()->getAccountId(), UINT_MAX);
             EXPECT_EQ(user()->getVipPoints(), INT_MAX);
         }},
        {"a number field without a number reads 0",
         {{2, "x5"}, {28, " 7abc"}},
         [] {
             // Reading stops at the first character that is no digit: "x5" has no number in front
             // and gives 0, while " 7abc" skips the space and gives 7.
             EXPECT_EQ(user()->getLevel(), 0);
             EXPECT_EQ(user()->getVipLevel(), 7);
         }},
        {"an empty field 18 is no purchase", {{18, ""}}, [] { EXPECT_EQ(user()->getPowerBuyCount(), 0); }},
        {"an empty field 16 leaves the friends alone",
         {{16, ""}},
         [] { EXPECT_EQ(FriendsManage::getInstance()->getFriendList(), std::vector<int>{1}); }},
        {"an empty field 25 empties the finished groups",
         {{25, ""}},
         [] { EXPECT_FALSE(user()->isGuideStepFinished(9)); }},
        {"a trailing comma finishes group 0",
         {{25, "3,7,"}},
         [] {
             // "3,7," splits into 3, 7 and an empty piece, and the empty piece reads as group 0.
             EXPECT_TRUE(user()->isGuideStepFinished(3));
             EXPECT_TRUE(user()->isGuideStepFinished(7));
             EXPECT_TRUE(user()->isGuideStepFinished(0));
             EXPECT_FALSE(user()->isGuideStepFinished(9)) << "replaced";
         }},
        {"renamed is any number but 0", {{34, "-2"}}, [] { EXPECT_TRUE(user()->isRenamed()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a login with group 9 finished and a friend list of 1. This is what
        // lets a case tell a field left alone from one that was replaced or emptied.
        ASSERT_TRUE(user()->parseUserInfo(loginWith({{25, "9"}})));
        FriendsManage::getInstance()->setFriendList("1");
        // The record is not rebuilt in between, so this is a second login over existing values.
        ASSERT_TRUE(user()->parseUserInfo(loginWith(c.fields)));
        c.check();
    }
}

TEST_F(DB_UserLoginTest, HandPatternsNeedTwentyNumbers) {
    struct Case {
        const char* text;
        std::vector<int> counts;  // indexes 0 to 20
    };
    // A refused list counts nothing, so each index from 0 to 20 reads -1.
    const std::vector<int> none(21, -1);
    // Empty pieces are skipped before the numbers are counted: the text with commas at both ends
    // and a doubled one in the middle still has twenty. Nineteen are refused as a whole, and a
    // twenty-first is kept.
    const Case cases[] = {
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19", none},
        {",,,", none},
        {"", none},
        {",1,2,3,4,5,6,7,8,9,10,,11,12,13,14,15,16,17,18,19,20,",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, -1}},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The record keeps its counts and its observer across logins, so each case needs a new
        // one. The push manager goes too, to start the ids again from the beginning, and with it
        // the two managers that register observers of their own, so that they register with the
        // new one.
        DB_User::destroyInstance();
        PushManager::destroyInstance();
        TaskManager::destroyInstance();
        GameEventsManager::destroyInstance();
        ASSERT_TRUE(user()->parseUserInfo(loginWith({{26, c.text}})));
        EXPECT_EQ(patternCounts(20), c.counts);
        // Only a refused list leaves index 0 at -1. A list that is taken makes the record the
        // first of three observers, so the next id is 4; otherwise the tasks and the events are
        // the only two, and it is 3.
        const bool taken = c.counts[0] != -1;
        // The tasks' and the events' observers of later fields come after it.
        EXPECT_EQ(nextPushObserverId(), taken ? 4 : 3) << "the record's observer";
    }
}

TEST_F(DB_UserLoginTest, ALaterLoginKeepsCountsAndTheOneObserver) {
    ASSERT_TRUE(user()->parseUserInfo(sampleLogin()));
    // Every number is 9, so an index that took its value from the second login would stand out.
    // Only 20 and 21, which the sample did not count, do so.
    ASSERT_TRUE(user()->parseUserInfo(loginWith({{26, "9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9"}})));
    EXPECT_EQ(patternCounts(21),
              (std::vector<int>{3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 9, 9}))
        << "counted indexes keep theirs, new ones join";
    EXPECT_EQ(nextPushObserverId(), 4)
        << "one observer, and the tasks' and the events' ones, however many logins";
}

TEST_F(DB_UserLoginTest, APushedCountChangesACountedIndexOnly) {
    ASSERT_TRUE(user()->parseUserInfo(sampleLogin()));
    struct Case {
        const char* payload;
        int index;
        int count;
    };
    // A push is an index and a count. Empty pieces are skipped, so ",5,6," sets index 5 to 6. Any
    // other number of values is ignored: "7,9,1" and "6" leave their counts at 0. Index 25 is not
    // counted and a push does not add it. "x" reads as 0, so "x,7" sets index 0.
    for (const Case& c : {Case{"3,9", 3, 9}, Case{",5,6,", 5, 6}, Case{"7,9,1", 7, 0}, Case{"6", 6, 0},
                          Case{"25,9", 25, -1}, Case{"x,7", 0, 7}}) {
        SCOPED_TRACE(c.payload);
        // All the payloads go to the same record, one after the other; each names another index,
        // so none disturbs the next check.
        ASSERT_TRUE(pushPatternCount(c.payload));
        EXPECT_EQ(user()->getPokerPatternCount(c.index), c.count);
    }
}

TEST_F(DB_UserLoginTest, AFinishedGroupSendsTheWholeList) {
    ASSERT_TRUE(user()->parseUserInfo(loginWith({{25, "1,2"}})));
    // Lets the login's own requests finish first, so that the wait below is for the two updates
    // alone.
    ASSERT_TRUE(waitForAnswers());
    user()->addFinishedGuideStep(5);
    // Group 2 is finished already, yet it is added to the list and sent again.
    user()->addFinishedGuideStep(2);
    ASSERT_TRUE(waitForAnswers());
    std::vector<std::string> sent;
    // The texts are gathered in the order sent, so the growth of the list from one request to the
    // next is checked too.
    for (const FakeGameRequest& request : sentRequests("user/UpdateTutorial")) {
        sent.push_back(request.params.at("text"));
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"1,2,5", "1,2,5,2"})) << "repeats are kept";
    EXPECT_TRUE(user()->isGuideStepFinished(5));
}

TEST_F(DB_UserLoginTest, TheLegionStringsAreStoredBeforeTheSelectedOneIsParsed) {
    // Field 10 is the index of the selected legion and field 11 holds the legions separated by
    // '#', each with its groups separated by '$'. Selecting legion 2 works only if its string is
    // stored by the time the index is read.
    ASSERT_TRUE(user()->parseUserInfo(loginWith({{10, "2"}, {11, "101,1,2,3#102#103,4$104,5,6,7"}})));
    CFormationConfig* legions = CFormationConfig::getInstance();
    EXPECT_EQ(legions->getFormationString(0), "101,1,2,3");
    EXPECT_EQ(legions->getFormationString(1), "102");
    EXPECT_EQ(legions->getFormationString(2), "103,4$104,5,6,7") << "kept as it came";
    EXPECT_EQ(legions->getCurrentIndex(), 2);
    // Parsing fills up what the stored string leaves out: "103,4" becomes four numbers, and the
    // missing groups are added as zeros to make five. The stored string itself keeps its short
    // form.
    EXPECT_EQ(legions->getCurrentFormation()->toString(), "103,4,0,0$104,5,6,7$0,0,0,0$0,0,0,0$0,0,0,0");

    // Field 11 now has a single legion, so only the string of legion 0 is replaced. The index 7
    // fits no legion and falls back to 0.
    ASSERT_TRUE(user()->parseUserInfo(loginWith({{10, "7"}, {11, "105,0,0,0"}, {12, ""}})));
    EXPECT_EQ(legions->getFormationString(2), "103,4$104,5,6,7")
        << "a later login keeps what it does not send";
    EXPECT_EQ(legions->getCurrentIndex(), 0) << "no legion 7";
    EXPECT_EQ(legions->getLeadGeneral(), 105);
    EXPECT_TRUE(PVEManager::getInstance()->getCompletedStages().empty()) << "the won stages replaced";
}

TEST_F(DB_UserLoginTest, TheReturningDemoPlayerHasTheLegionsAndTheBagOfTheNewOne) {
    std::string veteran =
        gxReadFile(std::string(GX_RES_DIR) + "/Server/Players/local-demo-veteran/User/GetInfo.txt");
    // The file ends in a line break, which would otherwise become part of the last field.
    veteran.erase(veteran.find_last_not_of("\r\n") + 1);
    ASSERT_TRUE(user()->parseUserInfo(veteran));
    EXPECT_EQ(user()->getAccountId(), 10002u);
    EXPECT_EQ(user()->getLevel(), 20);
    EXPECT_EQ(user()->getVipLevel(), 2);
    EXPECT_EQ(user()->getPowerBuyCount(), 0);
    EXPECT_EQ(user()->getCurEventPoints(), 450) << "merit in the pursuit event";
    EXPECT_EQ(user()->getWeekBattleCount(), 2) << "today's last pursuit attempt left";
    EXPECT_EQ(user()->getWeekBattleBuyCount(), 0);
    for (const int endId : {1, 100, 200, 300, 400, 500}) {
        EXPECT_TRUE(user()->isGuideStepFinished(endId)) << endId;
    }

    const std::vector<std::string> own = splitString(veteran, "%");
    const std::vector<std::string> sample = splitString(sampleLogin(), "%");
    // Both must have the same number of fields, because they are compared below by index.
    ASSERT_EQ(own.size(), sample.size());
    for (const int shared : {10, 11, 12, 17}) {
        EXPECT_EQ(own[shared], sample[shared]) << "field " << shared;
    }
    std::vector<int> generals;
    EXPECT_GE(BagManager::getInstance()->collectGenerals(generals, 0), 5);
    // The general selector's filters and orders have something to tell apart.
    std::set<int> troopTypes;
    std::set<int> acquired;
    std::set<int> levels;
    for (const int general : generals) {
        troopTypes.insert(GeneralTable::getInstance()->find(general)->getType2());
        acquired.insert(BagManager::getInstance()->findItem(general)->value);
        levels.insert(GeneralStateStore::getInstance()->getLevel(general));
    }
    EXPECT_EQ(troopTypes, (std::set<int>{11, 12, 13, 14}));
    // A set drops duplicates, so equal sizes mean that no two generals share a value.
    EXPECT_EQ(acquired.size(), generals.size()) << "each obtained at its own time";
    EXPECT_EQ(levels.size(), generals.size()) << "each at its own level";
    for (int index = 0; index < 3; ++index) {
        std::vector<int> placed;
        ASSERT_TRUE(CFormationConfig::getInstance()->getArmyGeneralIds(index, placed));
        EXPECT_GT(CFormationConfig::getInstance()->getArmyPower(index), 0) << "legion " << index;
        for (const int general : placed) {
            // An empty place in a legion is listed as 0, which is no general and so need not be in
            // the bag.
            EXPECT_TRUE(general == 0 || BagManager::getInstance()->hasItem(general)) << general;
        }
    }
    EXPECT_TRUE(PVEManager::getInstance()->isCampaignOpen(2)) << "the first campaign won";
}

TEST_F(DB_UserLoginTest, TheDemoAccountAnswersTheSampleLogin) {
    std::string demo = gxReadFile(std::string(GX_RES_DIR) + "/Server/User/GetInfo.txt");
    // Without this the last field would differ from the sample's by the line break alone.
    demo.erase(demo.find_last_not_of("\r\n") + 1);
    std::vector<std::string> demoFields = splitString(demo, "%");
    std::vector<std::string> sampleFields = splitString(sampleLogin(), "%");
    ASSERT_EQ(demoFields.size(), sampleFields.size());
    // Only the server's clock differs.
    for (const int clockField : {13, 14}) {
        // The demo file has a placeholder where the sample has a fixed time. Once it is checked,
        // the sample's value takes its place, so that the two lists can be compared as a whole.
        EXPECT_EQ(demoFields[clockField], "{now}");
        demoFields[clockField] = sampleFields[clockField];
    }
    EXPECT_EQ(demoFields, sampleFields);
}

}  // namespace
}  // namespace gx::test
