/*
 * Runs QuestManager against a scripted game server, from reading the explore data and fetching it
 * with retries to drawing once or ten times. Most draw tests first load known records with
 * parseQuestData, then let draw script a reply, send the request and wait for the answer. A draw
 * reply is a currency record followed by item records, separated by '|'. The checks then look at
 * the request sent, the callback's arguments, the user's balances, the bag and the free-draw
 * notifications.
 */
#include "Classes/quests/QuestManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/localserver/SocialPeer.h"
#include "tests/Classes/data/AccountRecordFixture.h"
#include "tests/Classes/quests/ExploreDataText.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/NotificationRecorder.h"

namespace gx::test {
namespace {

// The test clock is set to this moment, so free times can be given as offsets from now().
constexpr double kDeviceNow = 1710000000.0;
// Kind 1: a featured prize and a plain one, 100 gems, two free draws waiting 1 day; kind 2: 300 copper,
// five free draws; kind 3: 280 gems, none free.
constexpr const char* kConfig =
    "0,110002,1,1#0,5001,3,0%10,100%2,1%0,5002,2,0%10,300%5,1%0,110025,1,1%10,280%0,1";

// The error starts as kQuestSuccess, so a draw whose callback never ran looks like a success until
// calls is checked.
struct Drawn {
    int calls = 0;
    QuestError error = kQuestSuccess;
    const QuestInfo* info = nullptr;
    std::vector<_ItemInfo> items;
};

class QuestManagerTest : public AccountRecordFixture<GameServerFixture> {
protected:
    void SetUp() override {
        AccountRecordFixture::SetUp();
        m_clock.set(gxTimevalFromSeconds(kDeviceNow));
        // The login's other requests ask the demo world.
        m_server.loadDemoReplies(std::string(GX_RES_DIR) + "/Server/");
        SocialPeer::install(m_server);
        ASSERT_TRUE(user()->parseUserInfo(sampleLogin()));
        // The login's own requests are answered first, so that later waits concern what the test
        // itself sends.
        ASSERT_TRUE(waitForAnswers());
        // The default fetch reply has an update time of 0 and an empty free state. Tests that need
        // something else script their own.
        m_server.reply(QuestManager::kFetchAction, FakeGameReply::success(std::string(kConfig) + "$0$"));
    }

    static QuestManager* quests() { return QuestManager::getInstance(); }
    static int now() { return static_cast<int>(DB_User::getInstance()->getServerTime()); }

    // The explore data with the free state of kind 1 given.
    static std::string withFree(int used, int nextFreeTime) {
        // withFree(1, 500) ends in "$99$1,500,3#0,0,1#0,0,1": one entry per kind, holding the
        // draws used, the next free time and the wait. The wait of 3 differs from the 1 in
        // kConfig, so a test can tell which of the two was taken.
        return std::string(kConfig) + "$99$" + std::to_string(used) + "," + std::to_string(nextFreeTime) +
               ",3#0,0,1#0,0,1";
    }

    // Draws of the kind against the reply given, answering what the callback received.
    Drawn draw(QuestType type, const FakeGameReply& reply, bool ten = false) {
        m_server.reply(ten ? QuestManager::kDrawTenAction : QuestManager::kDrawAction, reply);
        Drawn drawn;
        auto callback = [&drawn](QuestError error, const QuestInfo* info, std::vector<_ItemInfo> items) {
            ++drawn.calls;
            drawn.error = error;
            // This is the manager's own record, not a copy, so a later parse or draw shows through
            // it.
            drawn.info = info;
            drawn.items = std::move(items);
        };
        ten ? quests()->quest10(type, callback) : quests()->quest(type, callback);
        // The callback writes into the local drawn by reference, so the answer has to arrive
        // before this function returns.
        EXPECT_TRUE(waitForAnswers());
        return drawn;
    }

    std::string sentFree(const char* action) const { return m_server.lastRequest(action).params.at("free"); }
};

TEST_F(QuestManagerTest, ReadsTheThreeKindsFromTheExploreData) {
    // '$' separates the config, the update time and the free state. Within the config each kind
    // takes three '%' groups: its prizes, then "10,100" for extra and price, then "2,1" for free
    // draws and wait days.
    quests()->parseQuestData(std::string(kConfig) + "$1710086400$");
    EXPECT_EQ(quests()->getUpdateTime(), 1710086400);
    const QuestInfo* first = quests()->getQuestInfo(kQuestItemGems);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type, kQuestItemGems);
    ASSERT_EQ(first->pool.size(), 2u);
    EXPECT_EQ(first->pool[0].itemId, 110002);
    EXPECT_TRUE(first->pool[0].highlighted);
    EXPECT_EQ(first->pool[1].count, 3);
    EXPECT_FALSE(first->pool[1].highlighted);
    EXPECT_EQ(first->extra, 10);
    EXPECT_EQ(first->price, 100);
    EXPECT_EQ(first->freeMax, 2);
    // An empty free state: nothing used, the configured wait, free wherever free draws exist.
    EXPECT_EQ(first->freeUsed, 0);
    EXPECT_EQ(first->nextFreeTime, 0);
    EXPECT_EQ(first->freeWaitDays, 1);
    EXPECT_TRUE(quests()->canQuestFree(kQuestItemGems));
    EXPECT_TRUE(quests()->canQuestFree(kQuestItemCopper));
    EXPECT_FALSE(quests()->canQuestFree(kQuestGeneral)) << "no free draws";
    EXPECT_FALSE(quests()->hasFreeCount(kQuestGeneral));
    // A kind outside the three known ones gives null, so a caller with an unchecked type has to
    // test for it.
    EXPECT_EQ(quests()->getQuestInfo(static_cast<QuestType>(4)), nullptr);
}

TEST_F(QuestManagerTest, TheFreeStateDecidesTheFreeDraw) {
    struct Case {
        int used;
        int nextFreeOffset;
        bool hasFree;
        bool canFree;
    };
    // kConfig allows two free draws for this kind. With none used, a next time equal to now is not
    // free yet, while one second earlier is. With both used, a time long past does not help.
    for (const Case& c : {Case{0, -1, true, true}, Case{0, 0, true, false}, Case{1, -100, true, true},
                          Case{2, -100, false, false}, Case{3, -100, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.used << " used, next at now + " << c.nextFreeOffset);
        quests()->parseQuestData(withFree(c.used, now() + c.nextFreeOffset));
        EXPECT_EQ(quests()->hasFreeCount(kQuestItemGems), c.hasFree);
        EXPECT_EQ(quests()->canQuestFree(kQuestItemGems), c.canFree);
        EXPECT_EQ(quests()->getQuestInfo(kQuestItemGems)->freeWaitDays, 3) << "the state's wait";
    }
}

TEST_F(QuestManagerTest, ShortOrBrokenExploreDataReadsZeroAndSkipsWhatItCannotRead) {
    struct Case {
        const char* data;
        size_t pool;
        int price;
        int freeUsed;
    };
    // A prize needs four numbers, so "0,1,1" and "0,2" are skipped, and the group "5" has no
    // second number to give a price. In the fourth case the state "9" is too short to count as
    // used draws. In the last one the config is unreadable, yet the free state after it is still
    // read and gives 1.
    for (const Case& c :
         {Case{"", 0, 0, 0}, Case{"0,1,1", 0, 0, 0}, Case{"0,1,1,0#0,2%5", 1, 0, 0},
          Case{"0,1,1,0%1,100%1$5$9#1,2,3", 1, 100, 0}, Case{"%%%%%%%%%%%$x$1,5,1", 0, 0, 1}}) {
        SCOPED_TRACE(c.data);
        quests()->parseQuestData(c.data);
        const QuestInfo* first = quests()->getQuestInfo(kQuestItemGems);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->pool.size(), c.pool);
        EXPECT_EQ(first->price, c.price);
        EXPECT_EQ(first->freeUsed, c.freeUsed);
        EXPECT_NE(quests()->getQuestInfo(kQuestGeneral), nullptr);
    }
}

TEST_F(QuestManagerTest, ASecondFetchRewritesTheRecordsWhereTheyAre) {
    quests()->parseQuestData(withFree(0, 0));
    const QuestInfo* held = quests()->getQuestInfo(kQuestItemGems);
    quests()->parseQuestData("0,1,1,0%10,555%1,1$0$");
    // The record keeps its address across parses, so pointers handed out earlier stay valid and
    // show the new values.
    EXPECT_EQ(quests()->getQuestInfo(kQuestItemGems), held);
    EXPECT_EQ(held->price, 555);
    // The new pool replaces the old one: two prizes become one, not three.
    EXPECT_EQ(held->pool.size(), 1u);
}

TEST_F(QuestManagerTest, TheFetchRunsItsCompletionOnceLoadedAndAtOnceAfterwards) {
    int done = 0;
    quests()->requestQuestData([&done] { ++done; });
    EXPECT_EQ(done, 0) << "not before the reply";
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(quests()->isLoaded());
    quests()->requestQuestData([&done] { ++done; });
    EXPECT_EQ(done, 2) << "at once, without a request";
    EXPECT_EQ(m_server.requests(QuestManager::kFetchAction).size(), 1u);
}

TEST_F(QuestManagerTest, AServerErrorShowsTheRetryPopupWhoseRetryLoads) {
    // An HTTP 500 brings up the popup at the first failure, unlike the 503 in the next test, which
    // is first resent silently.
    m_server.script(QuestManager::kFetchAction,
                    {FakeGameReply::httpError(500), FakeGameReply::success(withFree(0, 0))});
    int done = 0;
    quests()->requestQuestData([&done] { ++done; });
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(done, 0);
    // The retry keeps the completion given to the first call, so done reaches 1 without another
    // requestQuestData.
    popups()[0]->onRetry();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(m_server.requests(QuestManager::kFetchAction).size(), 2u);
}

TEST_F(QuestManagerTest, OtherFailuresAreSentAgainSilentlyTenTimesInARun) {
    std::vector<FakeGameReply> replies(11, FakeGameReply::httpError(503));
    // This success stays unused: the eleventh failure opens the popup instead of sending a twelfth
    // request, so the data is still not loaded at the end.
    replies.push_back(FakeGameReply::success(withFree(0, 0)));
    m_server.script(QuestManager::kFetchAction, replies);
    int done = 0;
    quests()->requestQuestData([&done] { ++done; });
    // Each failure leads to another request, so the wait is for the popup itself while the HTTP
    // scheduler is stepped by hand.
    ASSERT_TRUE(
        gxPollUntil([this] { return !popups().empty(); }, [this] { m_httpScheduler->update(1.0f / 30.0f); }));
    EXPECT_EQ(m_server.requests(QuestManager::kFetchAction).size(), 11u) << "the first and ten silent ones";
    EXPECT_EQ(popups().size(), 1u) << "the eleventh failure";
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(quests()->isLoaded());
}

TEST_F(QuestManagerTest, ASingleDrawIsFreeOnlyStrictlyAfterTheNextFreeTime) {
    // The first record holds the gem balance, the copper balance and the currency paid, here 0 for
    // gems. In the item record the second number is the id and the third the count.
    const FakeGameReply reply = FakeGameReply::success("1000#25000#0|0#5001#1#0");
    quests()->parseQuestData(withFree(0, now()));
    draw(kQuestItemGems, reply);
    EXPECT_EQ(sentFree(QuestManager::kDrawAction), "0") << "equal to now";
    quests()->parseQuestData(withFree(0, now() - 1));
    // Listening starts after the paid draw, so the one value recorded belongs to the free draw.
    IntegerNotifications notes(QuestManager::kFreeInfoChanged);
    const Drawn drawn = draw(kQuestItemGems, reply);
    EXPECT_EQ(sentFree(QuestManager::kDrawAction), "1");
    EXPECT_EQ(notes.values, std::vector<int>{kQuestItemGems});
    ASSERT_NE(drawn.info, nullptr);
    EXPECT_EQ(drawn.info->freeUsed, 1);
    // The draw itself moves the next free time to 600 seconds from now, not by the 3 in the state,
    // and counts one draw as used.
    EXPECT_EQ(drawn.info->nextFreeTime, now() + 600);
    EXPECT_EQ(drawn.items.size(), 1u);
}

TEST_F(QuestManagerTest, TenDrawsAskForTheFreeOneSixHundredSecondsOnAndChangeNoFreeState) {
    const FakeGameReply reply = FakeGameReply::success("1000#25000#0");
    IntegerNotifications notes(QuestManager::kFreeInfoChanged);
    // Ten draws use another limit than a single one: 599 seconds past the next free time still
    // sends "0", and 600 sends "1". Even then the used count and the time stay as they were, and
    // no notification goes out.
    for (const int since : {599, 600}) {
        quests()->parseQuestData(withFree(0, now() - since));
        const Drawn drawn = draw(kQuestItemGems, reply, true);
        EXPECT_EQ(sentFree(QuestManager::kDrawTenAction), since == 600 ? "1" : "0") << since;
        EXPECT_EQ(drawn.info->freeUsed, 0);
        EXPECT_EQ(drawn.info->nextFreeTime, now() - since);
        EXPECT_TRUE(drawn.items.empty()) << "the currency record alone";
    }
    EXPECT_TRUE(notes.values.empty());
}

TEST_F(QuestManagerTest, ARefusalReachesTheCallbackWithTheRecordAndNothingElse) {
    quests()->parseQuestData(withFree(0, 0));
    const int gems = user()->getGem();
    // The "2" in the status reply reaches the callback as kQuestNoFreeLeft. The record comes along
    // even so, but the balance must not move.
    const Drawn drawn = draw(kQuestItemGems, FakeGameReply::status('0', "2"));
    EXPECT_EQ(drawn.calls, 1);
    EXPECT_EQ(drawn.error, kQuestNoFreeLeft);
    EXPECT_EQ(drawn.info, quests()->getQuestInfo(kQuestItemGems));
    EXPECT_TRUE(drawn.items.empty());
    EXPECT_EQ(user()->getGem(), gems);
}

TEST_F(QuestManagerTest, AFailedDrawShowsTheRetryPopupWithoutTheCallback) {
    quests()->parseQuestData(withFree(0, 0));
    // Unlike a refusal, an HTTP failure is not passed to the callback; the popup takes over.
    const Drawn drawn = draw(kQuestItemGems, FakeGameReply::httpError(500));
    EXPECT_EQ(drawn.calls, 0);
    EXPECT_EQ(popups().size(), 1u);
}

TEST_F(QuestManagerTest, TenDrawsGiveTheFirstTenItemsInReplyOrder) {
    quests()->parseQuestData(withFree(0, 0));
    std::string reply = "800#25000#0";
    // Eleven items carry the counts 1 to 11, so finding 1 to 10 shows both that the order is kept
    // and that the eleventh is dropped.
    for (int i = 0; i < 11; ++i) {
        reply += "|0#5001#" + std::to_string(i + 1) + "#" + std::to_string(i);
    }
    const Drawn drawn = draw(kQuestItemGems, FakeGameReply::success(reply), true);
    ASSERT_EQ(drawn.items.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(drawn.items[i].count, i + 1);
    }
    EXPECT_EQ(drawn.items[0].name, "粮草");
    EXPECT_EQ(user()->getGem(), 800);
}

TEST_F(QuestManagerTest, TheCurrencyRecordSetsThePaidBalanceOnly) {
    quests()->parseQuestData(withFree(0, 0));
    user()->setMoney(5000);
    const int gems = user()->getGem();
    // The third number picks the balance that is written: 1 takes the 4700 for copper and ignores
    // the 80, while 0 below takes the 77 for gems and ignores the 123.
    draw(kQuestItemCopper, FakeGameReply::success("80#4700#1"));
    EXPECT_EQ(user()->getMoney(), 4700);
    EXPECT_EQ(user()->getGem(), gems);
    draw(kQuestItemGems, FakeGameReply::success("77#123#0"));
    EXPECT_EQ(user()->getGem(), 77);
    EXPECT_EQ(user()->getMoney(), 4700);
    draw(kQuestItemGems, FakeGameReply::success("1#2#2"));
    EXPECT_EQ(user()->getGem(), 77) << "an unknown currency changes nothing";
    EXPECT_EQ(user()->getMoney(), 4700);
}

TEST_F(QuestManagerTest, TheNewCardShowFollowsTheItemsTypeAndNovelty) {
    quests()->parseQuestData(withFree(0, 0));
    BagManager* bag = BagManager::getInstance();
    _ItemInfo one;
    one.count = 1;
    // These two are owned before the draw, so they must come back as not new, in contrast to
    // 110031 and 120003.
    bag->grantReward(110003, one, "test");
    bag->grantReward(120002, one, "test");
    const Drawn drawn =
        draw(kQuestItemGems,
             FakeGameReply::success("0#0#0|0#110031#1#0|0#110003#1#0|0#120003#1#0|0#120002#1#0|"
                                    "0#5001#1#0|0#987654#2#0|0#5001|9"),
             true);
    struct Expect {
        int id;
        bool firstTime;
        bool showCard;
        const char* name;
    };
    // The general 110003 is shown although already owned, whereas the soldier 120002 is not and
    // 120003 is, being new. The id 987654 is new but missing from the table, so it has no name and
    // no card.
    const Expect expected[] = {{110031, true, true, "太史慈"}, {110003, false, true, "孙权"},
                               {120003, true, true, "轻骑兵"}, {120002, false, false, "刀盾兵"},
                               {5001, false, false, "粮草"},   {987654, true, false, ""}};
    ASSERT_EQ(drawn.items.size(), std::size(expected)) << "records under four numbers are skipped";
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(drawn.items[i].itemId, expected[i].id);
        // The drawn items are also granted to the bag, so novelty has to be judged before the
        // grant; afterwards every one of them would count as owned.
        EXPECT_EQ(drawn.items[i].firstTime, expected[i].firstTime);
        EXPECT_EQ(drawn.items[i].showCard, expected[i].showCard);
        EXPECT_EQ(drawn.items[i].name, expected[i].name);
    }
    EXPECT_EQ(bag->getItemCount(987654), 2) << "granted though the table lacks it";
}

}  // namespace
}  // namespace gx::test
