/*
 * Runs the item exchange end to end: a canned answer is queued on the fake game server, the
 * manager sends its request, and the bag's counts and the recorded announcements are compared with
 * what the answer should cause. An answer is a text of records parted by '|', each giving kind,
 * item id, count and value parted by '#'; kind 5 gives an item and kind 6 takes one. The recorder
 * and the tables must stand before the request goes out, and the bag is read once waitForAnswers
 * has returned. Singletons outlive a test, so teardown clears their state.
 */
#include "Classes/data/CExchangeManager.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/cards/GeneralInfoManager.h"
#include "Classes/data/AnalyticsAgent.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CFormationConfig.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/GeneralStateStore.h"
#include "Classes/data/GeneralTable.h"
#include "Classes/data/ItemTable.h"
#include "Classes/data/NewBadgeFlags.h"
#include "Classes/data/OwnedTroopSet.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/files/GxFileUtils.h"
#include "tests/support/GameServerFixture.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;
using Counts = std::map<int, int>;

// What the manager announces once an answer is applied, as "10021: 3001#0".
class ObtainedRecorder final : public GameListener {
public:
    // Both events go into one log in order of arrival, so comparing the whole log also catches an
    // extra or a missing announcement.
    ObtainedRecorder() {
        addListener(CExchangeManager::kEventGeneralObtained, this);
        addListener(CExchangeManager::kEventItemsObtained, this);
    }
    void onEvent(int eventId, std::string payload) override {
        log.push_back(std::to_string(eventId) + ": " + payload);
    }
    Log log;
};

// The exchange against the fake game server, with an item table and a bag of the test's own: 2001 and
// 2002 ordinary items (50 and 20 owned), 3001 equipment (1 owned), 1001 an ordinary item or a general card
// as the case asks, and 9999 in no table.
class CExchangeManagerTest : public GameServerFixture {
protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        // A fatal assertion inside a helper leaves only that helper; the wrapper makes SetUp stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(showLoadingPage());
        // The agent is not among the singletons destroyed in TearDown, so its rewards are cleared
        // at both ends of a test.
        AnalyticsAgent::getInstance()->forgetRewards();
        m_recorder = std::make_unique<ObtainedRecorder>();
    }

    void TearDown() override {
        m_recorder.reset();
        CExchangeManager::destroyInstance();
        // The braced list deduces a single function pointer type, so each destroyInstance named
        // here must have the same signature.
        for (auto destroy :
             {&ItemTable::destroyInstance, &GeneralTable::destroyInstance, &BagManager::destroyInstance,
              &GeneralStateStore::destroyInstance, &OwnedTroopSet::destroyInstance,
              &NewBadgeFlags::destroyInstance, &CFormationConfig::destroyInstance,
              &GeneralInfoManager::destroyInstance, &DB_User::destroyInstance}) {
            destroy();
        }
        AnalyticsAgent::getInstance()->forgetRewards();
        GameServerFixture::TearDown();
    }

    // The tables and the bag, 1001 being a general card or not.
    void stock(bool generalCard1001) {
        // The general table holds 1001 in both cases; the item type, 11 or 13, is what makes it a
        // general card or not.
        m_temp.write("tables/t_iteminfo.xml",
                     "<items><i itemID=\"2001\" itemType=\"13\"/><i itemID=\"2002\" itemType=\"13\"/>"
                     "<i itemID=\"3001\" itemType=\"0\"/><i itemID=\"1001\" itemType=\"" +
                         std::string(generalCard1001 ? "11" : "13") + "\"/></items>");
        m_temp.write("tables/t_general.xml", "<generals><g general_id=\"1001\"/></generals>");
        GxFileUtils::sharedFileUtils()->setSearchPaths({m_temp.path() + "tables/"});
        // 3001 starts with value 4, so that a test can see the 0 of an answer replace it.
        BagManager::getInstance()->init("2001,50,0#2002,20,0#3001,1,4");
    }

    // An id the bag does not hold still gets an entry, with count 0, as 9999 does.
    static Counts counts(const std::vector<int>& ids) {
        Counts owned;
        for (const int id : ids) {
            owned[id] = BagManager::getInstance()->getItemCount(id);
        }
        return owned;
    }

    std::unique_ptr<ObtainedRecorder> m_recorder;
};

struct ReplyCase {
    const char* name;
    bool generalCard1001;
    const char* payload;
    Log announced;
    Counts owned;
};

// gtest finds this by argument-dependent lookup when it prints a parameter; without it the struct
// would be shown as raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class CExchangeReplyTest : public CExchangeManagerTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(CExchangeReplyTest, TheAnswerReachesTheBagThenOneAnnouncement) {
    const ReplyCase& c = GetParam();
    stock(c.generalCard1001);
    // The reply has to be queued before exchange sends the request it answers.
    m_server.reply("User/Exchange", FakeGameReply::success(c.payload));
    CExchangeManager::getInstance()->exchange(12, 1, true);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_recorder->log, c.announced);
    EXPECT_EQ(counts({2001, 2002, 3001, 1001, 9999}), c.owned);
}

// In the first case 6#2001#30#0 takes 30 of 50 and leaves 20. The figure after '#' in an
// announcement is not the count: two of 3001 give "3001#0" and two of 9999 give "9999#1". A
// general card is announced as event 10082 with its id alone. A record needs three fields, the
// value being optional, so 6#2002#5 still takes 5 of 20 while 6#2001 is skipped. An answer that
// gives nothing is still announced, with an empty payload.
INSTANTIATE_TEST_SUITE_P(
    Replies, CExchangeReplyTest,
    ::testing::Values(ReplyCase{"MaterialsTakenAndAnItemGiven",
                                false,
                                "6#2001#30#0|6#2002#10#0|5#1001#1#7",
                                {"10021: 1001#1"},
                                {{2001, 20}, {2002, 10}, {3001, 1}, {1001, 1}, {9999, 0}}},
                      ReplyCase{"AGeneralCardGiven",
                                true,
                                "6#2001#30#0|5#1001#1#7",
                                {"10082: 1001"},
                                {{2001, 20}, {2002, 20}, {3001, 1}, {1001, 1}, {9999, 0}}},
                      ReplyCase{"AnOwnedItemGiven",
                                false,
                                "5#3001#2#0",
                                {"10021: 3001#0"},
                                {{2001, 50}, {2002, 20}, {3001, 3}, {1001, 0}, {9999, 0}}},
                      ReplyCase{"NothingGiven",
                                false,
                                "",
                                {"10021: "},
                                {{2001, 50}, {2002, 20}, {3001, 1}, {1001, 0}, {9999, 0}}},
                      ReplyCase{"TheLastItemGivenIsAnnounced",
                                false,
                                "5#1001#1#0|5#3001#1#0|6#2001#1#0",
                                {"10021: 3001#0"},
                                {{2001, 49}, {2002, 20}, {3001, 2}, {1001, 1}, {9999, 0}}},
                      ReplyCase{"ShortRecordsAndOtherKindsAreSkipped",
                                false,
                                "6#2001|5|6#2002#5|7#2001#5#0|x#2001#5#0|",
                                {"10021: "},
                                {{2001, 50}, {2002, 15}, {3001, 1}, {1001, 0}, {9999, 0}}},
                      ReplyCase{"AnItemNoTableHasGoesToTheBag",
                                false,
                                "5#9999#2",
                                {"10021: 9999#1"},
                                {{2001, 50}, {2002, 20}, {3001, 1}, {1001, 0}, {9999, 2}}}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST_F(CExchangeManagerTest, SendsTheRecipeAndCountAndRemembersTheRecipe) {
    stock(false);
    m_server.reply("User/Exchange", FakeGameReply::success("5#3001#1#0"));
    CExchangeManager::getInstance()->exchange(12, 1, true);
    ASSERT_TRUE(waitForAnswers());
    const FakeGameRequest request = m_server.lastRequest("User/Exchange");
    EXPECT_EQ(request.params.at("id"), "12");
    EXPECT_EQ(request.params.at("count"), "1");
    EXPECT_EQ(CExchangeManager::getInstance()->getExchangeId(), 12);
    EXPECT_EQ(BagManager::getInstance()->findItem(3001)->value, 0) << "the answer's value taken";
}

TEST_F(CExchangeManagerTest, ARefusalGivesTheScreensLockBackOnceAndLeavesTheBag) {
    stock(false);
    // Two locks are held before the request, so 1 afterwards means a net release of one: 2 would
    // mean none was given back, 0 that it was given back twice.
    CommonUtils::lockTouches();
    CommonUtils::lockTouches();
    // The refusal carries records that would change the bag if applied, so the unchanged counts
    // show that the status decides.
    m_server.reply("User/Exchange", FakeGameReply::status('0', "6#2001#30#0|5#1001#1#7"));
    CExchangeManager::getInstance()->exchange(12, 1, true);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    EXPECT_TRUE(m_recorder->log.empty());
    EXPECT_EQ(counts({2001, 2002, 3001, 1001}), (Counts{{2001, 50}, {2002, 20}, {3001, 1}, {1001, 0}}));
}

TEST_F(CExchangeManagerTest, TheManagerListensOnceHoweverOftenItIsReached) {
    stock(false);
    CExchangeManager::getInstance();
    CExchangeManager::getInstance();
    // The payload is posted straight to the listeners, without a request. A manager registered
    // twice would take 2001 down to 48 and announce twice.
    GameListener::postEvent(27, "6#2001#1#0");
    EXPECT_EQ(BagManager::getInstance()->getItemCount(2001), 49);
    EXPECT_EQ(m_recorder->log, (Log{"10021: "}));
}

}  // namespace
}  // namespace gx::test
