/*
 * Drives the push poll from request to observer: a poll, sent by hand or by stepped frames,
 * reaches the fake server, and its answer is split into records that go to the observers of each
 * record's key. A test controls three things separately: when the server has the request, when the
 * answer is delivered, and how much scheduler time passes. Observers write to one log, whose order
 * is what most tests compare. A typical test registers observers, polls, settles and then reads
 * the log.
 */
#include "Classes/net/PushManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/data/DB_User.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/net/NewWeb.h"
#include "Classes/net/ServerEndpoints.h"
#include "engine/GxScheduler.h"
#include "engine/platform/linux/GxCredentialStore.h"
#include "extensions/network/GxHttpClient.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxPollUntil.h"
#include "tests/support/GxRefusingPort.h"

namespace gx::test {
namespace {

using extension::GxHttpClient;
using namespace std::chrono_literals;

// Real time, unlike the stepped frames. A wait ends as soon as its condition holds, so this long
// bound is spent in full only by a failing test.
constexpr auto kWallTimeout = std::chrono::seconds(20);
// An ordinary action that SetUp gives a successful reply, used to see whether other requests get
// through while a poll is held up.
constexpr const char* kBarrier = "test/Barrier";

// The push poll against the fake game server. The HTTP client delivers on a scheduler of the test's own,
// so answers reach the manager only when the test delivers them, and the director's scheduler, which runs
// the regular poll, moves only in frames the test steps.
class PushManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(m_server.isListening());
        ASSERT_TRUE(setServerAddress(m_server.address()));
        // The scheduler is set before a test first uses the client, so no answer can be delivered
        // through another one.
        m_httpScheduler = new GxScheduler();
        GxHttpClient::setScheduler(m_httpScheduler);
        DB_User::destroyInstance();
        m_server.reply(kBarrier, FakeGameReply::success(""));
    }

    void TearDown() override {
        // The client goes first, because it delivers on the scheduler that is released two lines
        // below.
        GxHttpClient::destroyInstance();
        GxHttpClient::setScheduler(nullptr);
        m_httpScheduler->release();
        DB_User::destroyInstance();
        GameFixture::TearDown();
    }

    static PushManager* push() { return PushManager::getInstance(); }

    // An observer of key that logs "name:payload", then runs then.
    int observe(const std::string& name, const std::string& key, bool keep = true,
                std::function<void()> then = nullptr) {
        // The observer keeps its own copies of name, key and then. Whatever then captures by
        // reference must still live at the last delivery. The result is addHandler's number for
        // the observer, 1 for the first and 2 for the second.
        return push()->addHandler(
            key,
            [this, name, key, then](const PushObserverInfo& self, std::string payload) {
                EXPECT_EQ(self.key, key);
                m_log.push_back(name + ":" + payload);
                if (then) {
                    then();
                }
            },
            keep);
    }

    // Requests in the HTTP client's hands: sent, and not yet delivered.
    static int inFlight() { return GxHttpClient::getInstance()->getOutstandingCount(); }

    // Waits until count polls have reached the server; false when the bound passes first.
    bool serverHasPolls(size_t count) {
        // The wait is for one request more than now, whatever its action. If that request came in
        // just before the count was read, the 50 ms limit brings the loop back to look at the
        // polls again.
        return gxPollUntil([&] { return polls() >= count; },
                           [this] { m_server.waitForRequests(m_server.requestCount() + 1, 50ms); },
                           kWallTimeout);
    }

    size_t polls() {
        size_t count = 0;
        // Counts by action, so a barrier request is not taken for a poll.
        for (const FakeGameRequest& request : m_server.requests()) {
            count += request.action == PushManager::kAction ? 1 : 0;
        }
        return count;
    }

    // Delivers every answer to what was sent so far; false when one does not come within the bound.
    bool settle() {
        // Answers are handed over only inside this update, so until a test calls settle() or
        // updates the scheduler itself, a poll counts as unanswered even if the server has
        // replied.
        return gxPollUntil([] { return inFlight() == 0; }, [this] { m_httpScheduler->update(1.0f / 30.0f); },
                           kWallTimeout);
    }

    // Frames of 0.5 s on the director's scheduler.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            director()->getScheduler()->update(0.5f);
        }
    }

    FakeGameServer m_server;
    GxScheduler* m_httpScheduler = nullptr;
    std::vector<std::string> m_log;
};

TEST_F(PushManagerTest, APollPostsTheCredentialsTheClientVersionAndTheServerTime) {
    ASSERT_TRUE(GxCredentialStore::setStrings({{"userID", "42"}, {"userPassWord", "s3&cret"}}));
    // The server's 2024-03-10 10:30:15 (UTC+8).
    DB_User::getInstance()->setServerOffset(m_clock.now().tv_sec - 1710037815);
    push()->poll();
    ASSERT_TRUE(serverHasPolls(1));

    const FakeGameRequest poll = m_server.lastRequest(PushManager::kAction);
    // Server time is the local clock less the offset: now - (now - 1710037815) gives the expected
    // time field whatever the fixture's clock reads. The & in the password would split a form
    // field, so it arrives whole only if the poll encodes it.
    EXPECT_EQ(
        poll.params,
        (std::map<std::string, std::string>{
            {"userid", "42"}, {"pwd", "s3&cret"}, {"clientver", CLIENT_VERSION}, {"time", "1710037815"}}));
    EXPECT_EQ(poll.idempotencyKey, "") << "not a request of the request core";
}

TEST_F(PushManagerTest, PollsEveryTenSecondsButNotWhileTheLatestIsUnanswered) {
    m_server.reply(PushManager::kAction, FakeGameReply::success("1#answered"));
    observe("A", "1");
    // The frame that finds the new schedule only starts its clock.
    frames(19);
    // The first of the 19 frames adds no time, which leaves 18 x 0.5 = 9 s. Two more frames make
    // it 10 s.
    EXPECT_EQ(inFlight(), 0) << "9 s";
    frames(2);
    EXPECT_EQ(inFlight(), 1) << "10 s";
    ASSERT_TRUE(serverHasPolls(1));
    // Another 10 s pass, so a poll falls due again. It is not sent, because the first answer has
    // not been delivered.
    frames(20);
    EXPECT_EQ(inFlight(), 1) << "the first poll's answer is still on its way";

    ASSERT_TRUE(settle());
    EXPECT_EQ(m_log, std::vector<std::string>{"A:answered"});
    frames(20);
    EXPECT_EQ(inFlight(), 1);
    EXPECT_TRUE(serverHasPolls(2));
}

TEST_F(PushManagerTest, AnAnswerThatNeverComesStopsThePollForAMinuteAtMost) {
    // Makes the manager, so that its schedule exists before the frames run.
    push();
    frames(21);
    ASSERT_EQ(inFlight(), 1);
    ASSERT_TRUE(serverHasPolls(1));
    // Its answer goes with the client.
    GxHttpClient::destroyInstance();
    frames(118);
    // The poll went out at 10 s, and 118 x 0.5 = 59 s more makes 69 s. The due times at 20 to 60 s
    // were all skipped for the lost poll. At 70 s it is a minute old and no longer holds back the
    // next one.
    EXPECT_EQ(inFlight(), 0) << "69 s";
    frames(2);
    EXPECT_EQ(inFlight(), 1) << "70 s: the lost poll has given way";
    EXPECT_TRUE(serverHasPolls(2));
}

TEST_F(PushManagerTest, OnlyTheLatestPollsAnswerCounts) {
    std::atomic<int> polls{0};
    // The payload is the server's running count, so the log tells which poll each delivered answer
    // belongs to.
    m_server.route(PushManager::kAction, [&polls](const FakeGameRequest&) {
        return FakeGameReply::success("1#" + std::to_string(++polls));
    });
    observe("A", "1");
    for (int i = 0; i < 4; ++i) {
        push()->poll();
        ASSERT_TRUE(settle());
    }
    push()->poll();
    // Poll 5 reaches the server first, so the server's count names each poll.
    ASSERT_TRUE(serverHasPolls(5));
    // A direct poll() goes out even while an earlier one is unanswered, unlike the scheduled one.
    // From here poll 5 is no longer the latest, and its answer is dropped when settle() delivers
    // it.
    push()->poll();
    ASSERT_TRUE(settle()) << "poll 5 is answered after poll 6 went out";
    EXPECT_EQ(m_log, (std::vector<std::string>{"A:1", "A:2", "A:3", "A:4", "A:6"}));
}

// One answer of the server and the observer calls it must lead to, in order. The name becomes part
// of the test's name, so it holds letters only.
struct AnswerCase {
    const char* name;
    FakeGameReply reply;
    std::vector<std::string> calls;
};

// GoogleTest finds this by argument type and prints the case's name instead of its bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

// Lets a body that would otherwise reach observers come with an error code, so that the code alone
// explains the silence.
FakeGameReply withHttpCode(const std::string& body, int httpCode) {
    FakeGameReply reply = FakeGameReply::raw(body);
    reply.httpCode = httpCode;
    return reply;
}

// A class of its own, so that the plain TEST_F tests can go on using the fixture without a
// parameter.
class PushManagerAnswerTest : public PushManagerTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PushManagerAnswerTest, RecordsReachTheObserversOfTheirKeyInRegistrationOrder) {
    const AnswerCase& c = GetParam();
    observe("A", "1");
    observe("B", "3");
    observe("C", "1");
    observe("D", "2");
    // Registered for the empty key, and in no case called: a record that lacks a key or payload
    // must not fall through to it.
    observe("E", "");
    m_server.reply(PushManager::kAction, c.reply);
    push()->poll();
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_log, c.calls);
}

// In "1#1#abc|3#xyz" the first field is the status, and the rest is records parted by |, each a
// key and a payload. Record 1#abc goes to A and then C before 3#xyz goes to B. In "1##2#a#" the
// record is "#2#a#", trimmed to 2#a, which reaches D. In the same way "1#" is trimmed to one field
// and reaches nobody.
INSTANTIATE_TEST_SUITE_P(
    Answers, PushManagerAnswerTest,
    ::testing::Values(AnswerCase{"ByKey", FakeGameReply::raw("1#1#abc|3#xyz"), {"A:abc", "C:abc", "B:xyz"}},
                      AnswerCase{
                          "EmptyRecordsSkipped", FakeGameReply::raw("1#|1#a||3#b|"), {"A:a", "C:a", "B:b"}},
                      AnswerCase{"OuterFieldSeparatorsTrimmed", FakeGameReply::raw("1##2#a#"), {"D:a"}},
                      AnswerCase{"ThreeFieldsOrOneReachNobody", FakeGameReply::raw("1#2#a#b|2"), {}},
                      AnswerCase{"EmptyPayloadReachesNobody", FakeGameReply::raw("1#1#|3"), {}},
                      AnswerCase{"NothingToSay", FakeGameReply::raw("1#"), {}},
                      AnswerCase{"Refused", FakeGameReply::raw("0#1#a"), {}},
                      AnswerCase{"UserCheckFailed", FakeGameReply::raw("2#1#a"), {}},
                      AnswerCase{"ClientTooOld", FakeGameReply::raw("3#1#a"), {}},
                      AnswerCase{"UnknownStatus", FakeGameReply::raw("x#1#a"), {}},
                      AnswerCase{"OneByte", FakeGameReply::raw("1"), {}},
                      AnswerCase{"ServerError", withHttpCode("1#1#a", 500), {}},
                      AnswerCase{"NotFound", withHttpCode("1#1#a", 404), {}}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(PushManagerTest, ARefusedPortStaysSilent) {
    GxRefusingPort port;
    ASSERT_GT(port.port(), 0);
    ASSERT_TRUE(setServerAddress("127.0.0.1:" + std::to_string(port.port())));
    observe("A", "1");
    push()->poll();
    ASSERT_EQ(inFlight(), 1);
    // The failed connection also ends the request, so the count falls back to 0 although no
    // observer is called.
    ASSERT_TRUE(settle());
    EXPECT_TRUE(m_log.empty());
}

TEST_F(PushManagerTest, AStalledPollHoldsNoRequestAndEndsAfterItsTransferTimeOut) {
    m_server.reply(PushManager::kAction, FakeGameReply::stalled());
    observe("A", "1");
    const auto started = std::chrono::steady_clock::now();
    push()->poll();
    ASSERT_TRUE(serverHasPolls(1));
    int answers = 0;
    NewWeb::getInstance()->request(
        kBarrier, [&answers](const WebResponseInfo&) { ++answers; }, {}, false, "");
    // settle() would not do here, since it waits for the stalled poll as well. This loop ends with
    // the barrier's answer.
    ASSERT_TRUE(gxPollUntil([&] { return answers > 0; }, [this] { m_httpScheduler->update(1.0f / 30.0f); },
                            kWallTimeout));
    EXPECT_EQ(inFlight(), 1) << "the request core's answer came while the poll stalled";
    ASSERT_TRUE(settle());
    // Ending within half of NewWeb::kTimeout shows that the poll has a shorter time out of its
    // own.
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::duration<double>(NewWeb::kTimeout / 2));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(PushManagerTest, AOneShotObserverIsCalledOnce) {
    // Two records for key 1 in one answer: the one-shot observer must be gone after the first
    // record, not just after the whole answer.
    m_server.script(PushManager::kAction, {FakeGameReply::raw("1#1#a|1#b"), FakeGameReply::raw("1#1#c")});
    EXPECT_EQ(observe("once", "1", false), 1);
    EXPECT_EQ(observe("kept", "1"), 2);
    push()->poll();
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_log, (std::vector<std::string>{"once:a", "kept:a", "kept:b"}));
    push()->poll();
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_log, (std::vector<std::string>{"once:a", "kept:a", "kept:b", "kept:c"}));
}

TEST_F(PushManagerTest, AnObserverRegisteringAnotherOneReachesItFromTheNextAnswer) {
    m_server.script(PushManager::kAction, {FakeGameReply::raw("1#1#a|1#b"), FakeGameReply::raw("1#1#c")});
    int added = 0;
    // The observer is called three times in all, and added keeps it from registering again. Zero
    // can mean "not yet" because the numbers start at 1.
    observe("first", "1", true, [this, &added] {
        if (added == 0) {
            // Callbacks run outside the observer list's lock, so this does not wait for it.
            added = observe("second", "1");
        }
    });
    push()->poll();
    ASSERT_TRUE(settle());
    EXPECT_EQ(added, 2);
    // Record b comes after the registration but in the same answer, and second still does not hear
    // it.
    EXPECT_EQ(m_log, (std::vector<std::string>{"first:a", "first:b"}));
    push()->poll();
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_log, (std::vector<std::string>{"first:a", "first:b", "first:c", "second:c"}));
}

}  // namespace
}  // namespace gx::test
