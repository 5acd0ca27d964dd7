#include "Classes/social/COtherPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/base/GameListener.h"
#include "Classes/base/TextUtils.h"
#include "Classes/net/WebEvent.h"
#include "Classes/social/OtherPlayerInfo.h"
#include "tests/Classes/social/SocialFixture.h"
#include "tests/support/GameLog.h"

namespace gx::test {
namespace {

using Log = std::vector<std::string>;
using Ids = std::vector<std::string>;

constexpr int kEvents[] = {kWebEventNoPlayerProfiles, COtherPlayer::kEventPlayersArrived};
constexpr const char* kNoNotifications[] = {"none"};

COtherPlayer* cache() {
    return COtherPlayer::getInstance();
}

// A profile as the server sends it.
std::string profile(int id, const std::string& name) {
    return std::to_string(id) + "%" + name + "%100%80%403%18%3%110001%1710000000";
}

// Puts profiles into the cache as an answer of the event path would.
void cacheProfiles(const std::vector<int>& ids) {
    std::string body = "1#";
    for (const int id : ids) {
        body += (body.size() > 2 ? "^" : "") + profile(id, "缓存" + std::to_string(id));
    }
    GameListener::postEvent(kWebEventPlayerProfiles, body);
}

class COtherPlayerTest : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        // Listening before the cases post answers of their own.
        cache();
        m_log = std::make_unique<GameLog>(kEvents, kNoNotifications, m_events);
    }
    void TearDown() override {
        m_log.reset();
        SocialFixture::TearDown();
    }

    // Scheduler time for the request core, in half seconds.
    void advance(float seconds) {
        for (float done = 0; done < seconds; done += 0.5f) {
            director()->getScheduler()->update(0.5f);
        }
    }

    Log m_events;
    std::unique_ptr<GameLog> m_log;
};

// The event path: what a call answers and sends, with some profiles cached and, in flight, a request
// for 10009 still unanswered.
struct FetchCase {
    const char* name;
    std::vector<int> cached;
    bool inFlight;
    // What the call answers: true for a full list or a record.
    std::function<bool(std::vector<OtherPlayerInfo*>&)> call;
    bool answer;
    size_t records;
    Ids sent;
};

void PrintTo(const FetchCase& c, std::ostream* os) {
    *os << c.name;
}

class COtherPlayerFetchTest : public COtherPlayerTest, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(COtherPlayerFetchTest, SendsOnlyWhatIsMissingAndNotAlreadyAsked) {
    const FetchCase& c = GetParam();
    cacheProfiles(c.cached);
    if (c.inFlight) {
        ASSERT_EQ(cache()->getPlayerInfo(10009, 0), nullptr);
        ASSERT_TRUE(cache()->isRequestInFlight());
    }
    std::vector<OtherPlayerInfo*> out;
    EXPECT_EQ(c.call(out), c.answer);
    EXPECT_EQ(out.size(), c.records);
    EXPECT_EQ(sentIds(), c.sent);
    EXPECT_FALSE(cache()->isRequestInFlight()) << "every answer ends the wait";
}

bool requestPlayers(std::vector<int> ids, std::vector<OtherPlayerInfo*>& out, int force) {
    return cache()->requestPlayers(ids, out, force);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, COtherPlayerFetchTest,
    ::testing::Values(
        FetchCase{
            "AnEmptyList", {}, false, [](auto& out) { return requestPlayers({}, out, 0); }, true, 0, {}},
        FetchCase{"AllCachedWhileInFlight",
                  {10002, 10003},
                  true,
                  [](auto& out) {
                      return requestPlayers({10003, 10002, 10003}, out, 0);
                  },
                  true,
                  3,
                  {"10009"}},
        FetchCase{"MissingOnesInOneRequestInOrder",
                  {10003},
                  false,
                  [](auto& out) {
                      return requestPlayers({10004, 10003, 10002}, out, 0);
                  },
                  false,
                  0,
                  {"10004,10002"}},
        FetchCase{"AnIdTwiceIsSentTwice",
                  {},
                  false,
                  [](auto& out) {
                      return requestPlayers({10004, 10004}, out, 0);
                  },
                  false,
                  0,
                  {"10004,10004"}},
        FetchCase{"MissingWhileInFlight",
                  {},
                  true,
                  [](auto& out) { return requestPlayers({10004}, out, 0); },
                  false,
                  0,
                  {"10009"}},
        FetchCase{"ForcedWhileInFlight",
                  {},
                  true,
                  [](auto& out) { return requestPlayers({10004}, out, 1); },
                  false,
                  0,
                  {"10009"}},
        FetchCase{"ForcedSendsCachedOnesToo",
                  {10002},
                  false,
                  [](auto& out) {
                      return requestPlayers({10002, 10003}, out, 1);
                  },
                  false,
                  0,
                  {"10002,10003"}},
        FetchCase{"ACachedRecord",
                  {10002},
                  true,
                  [](auto&) { return cache()->getPlayerInfo(10002, 0); },
                  true,
                  0,
                  {"10009"}},
        FetchCase{"ARecordMissingWhileInFlight",
                  {},
                  true,
                  [](auto&) { return cache()->getPlayerInfo(10004, 0) != nullptr; },
                  false,
                  0,
                  {"10009"}},
        FetchCase{"AForcedRecordGoesOutWhileInFlight",
                  {10002},
                  true,
                  [](auto&) { return cache()->getPlayerInfo(10002, 1) != nullptr; },
                  false,
                  0,
                  {"10009", "10002"}},
        FetchCase{"IdsOfZeroOrLessAreNeverSent",
                  {},
                  false,
                  [](auto& out) {
                      return requestPlayers({0, -3, 10004}, out, 0) || requestPlayers({0}, out, 0) ||
                             cache()->getPlayerInfo(-1, 1) != nullptr;
                  },
                  false,
                  0,
                  {"10004"}}),
    [](const ::testing::TestParamInfo<FetchCase>& info) { return std::string(info.param.name); });

TEST_F(COtherPlayerTest, AnAnswerIsStoredThenAnnouncedOnce) {
    std::vector<OtherPlayerInfo*> out;
    ASSERT_FALSE(cache()->requestPlayers({10002, 10010}, out, 0));
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_events, Log{"event 10025: "});
    ASSERT_TRUE(cache()->requestPlayers({10002, 10010}, out, 0));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->getName(), "老将");
    EXPECT_EQ(out[1]->getName(), "南阳隐士");
    EXPECT_EQ(cache()->findPlayer(1), nullptr) << "the reply's status is no profile";
}

TEST_F(COtherPlayerTest, FiveHundredMissingIdsGoOutInOneRequest) {
    std::vector<int> ids;
    for (int id = 20001; id <= 20500; ++id) {
        ids.push_back(id);
    }
    std::vector<OtherPlayerInfo*> out;
    ASSERT_FALSE(cache()->requestPlayers(ids, out, 0));
    ASSERT_FALSE(cache()->requestPlayers(ids, out, 0));
    const Ids sent = sentIds();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], joinInts(ids));
}

TEST_F(COtherPlayerTest, AForcedRefetchRefreshesTheRecordInPlace) {
    GameListener::postEvent(kWebEventPlayerProfiles, "1#" + profile(10002, "旧名"));
    OtherPlayerInfo* kept = cache()->findPlayer(10002);
    ASSERT_NE(kept, nullptr);
    kept->setUnsentMail("未发出的信");

    EXPECT_EQ(cache()->getPlayerInfo(10002, 1), nullptr);
    EXPECT_EQ(sentIds(), Ids{"10002"});
    EXPECT_EQ(cache()->findPlayer(10002), kept) << "a window's pointer stays good";
    EXPECT_EQ(kept->getName(), "老将");
    EXPECT_EQ(kept->getUnsentMail(), "") << "the record is the new one";
}

TEST_F(COtherPlayerTest, ARefusalEndsTheWaitAndAnnouncesNothing) {
    EXPECT_EQ(cache()->getPlayerInfo(99999, 0), nullptr);
    EXPECT_TRUE(cache()->isRequestInFlight());
    EXPECT_EQ(sentIds(), Ids{"99999"});
    EXPECT_EQ(m_events, Log{"event 71: 0#0"});
    EXPECT_FALSE(cache()->isRequestInFlight());
    EXPECT_EQ(cache()->findPlayer(99999), nullptr);
    EXPECT_TRUE(cache()->isUnknown(99999));
}

TEST_F(COtherPlayerTest, IdsAnAnswerLackedAreUnknownUntilAProfileComes) {
    std::vector<OtherPlayerInfo*> out;
    EXPECT_FALSE(cache()->isUnknown(10004));
    ASSERT_FALSE(cache()->requestPlayers({10004, 99999}, out, 0));
    ASSERT_TRUE(waitForAnswers());
    EXPECT_FALSE(cache()->isUnknown(10004));
    EXPECT_TRUE(cache()->isUnknown(99999));
    EXPECT_TRUE(cache()->isUnknown(0));
    GameListener::postEvent(kWebEventPlayerProfiles, "1#" + profile(99999, "新来的"));
    EXPECT_FALSE(cache()->isUnknown(99999));
}

TEST_F(COtherPlayerTest, AFailedRequestEndsTheWaitSoALaterCallFetchesAgain) {
    m_server.script("User/GetPlayerInfo",
                    {FakeGameReply::httpError(500), FakeGameReply::success(profile(10004, "甲"))});
    EXPECT_EQ(cache()->getPlayerInfo(10004, 0), nullptr);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(popups().size(), 1u) << "the error popup offers the request again";
    EXPECT_FALSE(cache()->isRequestInFlight());
    EXPECT_FALSE(cache()->isUnknown(10004)) << "no answer said anything of it";

    EXPECT_EQ(cache()->getPlayerInfo(10004, 0), nullptr);
    EXPECT_EQ(sentIds(), (Ids{"10004", "10004"}));
    ASSERT_NE(cache()->findPlayer(10004), nullptr);
}

TEST_F(COtherPlayerTest, PiecesWithoutNineFieldsOrAnIdAreSkipped) {
    GameListener::postEvent(kWebEventPlayerProfiles, "1#" + profile(10002, "甲") + "^10003%短^^" +
                                                         profile(0, "零") + "^" + profile(-4, "负") + "^" +
                                                         profile(10004, "乙"));
    EXPECT_NE(cache()->findPlayer(10002), nullptr);
    EXPECT_EQ(cache()->findPlayer(10003), nullptr);
    EXPECT_EQ(cache()->findPlayer(0), nullptr);
    EXPECT_EQ(cache()->findPlayer(-4), nullptr);
    EXPECT_NE(cache()->findPlayer(10004), nullptr);
    EXPECT_EQ(m_events, Log{"event 10025: "});
}

// The callback path.

TEST_F(COtherPlayerTest, EverythingCachedRunsTheCallbackAtOnceWithoutTheOverlay) {
    cacheProfiles({10002, 10003});
    int calls = 0;
    EXPECT_EQ(cache()->requestPlayerInfo({10002, 10003}, [&calls] { ++calls; }), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(requestsInFlight(), 0);
    EXPECT_EQ(sentIds(), Ids{});
}

TEST_F(COtherPlayerTest, TheCallbackRunsOnceTheMissingOnesArrivedKeepingCachedRecords) {
    GameListener::postEvent(kWebEventPlayerProfiles, "1#" + profile(10002, "旧名"));
    int calls = 0;
    EXPECT_NE(cache()->requestPlayerInfo({10002, 10004, 0, 10005}, [&calls] { ++calls; }), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(cache()->isRequestInFlight()) << "not the event path's";
    EXPECT_EQ(sentIds(), Ids{"10004,10005"});
    EXPECT_EQ(calls, 1);
    EXPECT_NE(cache()->findPlayer(10004), nullptr);
    EXPECT_NE(cache()->findPlayer(10005), nullptr);
    EXPECT_EQ(cache()->findPlayer(10002)->getName(), "旧名") << "never replaced here";
    EXPECT_EQ(m_events, Log{"event 10025: "}) << "only the set-up's answer is announced";
}

TEST_F(COtherPlayerTest, AServerErrorToastsThenCallsBack) {
    m_server.reply("User/GetPlayerInfo", FakeGameReply::httpError(500));
    int calls = 0;
    cache()->requestPlayerInfo({10004}, [&calls] { ++calls; });
    EXPECT_EQ(sentIds(), Ids{"10004"});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"连接失败"});
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(cache()->findPlayer(10004), nullptr);
}

TEST_F(COtherPlayerTest, ATimeOutIsSentAgainUnderTheSameRequest) {
    int calls = 0;
    cache()->requestPlayerInfo({10004}, [&calls] { ++calls; });
    advance(20.5f);
    EXPECT_EQ(calls, 0) << "sent again";
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(calls, 1);
    EXPECT_NE(cache()->findPlayer(10004), nullptr);
    ASSERT_TRUE(m_server.waitForRequests(2, std::chrono::seconds(20)));
    const std::vector<FakeGameRequest> sent = m_server.requests("User/GetPlayerInfo");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].idempotencyKey, sent[1].idempotencyKey);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(COtherPlayerTest, OtherFailuresAreSentAgainThreeTimesThenEndAsAServerError) {
    m_server.reply("User/GetPlayerInfo", FakeGameReply::httpError(404));
    int calls = 0;
    cache()->requestPlayerInfo({10004}, [&calls] { ++calls; });
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests("User/GetPlayerInfo").size(), 1u + COtherPlayer::kMaxResends);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"连接失败"});
    EXPECT_EQ(requestsInFlight(), 0) << "the overlay is down";
}

TEST_F(COtherPlayerTest, ACancelledCallbackNeverRunsNorIsItsRequestSentAgain) {
    int calls = 0;
    cache()->cancelPlayerInfo(cache()->requestPlayerInfo({10004}, [&calls] { ++calls; }));
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(calls, 0);
    EXPECT_NE(cache()->findPlayer(10004), nullptr) << "what came is kept";

    m_server.reply("User/GetPlayerInfo", FakeGameReply::httpError(404));
    cache()->cancelPlayerInfo(cache()->requestPlayerInfo({10005}, [&calls] { ++calls; }));
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(m_server.requests("User/GetPlayerInfo").size(), 2u);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(toasts().empty());
}

}  // namespace
}  // namespace gx::test
