/*
 * Sends real HTTP requests to a fake game server in the same process and checks how it chooses,
 * repeats, delays and records its answers. `action` builds the target and `post` sends it, then
 * steps the scheduler until the client has delivered the answer to the recorder. Nothing arrives
 * without such a step, so a test that must not wait for its answer sends the request itself and
 * steps later.
 */
#include "Classes/localserver/FakeGameServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/net/NewWeb.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxSelectors.h"
#include "extensions/network/GxHttpClient.h"
#include "tests/support/GxPollUntil.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {
namespace {

using extension::GxHttpClient;
using extension::GxHttpRequest;
using extension::GxHttpResponse;

// Only a limit for waits that fail; a wait that succeeds ends as soon as its condition holds.
constexpr auto kTimeout = std::chrono::seconds(20);

struct Answer {
    int httpCode;
    std::string body;
};

// Collects the answers in the order the client delivers them. Delivery happens inside the
// scheduler's `update`, which the test itself calls, so the list needs no lock.
class Recorder : public GxObject {
public:
    void onResponse(GxHttpClient*, GxHttpResponse* response) {
        answers.push_back(
            {response->getHttpCode(), std::string(response->getBody().begin(), response->getBody().end())});
    }
    std::vector<Answer> answers;
};

// The fake game server as the HTTP client reaches it, without a director: the client delivers on a
// scheduler the test steps.
class FakeGameServerThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.isListening());
        m_scheduler = new GxScheduler();
        // The client has to know the scheduler before the first request, as there is no director
        // to deliver its answers.
        GxHttpClient::setScheduler(m_scheduler);
        m_recorder = new Recorder();
    }
    void TearDown() override {
        // The client goes first: it could otherwise still call the recorder or use the scheduler
        // after they are released.
        GxHttpClient::destroyInstance();
        GxHttpClient::setScheduler(nullptr);
        m_recorder->release();
        m_scheduler->release();
    }

    // Posts to the server's target (path and query) and waits for the answer.
    Answer post(const std::string& target, const std::string& body, const std::string& key = "") {
        auto* request = new GxHttpRequest();
        request->setType(GxHttpRequest::RequestType::Post);
        request->setUrl(m_server.address() + target);
        request->setBody(body.data(), body.size());
        // Without a key the header is left out altogether, which the server treats as a request of
        // its own each time.
        if (!key.empty()) {
            request->setHeaders({std::string(NewWeb::kIdempotencyHeader) + ": " + key});
        }
        request->setCallback(m_recorder, gxSelector(&Recorder::onResponse));
        GxHttpClient::getInstance()->send(request);
        request->release();
        // Counting after `send` is no race: the answer cannot join the list before the scheduler
        // is stepped below.
        const size_t count = m_recorder->answers.size() + 1;
        gxPollUntil([&] { return m_recorder->answers.size() >= count; },
                    [this] { m_scheduler->update(1.0f / 30.0f); }, kTimeout);
        // -1 stands for no answer within the time limit, so a comparison with any HTTP code fails.
        return m_recorder->answers.size() == count ? m_recorder->answers.back() : Answer{-1, ""};
    }

    Answer action(const std::string& name, const std::string& body = "", const std::string& key = "") {
        return post(std::string(FakeGameServer::kPath) + "?r=" + name, body, key);
    }

    FakeGameServer m_server;
    GxScheduler* m_scheduler = nullptr;
    Recorder* m_recorder = nullptr;
};

// Query and body both give parameters. In the body "%26" becomes "&" and "+" a space, so "a%26b+c"
// arrives as "a&b c". `r` names the action and is taken out of the parameters.
TEST_F(FakeGameServerThreadTest, RoutesOnTheActionAndDecodesTheForm) {
    m_server.route("User/SetName", [](const FakeGameRequest& request) {
        return FakeGameReply::success(request.params.at("name"));
    });
    const Answer answer =
        post(std::string(FakeGameServer::kPath) + "?r=User/SetName&x=1&ver=3", "name=a%26b+c&x=2&userid=9");
    EXPECT_EQ(answer.httpCode, 200);
    EXPECT_EQ(answer.body, "1#a&b c");
    const FakeGameRequest request = m_server.lastRequest("User/SetName");
    EXPECT_EQ(request.action, "User/SetName");
    EXPECT_EQ(request.params.at("x"), "2") << "the body's parameter wins";
    EXPECT_EQ(request.params.at("ver"), "3");
    EXPECT_EQ(request.params.at("userid"), "9");
    EXPECT_EQ(request.params.count("r"), 0u);
    EXPECT_EQ(request.body, "name=a%26b+c&x=2&userid=9") << "the body is kept as sent";
}

TEST_F(FakeGameServerThreadTest, AnswersByScriptThenRouteThenDemoElseNotFound) {
    GxTempDir demo;
    demo.write("User/CreatUser.txt", "1#10001#pw\n");
    demo.write("user/push.txt", "0#\r\n");
    demo.write("notes.md", "not a reply");
    // Only the two reply files count; notes.md is passed over. Their closing line ends, "\n" and
    // "\r\n", are not part of the replies, as the next two checks show.
    EXPECT_EQ(m_server.loadDemoReplies(demo.path()), 2u);
    EXPECT_EQ(action("User/CreatUser").body, "1#10001#pw");
    EXPECT_EQ(action("user/push").body, "0#");

    m_server.route("user/push", [](const FakeGameRequest&) { return FakeGameReply::success("routed"); });
    EXPECT_EQ(action("user/push").body, "1#routed") << "a route wins over the demo reply";
    // A script is used up reply by reply and goes before the route set above. Its last reply
    // stays, so the third request gets 500 again instead of falling back to the route.
    m_server.script("user/push", {FakeGameReply::status('0', "a"), FakeGameReply::httpError(500)});
    EXPECT_EQ(action("user/push").body, "0#a");
    EXPECT_EQ(action("user/push").httpCode, 500);
    EXPECT_EQ(action("user/push").httpCode, 500) << "the last scripted reply repeats";

    EXPECT_EQ(action("User/Unknown").httpCode, 404);
    EXPECT_EQ(post("/elsewhere?r=User/CreatUser", "").httpCode, 404);
    // Requests answered with 404 are counted too, also the one outside the game's path.
    EXPECT_EQ(m_server.requestCount(), 8u);
    EXPECT_EQ(m_server.requests().back().action, "") << "outside the game's path";
}

TEST_F(FakeGameServerThreadTest, ADemoPlayerIsAnsweredFromItsOwnRepliesByTokenThenByAccount) {
    GxTempDir demo;
    demo.write("User/CreatUser.txt", "1#10001#pw");
    demo.write("User/GetInfo.txt", "1#new");
    demo.write("user/push.txt", "1#");
    // The folder's name is the token, and the account number 10002 in this reply ties later
    // requests with that user id to the same folder.
    demo.write("Players/veteran/User/CreatUser.txt", "1#10002#pw2\n");
    demo.write("Players/veteran/User/GetInfo.txt", "1#veteran {now}");
    // Without a reply to the account creation there is no number that could lead to this folder,
    // so its text must never be sent.
    demo.write("Players/nobody/User/GetInfo.txt", "1#never");
    EXPECT_EQ(m_server.loadDemoReplies(demo.path()), 6u);

    EXPECT_EQ(action("User/CreatUser", "token=veteran").body, "1#10002#pw2");
    EXPECT_EQ(action("User/CreatUser", "token=someone").body, "1#10001#pw");
    EXPECT_EQ(action("User/CreatUser", "userid=10002").body, "1#10001#pw") << "created by token only";
    const std::string own = action("User/GetInfo", "userid=10002&pwd=pw2").body;
    EXPECT_EQ(own.substr(0, 10), "1#veteran ") << "with the server's time for {now}: " << own;
    EXPECT_NE(own.find_first_of("0123456789"), std::string::npos);
    EXPECT_EQ(action("User/GetInfo", "userid=10001").body, "1#new");
    EXPECT_EQ(action("User/GetInfo").body, "1#new") << "a player without an account creation is nobody's";
    EXPECT_EQ(action("user/push", "userid=10002").body, "1#") << "the shared reply where it has none";
    EXPECT_EQ(action("Players/veteran/User/GetInfo").httpCode, 404) << "no action of its own";
}

TEST_F(FakeGameServerThreadTest, TheSamplePackAnswersTheDemoAccountsActions) {
    m_server.loadDemoReplies(std::string(GX_RES_DIR) + "/Server/");
    EXPECT_EQ(action("User/CreatUser").body, "1#10001#tavrel-demo");
    EXPECT_EQ(action("user/push").body, "1#") << "no news";
    EXPECT_EQ(action("User/BuyEn").body, "1#160#0#1") << "the demo account's first stamina purchase";
    EXPECT_EQ(action("User/CreatUser", "token=local-demo-veteran").body, "1#10002#tavrel-veteran");
    EXPECT_EQ(action("User/GetInfo", "userid=10002").body.rfind("1#0%老将%20%", 0), 0u)
        << "the returning player";

    // What a route that only adds a condition answers with.
    FakeGameRequest veteran;
    veteran.action = "User/GetInfo";
    veteran.params["userid"] = "10002";
    // Asks for the demo reply directly, without HTTP. The result can be empty, as for the unknown
    // action below, so it is tested before it is used.
    ASSERT_TRUE(m_server.demoReply(veteran));
    EXPECT_EQ(m_server.demoReply(veteran)->body.rfind("1#0%老将%20%", 0), 0u);
    veteran.params["userid"] = "10001";
    ASSERT_TRUE(m_server.demoReply(veteran));
    EXPECT_EQ(m_server.demoReply(veteran)->body.rfind("1#0%主公%", 0), 0u) << "the shared reply";
    veteran.action = "User/NoSuchAction";
    EXPECT_FALSE(m_server.demoReply(veteran));
}

TEST_F(FakeGameServerThreadTest, ADemoReplyTellsTheServersClockWhereItSaysNow) {
    GxTempDir demo;
    demo.write("User/GetInfo.txt", "1#a%{now}%b%{now}{now}\n");
    ASSERT_EQ(m_server.loadDemoReplies(demo.path()), 1u);
    // The server reads the same clock somewhere between these two readings, so its time must lie
    // between them; comparing with a single reading would fail when a second passes.
    const long long before = static_cast<long long>(std::time(nullptr));
    const std::string body = action("User/GetInfo").body;
    const long long after = static_cast<long long>(std::time(nullptr));

    const std::vector<std::string> fields = splitString(body, "%");
    ASSERT_EQ(fields.size(), 4u) << body;
    EXPECT_EQ(fields[0], "1#a");
    EXPECT_EQ(fields[2], "b");
    const long long now = std::stoll(fields[1]);
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    EXPECT_EQ(fields[3], fields[1] + fields[1]) << "every mark, also side by side";
}

TEST_F(FakeGameServerThreadTest, ADemoReplyTellsTimesRelativeToTheServersClock) {
    GxTempDir demo;
    // Two valid offsets and three broken marks. Only a sign with digits and a closing brace is
    // replaced; the rest stays as written, so a mistake in a reply file remains visible.
    demo.write("User/GetExplore.txt", "1#{now+600}%{now-30}%{now+x}%{now-}%{now");
    ASSERT_EQ(m_server.loadDemoReplies(demo.path()), 1u);
    const long long before = static_cast<long long>(std::time(nullptr));
    const std::string body = action("User/GetExplore").body;
    const long long after = static_cast<long long>(std::time(nullptr));

    const std::vector<std::string> fields = splitString(body, "%");
    ASSERT_EQ(fields.size(), 5u) << body;
    EXPECT_GE(std::stoll(fields[0].substr(2)), before + 600);
    EXPECT_LE(std::stoll(fields[0].substr(2)), after + 600);
    EXPECT_GE(std::stoll(fields[1]), before - 30);
    EXPECT_LE(std::stoll(fields[1]), after - 30);
    EXPECT_EQ(fields[2], "{now+x}") << "not a number of seconds: left as written";
    EXPECT_EQ(fields[3], "{now-}");
    EXPECT_EQ(fields[4], "{now") << "unclosed";
}

TEST_F(FakeGameServerThreadTest, AKeyAlreadyAnsweredGetsTheSameAnswerWithoutRunningTheActionAgain) {
    // Counts how often the action really runs: six requests in all would give more than 4 if the
    // repeated key ran it again.
    int purchases = 0;
    m_server.route("User/AddGold", [&purchases](const FakeGameRequest&) {
        ++purchases;
        return FakeGameReply::success(std::to_string(purchases));
    });
    EXPECT_EQ(action("User/AddGold", "id=1", "n-1").body, "1#1");
    EXPECT_EQ(action("User/AddGold", "id=1", "n-1").body, "1#1");
    EXPECT_EQ(action("User/AddGold", "id=1", "n-2").body, "1#2");
    EXPECT_EQ(action("User/AddGold", "id=1").body, "1#3") << "without a key every request counts";
    EXPECT_EQ(action("User/AddGold", "id=1").body, "1#4");
    EXPECT_EQ(purchases, 4);
    // A repeated request is still recorded, marked as answered from memory.
    EXPECT_TRUE(m_server.requests()[1].replayed);

    // Both requests carry the key n-3. Had the 500 been remembered, the retry could never succeed.
    m_server.script("User/GetInfo", {FakeGameReply::httpError(500), FakeGameReply::success("ok")});
    EXPECT_EQ(action("User/GetInfo", "", "n-3").httpCode, 500);
    EXPECT_EQ(action("User/GetInfo", "", "n-3").body, "1#ok") << "a failure is not remembered";
}

TEST_F(FakeGameServerThreadTest, AReplyDelayHoldsEveryAnswer) {
    m_server.reply("User/Slow", FakeGameReply::success("late"));
    m_server.setReplyDelay(std::chrono::milliseconds(300));
    // The time is taken before sending and on a clock that is never set back, so the measured span
    // includes the whole delay.
    const auto start = std::chrono::steady_clock::now();
    const Answer answer = action("User/Slow");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(answer.body, "1#late");
}

TEST_F(FakeGameServerThreadTest, AHeldActionIsAnsweredAfterItsReleaseAndOthersMeanwhile) {
    m_server.reply("User/Slow", FakeGameReply::success("slow"));
    m_server.reply("User/Fast", FakeGameReply::success("fast"));
    m_server.hold("User/Slow");
    // Sent by hand, because `action` would wait for an answer that cannot come while it is held.
    auto* request = new GxHttpRequest();
    request->setType(GxHttpRequest::RequestType::Post);
    request->setUrl(m_server.address() + FakeGameServer::kPath + "?r=User/Slow");
    request->setCallback(m_recorder, gxSelector(&Recorder::onResponse));
    GxHttpClient::getInstance()->send(request);
    request->release();
    // The held request must have reached the server first; otherwise the fast answer would prove
    // nothing about overtaking it.
    ASSERT_TRUE(m_server.waitForRequests(1, kTimeout));

    EXPECT_EQ(action("User/Fast").body, "1#fast");
    ASSERT_EQ(m_recorder->answers.size(), 1u) << "the held answer has not come";
    m_server.release("User/Slow");
    ASSERT_TRUE(gxPollUntil([&] { return m_recorder->answers.size() == 2; },
                            [this] { m_scheduler->update(1.0f / 30.0f); }, kTimeout));
    EXPECT_EQ(m_recorder->answers.back().body, "1#slow");
}

TEST_F(FakeGameServerThreadTest, HoldingAllHoldsEveryActionUntilReleasedAndLeavesItsOwnHolds) {
    m_server.reply("User/Slow", FakeGameReply::success("slow"));
    m_server.reply("User/Fast", FakeGameReply::success("fast"));
    m_server.hold("User/Slow");
    m_server.holdAll();
    for (const char* name : {"User/Fast", "User/Slow"}) {
        auto* request = new GxHttpRequest();
        request->setType(GxHttpRequest::RequestType::Post);
        request->setUrl(m_server.address() + FakeGameServer::kPath + "?r=" + name);
        request->setCallback(m_recorder, gxSelector(&Recorder::onResponse));
        GxHttpClient::getInstance()->send(request);
        request->release();
    }
    ASSERT_TRUE(m_server.waitForRequests(2, kTimeout));
    // Gives a wrongly sent answer time to reach the client, and the step after it would deliver
    // it. Without both, the empty list would be true for the wrong reason.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    m_scheduler->update(1.0f / 30.0f);
    EXPECT_TRUE(m_recorder->answers.empty()) << "no answer while all are held";

    // Lifts only the hold on everything. User/Slow was also held by name, so just the fast answer
    // comes until that hold is released as well.
    m_server.releaseAll();
    ASSERT_TRUE(gxPollUntil([&] { return m_recorder->answers.size() == 1; },
                            [this] { m_scheduler->update(1.0f / 30.0f); }, kTimeout));
    EXPECT_EQ(m_recorder->answers.back().body, "1#fast");
    m_server.release("User/Slow");
    ASSERT_TRUE(gxPollUntil([&] { return m_recorder->answers.size() == 2; },
                            [this] { m_scheduler->update(1.0f / 30.0f); }, kTimeout));
    EXPECT_EQ(m_recorder->answers.back().body, "1#slow");
}

TEST_F(FakeGameServerThreadTest, KeepsOnlyTheLatestRequestsWhenLimited) {
    m_server.reply("user/push", FakeGameReply::status('0', ""));
    // The limit applies to the kept requests, not to the count: of times 0, 1 and 2 the oldest is
    // dropped, while `requestCount` still gives 3.
    m_server.setLogLimit(2);
    for (int i = 0; i < 3; ++i) {
        action("user/push", "time=" + std::to_string(i));
    }
    EXPECT_EQ(m_server.requestCount(), 3u);
    const std::vector<FakeGameRequest> kept = m_server.requests();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].params.at("time"), "1");
    EXPECT_EQ(kept[1].params.at("time"), "2");
}

}  // namespace
}  // namespace gx::test
