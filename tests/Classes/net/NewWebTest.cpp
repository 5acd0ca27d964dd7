/*
 * Drives the game's request core through its singleton against a fake server on this machine and
 * checks what comes back: the body and key that were sent, the status each answer turns into, and
 * what the player is shown. A test scripts a reply, sends, then steps one of two clocks. Stepping
 * the HTTP client's scheduler hands over network results, while stepping the director's scheduler
 * makes the core's own 20 s time-out pass. Answers collect in the fixture's list, and an optional
 * hook run from inside the callback resends or raises the error popup there. Later tests swap the
 * reporter behind the popups and follow the stored account from its creation or its older stores
 * into the request body.
 */
#include "Classes/net/NewWeb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/localserver/FakeGameServer.h"
#include "Classes/net/AccountCredentials.h"
#include "Classes/net/ServerEndpoints.h"
#include "Classes/net/WebReporter.h"
#include "Classes/shell/GameScene.h"
#include "Classes/ui/CLayerLoading.h"
#include "Classes/ui/CLayerRetry.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/actions/GxCallFunc.h"
#include "engine/base/GxArray.h"
#include "engine/files/GxUserDefault.h"
#include "engine/input/GxTouchDispatcher.h"
#include "engine/platform/linux/GxCredentialStore.h"
#include "extensions/network/GxHttpClient.h"
#include "extensions/network/GxLocalHttpServer.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GxPollUntil.h"
#include "tests/support/GxRefusingPort.h"

namespace gx::test {
namespace {

using extension::GxHttpClient;
using namespace std::chrono_literals;

// Real time, a bound for polling and for waiting on the server. It has nothing to do with the
// request core's time-out, which is also 20 s but counted in scheduler time by advance.
constexpr auto kWallTimeout = std::chrono::seconds(20);

// A failed ASSERT leaves only this helper, so the calling test carries on without the account.
// Both items go in with one call, which replaces an earlier pair.
void storeAccount(const std::string& id, const std::string& password) {
    ASSERT_TRUE(GxCredentialStore::setStrings({{"userID", id}, {"userPassWord", password}}));
}

// The game's request core against the fake game server.
class NewWebTest : public GameServerFixture {
protected:
    // Returns the request id, which the tests use to match answers, popups and keys. The callback
    // holds this fixture, so the answer ends up in onAnswer.
    int send(const std::string& action, const NewWeb::Params& params = {}, const std::string& extra = "") {
        return NewWeb::getInstance()->request(
            action, [this](const WebResponseInfo& info) { onAnswer(info); }, params, true, extra);
    }

    // Records before it runs the hook, so a hook that looks at m_answers already finds the current
    // answer there. ARepeatedSendingIsNotAppliedTwice relies on this: a size of 1 means the first
    // answer.
    virtual void onAnswer(const WebResponseInfo& info) {
        m_answers.push_back(info);
        if (m_onAnswer) {
            m_onAnswer(info);
        }
    }

    // Steps the HTTP client's deliveries until count answers have come; false when the wall-clock bound
    // passes first.
    bool deliver(size_t count) {
        // The count is a total since m_answers was last cleared, not a number of further answers:
        // a test that has seen one answer waits for the next with deliver(2). Time-outs recorded
        // by advance count too.
        return gxPollUntil([&] { return m_answers.size() >= count; },
                           [this] { m_httpScheduler->update(1.0f / 30.0f); }, kWallTimeout);
    }

    // Steps the HTTP client's deliveries until every sending has been handed over, answered or not.
    bool settle() {
        // Needed where no callback is expected. Waiting for the client to have nothing outstanding
        // shows that a reply was handed over and dropped, where an unchanged m_answers alone could
        // mean it had not arrived yet.
        return gxPollUntil([] { return GxHttpClient::getInstance()->getOutstandingCount() == 0; },
                           [this] { m_httpScheduler->update(1.0f / 30.0f); }, kWallTimeout);
    }

    // Scheduler time for the request core, in steps of dt.
    void advance(int steps, float dt = 0.5f) {
        // The default step of 0.5 has an exact binary value, so the sum carries no rounding: 40
        // steps are 20.0 s and 41 steps are 20.5 s, the first step past the time-out.
        for (int i = 0; i < steps; ++i) {
            director()->getScheduler()->update(dt);
        }
    }

    CLayerRetry* retryPopup(int requestId) {
        // A popup carries its request's id as its tag. The result is null both when no child has
        // the tag and when the child is of another type. Fetch it again after a retry, since the
        // old popup is taken down.
        return dynamic_cast<CLayerRetry*>(GameScene::getInstance()->getChildByTag(requestId));
    }

    static CLayerLoading* overlay() { return CLayerLoading::getInstance(); }

    // In order of arrival, which can differ from the order of sending when one request stalls.
    std::vector<WebResponseInfo> m_answers;
    // Empty unless a test sets it; then it runs inside the request's callback, the place where
    // resend or showError keeps the request from being forgotten.
    std::function<void(const WebResponseInfo&)> m_onAnswer;
};

// One row of the body table: what the credential store holds, the parameters given, and the exact
// body expected.
struct BodyCase {
    const char* name;
    const char* userId;    // null: no account stored
    const char* password;  // null: no password item
    NewWeb::Params params;
    const char* body;
};

// googletest finds this overload by argument-dependent lookup and prints the row's name instead of
// the bytes of the struct.
void PrintTo(const BodyCase& c, std::ostream* os) {
    *os << c.name;
}

class NewWebBodyTest : public NewWebTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(NewWebBodyTest, BuildsTheBodyFromTheStoredAccountAndTheSortedParameters) {
    const BodyCase& c = GetParam();
    // Three states of the store are covered: the full pair, an id with no password item, and, when
    // neither branch runs, the store as the fixture set it up, which the rows expect to hold no
    // account.
    if (c.userId && c.password) {
        storeAccount(c.userId, c.password);
    } else if (c.userId) {
        ASSERT_TRUE(GxCredentialStore::setStrings({{"userID", c.userId}}));
    }
    EXPECT_EQ(NewWeb::buildRequestBody(c.params), c.body);
}

// Without an account the body still starts with "&", because clientver is appended with its
// separator in either case. Keys sort by unsigned byte: B (0x42), _ (0x5F), a (0x61), then the
// UTF-8 key starting with 0xE5. An empty key is dropped, an empty value is kept as "name=". Ids,
// passwords, keys and values are form-encoded, so the id "4&2" becomes "4%262" and the space in
// "p=w d" becomes "+"; otherwise typed text could add a second userid.
INSTANTIATE_TEST_SUITE_P(
    Bodies, NewWebBodyTest,
    ::testing::Values(BodyCase{"NoAccount", nullptr, nullptr, {}, "&clientver=0"},
                      BodyCase{"SortedKeysEmptyKeyDropped",
                               nullptr,
                               nullptr,
                               {{"b", "2"}, {"a", "1"}, {"", "x"}},
                               "&clientver=0&a=1&b=2"},
                      BodyCase{"ByteOrderOfKeys",
                               nullptr,
                               nullptr,
                               {{"a", "1"}, {"_", "2"}, {"B", "3"}, {"\xE5\x90\x8D", "4"}},
                               "&clientver=0&B=3&_=2&a=1&%E5%90%8D=4"},
                      BodyCase{"EmptyValue", nullptr, nullptr, {{"name", ""}}, "&clientver=0&name="},
                      BodyCase{
                          "Account", "42", "s3cret", {{"id", "7"}}, "userid=42&pwd=s3cret&clientver=0&id=7"},
                      BodyCase{"IdWithoutPassword", "42", nullptr, {}, "userid=42&pwd=&clientver=0"},
                      BodyCase{"TypedTextCannotInjectParameters",
                               "4&2",
                               "p=w d",
                               {{"name", "a&userid=1 b+c%"}},
                               "userid=4%262&pwd=p%3Dw+d&clientver=0&name=a%26userid%3D1+b%2Bc%25"}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

// Follows one request from send to answer. Ids start at 1 for each test, so the literal ids here
// depend on the fixture giving a fresh request core.
TEST_F(NewWebTest, PostsTheActionWithItsBodyAndAnIdempotencyKey) {
    storeAccount("42", "s3cret");
    m_server.reply("User/SetName", FakeGameReply::success("ok"));
    const int id = send("User/SetName", {{"name", "曹操 & 刘备"}}, "mine");
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(m_answers.empty()) << "the callback never runs inside request";
    ASSERT_TRUE(deliver(1));

    const WebResponseInfo& info = m_answers[0];
    EXPECT_EQ(info.requestId, id);
    EXPECT_EQ(info.extra, "mine");
    EXPECT_EQ(info.status, kWebSuccess);
    EXPECT_EQ(info.message, "ok");
    // data is the whole reply with its status character, while message is what follows the first
    // "#".
    EXPECT_EQ(info.data, "1#ok");
    const FakeGameRequest request = m_server.lastRequest("User/SetName");
    // The server's decoded parameters equal the text that was passed in, so the encoding survives
    // the round trip even with a space, an ampersand and multi-byte characters.
    EXPECT_EQ(request.params.at("name"), "曹操 & 刘备");
    EXPECT_EQ(request.params.at("userid"), "42");
    EXPECT_EQ(request.params.at("pwd"), "s3cret");
    EXPECT_EQ(request.params.at("clientver"), "0");
    // The key can still be asked for by id after the answer, although the request is no longer
    // pending.
    EXPECT_EQ(request.idempotencyKey, NewWeb::getInstance()->idempotencyKey(id));
    EXPECT_FALSE(NewWeb::getInstance()->isPending(id)) << "answered and forgotten";
    EXPECT_EQ(send("User/SetName"), 2) << "ids count up";
}

// One row of the status table: the server's reply and the three answer fields it has to turn into.
struct StatusCase {
    const char* name;
    FakeGameReply reply;
    int status;
    // A marker is needed because the rows are built before a test has set the server's address, so
    // the URL is not known yet.
    const char* message;  // "$URL" stands for the request's URL
    const char* data;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class NewWebStatusTest : public NewWebTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(NewWebStatusTest, MapsEveryReplyShapeAndTransportResultToAStatus) {
    const StatusCase& c = GetParam();
    m_server.reply("User/GetInfo", c.reply);
    send("User/GetInfo");
    ASSERT_TRUE(deliver(1));
    const WebResponseInfo& info = m_answers[0];
    EXPECT_EQ(info.status, c.status);
    // Computed after the exchange from the address now in force, the same one the request went to.
    const std::string url = SERVER_API_URL() + "User/GetInfo";
    EXPECT_EQ(info.message, std::string(c.message) == "$URL" ? url : c.message);
    EXPECT_EQ(info.data, c.data);
    // Holds for failures as well: whatever the status, the answer takes the waiting overlay down.
    EXPECT_FALSE(overlay()->isShown());
}

// A reply shorter than two bytes counts as a refusal and its data becomes "0#", even when the one
// byte is "1". Only the first "#" separates: "1#5#abc" gives the message "5#abc". An unknown
// status character is itself the message, with empty data. Of the HTTP failures, 404 reports the
// URL, 500 reports nothing, and 302, having no status of its own, reports its number as text.
INSTANTIATE_TEST_SUITE_P(
    Replies, NewWebStatusTest,
    ::testing::Values(
        StatusCase{"Success", FakeGameReply::success("abc"), kWebSuccess, "abc", "1#abc"},
        StatusCase{"SuccessWithFields", FakeGameReply::success("5#abc"), kWebSuccess, "5#abc", "1#5#abc"},
        StatusCase{"OneByte", FakeGameReply::raw("1"), kWebRequestFailed, "", "0#"},
        StatusCase{"Empty", FakeGameReply::raw(""), kWebRequestFailed, "", "0#"},
        StatusCase{"Refused", FakeGameReply::status('0', "no"), kWebRequestFailed, "no", "0#no"},
        StatusCase{"UserCheckFailed", FakeGameReply::status('2', "who"), kWebUserCheckFailed, "who", "2#who"},
        StatusCase{"UnknownCharacter", FakeGameReply::raw("x#abc"), kWebBadReplyType, "x", ""},
        StatusCase{"NotFound", FakeGameReply::httpError(404), kWebBadRequestType, "$URL", ""},
        StatusCase{"ServerError", FakeGameReply::httpError(500), kWebServerError, "", ""},
        StatusCase{"OtherHttpStatus", FakeGameReply::httpError(302), kWebProtocolError, "302", ""}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(NewWebTest, TransportFailuresBecomeTheirStatuses) {
    // libcurl 7: the port refuses the connection.
    {
        // Declared in this block so that the port object lives until the refused request has been
        // answered.
        GxRefusingPort port;
        ASSERT_TRUE(setServerAddress("127.0.0.1:" + std::to_string(port.port())));
        send("User/GetInfo");
        ASSERT_TRUE(deliver(1));
        EXPECT_EQ(m_answers[0].status, kWebDisconnected);
        EXPECT_EQ(m_answers[0].message, "");
    }
    // The next two parts need the fake server again, so its address is put back before anything
    // else is sent.
    ASSERT_TRUE(setServerAddress(m_server.address()));
    // libcurl 28: the server stalls longer than the client waits.
    GxHttpClient::getInstance()->setTimeoutForRead(1);
    m_server.reply("User/GetInfo", FakeGameReply::stalled());
    send("User/GetInfo");
    ASSERT_TRUE(deliver(2));
    EXPECT_EQ(m_answers[1].status, kWebTimedOut);
    EXPECT_EQ(m_answers[1].message, "");
    // Any other libcurl code: a reply beyond the client's bound (23, the body could not be written).
    GxHttpClient::getInstance()->setMaxResponseBodySize(4);
    m_server.reply("User/GetInfo", FakeGameReply::success("a payload too long"));
    send("User/GetInfo");
    ASSERT_TRUE(deliver(3));
    EXPECT_EQ(m_answers[2].status, kWebClientError);
    // Codes without a status of their own share kWebClientError and are told apart by the code
    // written as the message; 7 and 28 have their own status and leave the message empty.
    EXPECT_EQ(m_answers[2].message, "23");
    EXPECT_EQ(m_answers[2].data, "");
    // Three failures of different kinds have each released the overlay once; a missed release
    // would leave a count above 0.
    EXPECT_EQ(overlay()->getPendingCount(), 0);
}

TEST_F(NewWebTest, AnHttpsServerThatCannotProveItsNameGetsNoRequest) {
    extension::GxLocalHttpServer selfSigned(extension::GxLocalHttpServer::Scheme::Https);
    ASSERT_TRUE(selfSigned.isListening());
    extension::GxLocalHttpReply ok;
    ok.body = "1#ok";
    selfSigned.reply(FakeGameServer::kPath, ok);
    // With an account stored, the request body would carry the id and password, which is what
    // gives the request count below its meaning.
    storeAccount("42", "s3cret");
    ASSERT_TRUE(setServerAddress("https://127.0.0.1:" + std::to_string(selfSigned.port())));
    send("User/GetInfo");
    ASSERT_TRUE(deliver(1));
    EXPECT_EQ(m_answers[0].status, kWebClientError);
    // 60 is libcurl's code for a peer certificate that fails verification. The handshake ends
    // there, before any HTTP request is written, so the server counts none although it had a reply
    // ready.
    EXPECT_EQ(m_answers[0].message, "60") << "the peer's certificate is checked";
    EXPECT_EQ(selfSigned.requestCount(), 0u) << "the credentials never left";
}

TEST_F(NewWebTest, ExactlyTheTimeOutIsNotYetATimeOutTheNextFrameIs) {
    // Pins the comparison as strictly greater: a request waiting 20.0 s is still in flight, and
    // one more step of 0.5 s ends it.
    m_server.reply("User/GetInfo", FakeGameReply::stalled());
    const int id = send("User/GetInfo");
    EXPECT_TRUE(overlay()->isShown());
    // While in flight the request holds the touch lock once, and the time-out has to give it back,
    // as checked at the end.
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    advance(40);  // 20.0 s exactly
    EXPECT_TRUE(m_answers.empty());
    EXPECT_TRUE(overlay()->isShown());
    advance(1);
    // No deliver is needed: the callback runs inside the scheduler update that notices the
    // time-out.
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].requestId, id);
    EXPECT_EQ(m_answers[0].status, kWebTimedOut);
    EXPECT_EQ(m_answers[0].message, "");
    EXPECT_FALSE(overlay()->isShown());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    EXPECT_FALSE(NewWeb::getInstance()->isPending(id));
}

TEST_F(NewWebTest, AReplyAfterTheTimeOutChangesNothing) {
    FakeGameReply late = FakeGameReply::success("late");
    // Real time, whereas advance(41) passes 20.5 s of scheduler time almost at once, so the
    // time-out is meant to come before the reply.
    late.delay = 200ms;
    m_server.reply("User/GetInfo", late);
    send("User/GetInfo");
    advance(41);
    ASSERT_EQ(m_answers.size(), 1u);
    ASSERT_TRUE(m_server.waitForRequests(1, kWallTimeout));
    // Without this wait the checks below could run before the late reply had been handed over, and
    // would then prove nothing.
    ASSERT_TRUE(settle());
    ASSERT_EQ(m_answers.size(), 1u) << "the late reply reached no callback";
    EXPECT_FALSE(overlay()->isShown());
    // The time-out has already released the overlay; counting the late reply as well would take
    // the pending count below zero.
    EXPECT_EQ(overlay()->getPendingCount(), 0) << "no second hide";
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(NewWebTest, AStalledRequestHoldsNoOtherAndItsResendGoesOutAtTheTimeOut) {
    m_server.reply("User/GetInfo", FakeGameReply::stalled());
    m_server.reply("User/GetBattle", FakeGameReply::success("battle"));
    m_onAnswer = [](const WebResponseInfo& info) {
        if (info.status == kWebTimedOut) {
            NewWeb::getInstance()->resend(info.requestId);
        }
    };
    const int stalled = send("User/GetInfo");
    // The stalled request must have reached the server before the second is sent, otherwise the
    // quick answer would not show that the two run side by side.
    ASSERT_TRUE(m_server.waitForRequests(1, kWallTimeout));
    const int quick = send("User/GetBattle");
    ASSERT_TRUE(deliver(1));
    EXPECT_EQ(m_answers[0].requestId, quick);
    EXPECT_EQ(m_answers[0].message, "battle");

    // Only the stalled request is left to time out. The hook resends it from inside that callback,
    // which makes the third sending the server waits for below: stalled, quick, resent.
    advance(41);
    ASSERT_EQ(m_answers.size(), 2u);
    EXPECT_EQ(m_answers[1].requestId, stalled);
    EXPECT_EQ(m_answers[1].status, kWebTimedOut);
    // No further frame: the resend went out from the time-out's, beside the first sending still held.
    ASSERT_TRUE(m_server.waitForRequests(3, kWallTimeout));
    // The key belongs to the request id and not to the single sending, so a resend carries the
    // same one.
    EXPECT_EQ(m_server.lastRequest("User/GetInfo").idempotencyKey,
              NewWeb::getInstance()->idempotencyKey(stalled));
}

TEST_F(NewWebTest, ALateAnswerToAnEarlierSendingDoesNotAnswerTheResend) {
    // A failure, so the server does not answer the second sending from its record of the first.
    FakeGameReply late = FakeGameReply::httpError(500);
    late.delay = 300ms;
    FakeGameReply later = FakeGameReply::success("second sending");
    later.delay = 1500ms;
    // Replies go out in order of sending: the first sending gets the 500 after 300 ms, the resend
    // gets its success after 1500 ms. The 500 therefore comes in while the same request id is
    // waiting for the second sending.
    m_server.script("User/GetInfo", {late, later});
    m_onAnswer = [](const WebResponseInfo& info) {
        if (info.status == kWebTimedOut) {
            NewWeb::getInstance()->resend(info.requestId);
        }
    };
    send("User/GetInfo");
    ASSERT_TRUE(m_server.waitForRequests(1, kWallTimeout));
    advance(41);
    ASSERT_EQ(m_answers.size(), 1u);
    ASSERT_TRUE(m_server.waitForRequests(2, kWallTimeout));
    // Were answers matched by request id alone, the 500 would be taken here as the second answer
    // and the status would be kWebServerError.
    ASSERT_TRUE(deliver(2));
    EXPECT_EQ(m_answers[1].status, kWebSuccess);
    EXPECT_EQ(m_answers[1].message, "second sending");
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_answers.size(), 2u);
}

TEST_F(NewWebTest, WithoutAServerAddressARequestFailsAtOnce) {
    clearServerAddress();
    send("User/GetInfo");
    // Even with nowhere to send to, the failure comes through the callback like any other answer,
    // so callers need no separate path for it.
    ASSERT_TRUE(deliver(1));
    EXPECT_EQ(m_answers[0].status, kWebClientError);
    EXPECT_EQ(m_server.requestCount(), 0u);
}

// Covers the popup's whole cycle: a failure keeps the request, the button sends it again, and the
// success forgets it.
TEST_F(NewWebTest, ARetryKeepsTheRecordAndSendsTheSameIdAgain) {
    m_server.script("User/GetInfo", {FakeGameReply::httpError(500), FakeGameReply::success("ok")});
    // showError called in the callback is what keeps the failed request pending; a request whose
    // callback does nothing with it is forgotten.
    m_onAnswer = [](const WebResponseInfo& info) { NewWeb::getInstance()->showError(info, nullptr); };
    const int id = send("User/GetInfo", {{"a", "1"}});
    ASSERT_TRUE(deliver(1));
    EXPECT_EQ(m_answers[0].status, kWebServerError);
    EXPECT_TRUE(NewWeb::getInstance()->isPending(id)) << "kept for the retry";
    EXPECT_FALSE(overlay()->isShown());
    CLayerRetry* popup = retryPopup(id);
    ASSERT_NE(popup, nullptr);
    // The popup's text has a type line and, if the answer has a message, a second line with it.
    // HTTP 500 gives an empty message, so just the first line is there.
    EXPECT_EQ(popup->getMessage(), "类型：服务器错误(4)") << "no empty information line";
    EXPECT_EQ(popup->getTitle(), "网络错误");
    EXPECT_EQ(popup->getButtonTitle(), "重试");
    EXPECT_EQ(popup->getZOrder(), GameScene::kPopupZOrder);

    // A second call for a request whose popup is already open adds none, so the scene's child
    // count stays the same.
    NewWeb::getInstance()->showError(m_answers[0], nullptr);
    EXPECT_EQ(GameScene::getInstance()->getChildrenCount(), 2u) << "one popup per request";

    popup->onRetry();
    EXPECT_EQ(retryPopup(id), nullptr);
    EXPECT_TRUE(overlay()->isShown()) << "the re-sent request is in flight";
    ASSERT_TRUE(deliver(2));
    EXPECT_EQ(m_answers[1].requestId, id);
    EXPECT_EQ(m_answers[1].status, kWebSuccess);
    EXPECT_EQ(m_answers[1].message, "ok");
    EXPECT_FALSE(NewWeb::getInstance()->isPending(id));
    EXPECT_FALSE(overlay()->isShown());

    const std::vector<FakeGameRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // Same key and same parameters: the resend is rebuilt from the kept record, and the caller
    // passes nothing again.
    EXPECT_EQ(requests[0].idempotencyKey, requests[1].idempotencyKey);
    EXPECT_EQ(requests[1].params, requests[0].params);
    EXPECT_FALSE(requests[1].replayed) << "a failed reply is not remembered";
}

// What the second failure's popup offers, after one retry, when the caller says how the screen goes back
// (wayBack) or not.
struct WayOutCase {
    const char* name;
    std::optional<FakeGameReply> reply;  // none: nobody listens on the server's port
    bool wayBack;
    // Follows the kind of failure and not wayBack: a refusal without a way back is still offered,
    // and giving up then just forgets the request.
    bool offered;
};

TEST_F(NewWebTest, ARequestTurnedDownAgainAfterARetryMayBeGivenUpATransportFailureIsOnlyRetried) {
    const std::vector<WayOutCase> cases = {
        {"refused", FakeGameReply::status('0', "x"), true, true},
        {"user check failed", FakeGameReply::status('2', "x"), true, true},
        {"HTTP 500", FakeGameReply::httpError(500), true, true},
        {"refused, no way back", FakeGameReply::status('0', "x"), false, true},
        {"no connection", std::nullopt, true, false},
    };
    // The cases share one fixture, so each starts by clearing m_answers, which lets deliver count
    // from 1 again, and by noting how many requests the server has already seen.
    for (const WayOutCase& c : cases) {
        SCOPED_TRACE(c.name);
        GxRefusingPort port;
        if (c.reply) {
            m_server.reply("User/EditBattleArray", *c.reply);
            ASSERT_TRUE(setServerAddress(m_server.address()));
        } else {
            ASSERT_TRUE(setServerAddress("127.0.0.1:" + std::to_string(port.port())));
        }
        int wayBacks = 0;
        m_answers.clear();
        const size_t sentBefore = m_server.requests("User/EditBattleArray").size();
        m_onAnswer = [&](const WebResponseInfo& info) {
            // Naming the type WayBack gives both arms of the conditional a common type; a bare
            // lambda and nullptr have none. The hook refers to locals of this round and is
            // replaced in the next one.
            NewWeb::getInstance()->showError(info, nullptr,
                                             c.wayBack ? NewWeb::WayBack([&] { ++wayBacks; }) : nullptr);
        };
        const int id = send("User/EditBattleArray");
        ASSERT_TRUE(deliver(1));
        ASSERT_NE(retryPopup(id), nullptr);
        EXPECT_EQ(retryPopup(id)->getWayOutButton(), nullptr) << "the first failure is only retried";
        // Takes the popup down and sends the request again, so the popup of the second failure has
        // to be looked up afresh.
        retryPopup(id)->onRetry();
        ASSERT_TRUE(deliver(2));
        CLayerRetry* popup = retryPopup(id);
        ASSERT_NE(popup, nullptr);
        if (!c.offered) {
            EXPECT_EQ(popup->getWayOutButton(), nullptr);
            // This case presses neither button, so its popup is taken down here, which also
            // forgets the request.
            GameScene::getInstance()->removePopups();
            continue;
        }
        EXPECT_EQ(popup->getWayOutTitle(), "放弃");
        popup->onWayOut();
        // The way back runs exactly once when the caller gave one, and giving up works without
        // one.
        EXPECT_EQ(wayBacks, c.wayBack ? 1 : 0);
        EXPECT_EQ(retryPopup(id), nullptr);
        EXPECT_FALSE(NewWeb::getInstance()->isPending(id)) << "forgotten";
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
        EXPECT_TRUE(director()->getTouchDispatcher()->isDispatchEvents());
        // Two sendings per case, the first and the retry; giving up adds none.
        EXPECT_EQ(m_server.requests("User/EditBattleArray").size(), sentBefore + 2) << "not sent again";
    }
}

// What the link reports, in order, and the offers it made.
struct RecordingReporter : WebReporter {
    void busy() override { reports.push_back("busy"); }
    void idle() override { reports.push_back("idle"); }
    bool offerRetry(RetryOffer offer) override {
        // Reads the id before the next line moves the offer away. The kept offers let a test call
        // retry, wayOut or dismissed later, in place of a popup's buttons.
        reports.push_back("offer " + std::to_string(offer.requestId));
        offers.push_back(std::move(offer));
        return true;
    }
    void clientTooOld(const std::string& text, const std::string&) override { reports.push_back(text); }
    void tell(const std::string& text) override { reports.push_back("tell " + text); }
    void giveBackTouchLock() override { reports.push_back("unlock"); }

    std::vector<std::string> reports;
    std::vector<RetryOffer> offers;
};

// Installs a reporter for a scope, then puts the game's back.
class ReporterInstalled {
public:
    // The previous reporter is read in the initializer, before setReporter replaces it. Neither
    // pointer is owned, so the given reporter must outlive this object.
    explicit ReporterInstalled(WebReporter* reporter) : m_previous(NewWeb::getReporter()) {
        NewWeb::setReporter(reporter);
    }
    ~ReporterInstalled() { NewWeb::setReporter(m_previous); }

private:
    WebReporter* m_previous;
};

TEST_F(NewWebTest, TheLinkReportsBusyIdleAndItsOffersAndShowsNothingItself) {
    RecordingReporter reporter;
    // Declared after the reporter, hence destroyed before it: the game's reporter is back in place
    // before the recording one goes away.
    const ReporterInstalled installed(&reporter);
    m_server.script("User/EditBattleArray", {FakeGameReply::status('0', "x"), FakeGameReply::status('0', "x"),
                                             FakeGameReply::success("ok")});
    int wayBacks = 0;
    m_onAnswer = [&wayBacks](const WebResponseInfo& info) {
        NewWeb::getInstance()->showError(info, nullptr, [&wayBacks] { ++wayBacks; });
    };
    const size_t childrenBefore = GameScene::getInstance()->getChildrenCount();
    const int id = send("User/EditBattleArray");
    ASSERT_TRUE(deliver(1));
    // The order matters: idle is reported before the callback runs, so the offer made inside the
    // callback comes after the waiting has ended.
    EXPECT_EQ(reporter.reports, (std::vector<std::string>{"busy", "idle", "offer " + std::to_string(id)}));
    ASSERT_EQ(reporter.offers.size(), 1u);
    // One string carries both parts: the popup's message, then "#", then its title.
    EXPECT_EQ(reporter.offers[0].text, "类型：网络请求失败(9)\n信息：x#网络错误");
    EXPECT_FALSE(reporter.offers[0].wayOut) << "the first refusal is only retried";
    EXPECT_EQ(GameScene::getInstance()->getChildrenCount(), childrenBefore) << "no overlay, no popup";

    // Calling the stored function stands in for pressing the retry button, and the second refusal
    // brings a second offer.
    reporter.offers[0].retry();
    ASSERT_TRUE(deliver(2));
    ASSERT_EQ(reporter.offers.size(), 2u);
    ASSERT_TRUE(reporter.offers[1].wayOut) << "turned down again after a retry";
    EXPECT_EQ(reporter.offers[1].wayOutTitle, "放弃");
    reporter.offers[1].wayOut();
    EXPECT_EQ(wayBacks, 1);
    EXPECT_FALSE(NewWeb::getInstance()->isPending(id));

    // An offer taken down by something else forgets its request.
    reporter.reports.clear();
    m_onAnswer = [](const WebResponseInfo& info) { NewWeb::getInstance()->showError(info, nullptr); };
    m_server.reply("User/GetInfo", FakeGameReply::httpError(500));
    const int dropped = send("User/GetInfo");
    // The third answer in total: the two refusals above count as well.
    ASSERT_TRUE(deliver(3));
    ASSERT_EQ(reporter.offers.size(), 3u);
    EXPECT_TRUE(NewWeb::getInstance()->isPending(dropped));
    // Dismissing is neither a retry nor a way out, yet it must drop the record, or the request
    // would stay pending with nobody left to answer for it.
    reporter.offers[2].dismissed();
    EXPECT_FALSE(NewWeb::getInstance()->isPending(dropped));
}

TEST_F(NewWebTest, ARepeatedSendingIsNotAppliedTwice) {
    // The script holds a second reply so that a sending applied twice would show up as "second".
    // The server recognises the repeated key and replays its first answer instead.
    m_server.script("User/AddGold", {FakeGameReply::success("first"), FakeGameReply::success("second")});
    m_onAnswer = [this](const WebResponseInfo& info) {
        if (m_answers.size() == 1) {
            NewWeb::getInstance()->resend(info.requestId);
        }
    };
    send("User/AddGold", {{"id", "9"}});
    ASSERT_TRUE(deliver(2));
    EXPECT_EQ(m_answers[1].requestId, m_answers[0].requestId);
    EXPECT_EQ(m_answers[1].message, "first") << "the server's remembered answer, not a second purchase";
    const std::vector<FakeGameRequest> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].replayed);
}

TEST_F(NewWebTest, ShowErrorRunsTheFollowUpOnSuccessAndNothingForAForgottenRequest) {
    int followed = 0;
    struct Counter : GxObject {
        int* count;
        void bump() { ++*count; }
    };
    auto* counter = new Counter();
    counter->count = &followed;
    WebResponseInfo success;
    // An answer left at its default values counts as a success, and the follow-up action has run
    // by the time showError returns.
    NewWeb::getInstance()->showError(success, GxCallFunc::create(counter, gxSelector(&Counter::bump)));
    EXPECT_EQ(followed, 1);
    counter->release();

    WebResponseInfo failure;
    // No request with this id was sent, so there is no record that a retry could send again, and
    // showError puts up nothing.
    failure.requestId = 99;
    failure.status = kWebServerError;
    NewWeb::getInstance()->showError(failure, nullptr);
    EXPECT_EQ(GameScene::getInstance()->getChildByTag(99), nullptr);
}

TEST_F(NewWebTest, AHashInTheMessageDoesNotBecomeThePopupsTitle) {
    // Since "#" separates message from title in the popup's text, one inside the server's message
    // would cut it short. It is replaced by the full-width sign: "a#b" is shown as "a＃b" and the
    // title stays whole.
    m_server.reply("User/GetInfo", FakeGameReply::status('0', "a#b"));
    m_onAnswer = [](const WebResponseInfo& info) { NewWeb::getInstance()->showError(info, nullptr); };
    const int id = send("User/GetInfo");
    ASSERT_TRUE(deliver(1));
    CLayerRetry* popup = retryPopup(id);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTitle(), "网络错误");
    EXPECT_EQ(popup->getMessage(), "类型：网络请求失败(9)\n信息：a＃b");
}

TEST_F(NewWebTest, ARetryPopupTakenDownByAPageSwitchForgetsItsRequest) {
    m_server.reply("User/GetInfo", FakeGameReply::httpError(500));
    m_onAnswer = [](const WebResponseInfo& info) { NewWeb::getInstance()->showError(info, nullptr); };
    const int id = send("User/GetInfo");
    ASSERT_TRUE(deliver(1));
    ASSERT_NE(retryPopup(id), nullptr);
    // Removes the popup without a button being pressed, as a change of page would; the request
    // must go with it.
    GameScene::getInstance()->removePopups();
    EXPECT_EQ(retryPopup(id), nullptr);
    EXPECT_FALSE(NewWeb::getInstance()->isPending(id));
}

TEST_F(NewWebTest, AClientTooOldReplyShowsItsPopupAndTheRequestTimesOutLater) {
    m_server.reply("User/GetInfo", FakeGameReply::status('3', ""));
    const int id = send("User/GetInfo");
    ASSERT_TRUE(m_server.waitForRequests(1, kWallTimeout));
    // Waits with settle and not deliver, because this reply produces no answer to count.
    ASSERT_TRUE(settle());
    EXPECT_TRUE(m_answers.empty()) << "status 10 never reaches a callback";
    CLayerRetry* popup = nullptr;
    // Looked up by type and not by request id, unlike the error popups; if there were several, the
    // last would be taken.
    for (GxObject* child : *GameScene::getInstance()->getChildren()) {
        if (auto* retry = dynamic_cast<CLayerRetry*>(child)) {
            popup = retry;
        }
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getMessage(), "客户端版本太旧，请下载新版客户端使用！");
    EXPECT_EQ(popup->getTitle(), "版本更新");
    EXPECT_EQ(popup->getButtonTitle(), "关闭");
    ASSERT_NE(popup->getAction(), nullptr);
    EXPECT_EQ(popup->getAction()->getCallbackTarget(), GameScene::getInstance())
        << "its button quits the game";
    EXPECT_TRUE(overlay()->isShown()) << "the request is still in flight";

    // The reply did not end the request, so its own time-out does, and that is also what takes the
    // overlay down.
    advance(41);
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].requestId, id);
    EXPECT_EQ(m_answers[0].status, kWebTimedOut);
    EXPECT_FALSE(overlay()->isShown());
}

TEST_F(NewWebTest, ACallbackDuringTheTimeOutPassMayResendAnotherTimedOutRequest) {
    m_server.reply("User/GetInfo", FakeGameReply::stalled());
    const int first = send("User/GetInfo");
    const int second = send("User/GetInfo");
    EXPECT_EQ(overlay()->getPendingCount(), 2);
    // Both requests are overdue in the same pass. The callback of the first resends the second,
    // whose wait starts anew, so the pass must look at each request's present state and not at a
    // list of overdue ones made beforehand.
    m_onAnswer = [second](const WebResponseInfo& info) {
        if (info.requestId != second) {
            NewWeb::getInstance()->resend(second);
        }
    };
    advance(41);
    ASSERT_EQ(m_answers.size(), 1u) << "the re-sent request is in flight again, not timed out";
    EXPECT_EQ(m_answers[0].requestId, first);
    EXPECT_TRUE(NewWeb::getInstance()->isPending(second));
    EXPECT_EQ(overlay()->getPendingCount(), 1) << "the re-sent request still counts once";
    // The second request gets its full wait from the resend on. This time the hook leaves it
    // alone, so it times out and is forgotten.
    advance(41);
    ASSERT_EQ(m_answers.size(), 2u);
    EXPECT_EQ(m_answers[1].requestId, second);
    EXPECT_FALSE(overlay()->isShown());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(NewWebTest, TheAccountFromAccountCreationGoesWithTheLoginDataRequest) {
    m_server.loadDemoReplies(std::string(GX_RES_DIR) + "/Server/");
    m_server.reply("User/GetInfo", FakeGameReply::success("info"));
    send("User/CreatUser", {{"from", "4"}, {"token", "t"}, {"platform", "p"}});
    ASSERT_TRUE(deliver(1));
    ASSERT_EQ(m_answers[0].status, kWebSuccess);
    EXPECT_EQ(m_server.lastRequest("User/CreatUser").params.count("userid"), 0u) << "no account yet";

    const size_t before = m_server.requestCount();
    // Takes the reply with its status character, stores the pair and then asks for the login data.
    // The order shows in the request: it already carries the new id and password.
    saveAccountAndRequestInfo(m_answers[0].data);
    EXPECT_EQ(buildAccountQuery(), "userid=10001&pwd=tavrel-demo");
    ASSERT_TRUE(m_server.waitForRequests(before + 1, kWallTimeout));
    const FakeGameRequest info = m_server.lastRequest("User/GetInfo");
    EXPECT_EQ(info.params.at("userid"), "10001");
    EXPECT_EQ(info.params.at("pwd"), "tavrel-demo");
}

TEST_F(NewWebTest, AccountCreationRepliesStoreTheirPairAndAskForTheLoginData) {
    struct Case {
        const char* reply;
        const char* query;
    };
    // After the status come the id and the password. A pair is stored when the id is not empty and
    // a password field is present, even an empty one; further fields are ignored. "1#42" lacks the
    // field and "1##pw" the id, so the earlier pair stays.
    const Case cases[] = {
        {"1#42#s3cret", "userid=42&pwd=s3cret"}, {"1#42#", "userid=42&pwd="},
        {"1#42#pw#more", "userid=42&pwd=pw"},    {"1#42", "userid=7&pwd=old"},
        {"1##pw", "userid=7&pwd=old"},
    };
    m_server.reply("User/GetInfo", FakeGameReply::success(""));
    for (const Case& c : cases) {
        // Resets the pair each round, so a reply that stores nothing can be told from one that
        // does.
        storeAccount("7", "old");
        const size_t before = m_server.requestCount();
        saveAccountAndRequestInfo(c.reply);
        EXPECT_EQ(buildAccountQuery(), c.query) << c.reply;
        EXPECT_TRUE(m_server.waitForRequests(before + 1, kWallTimeout))
            << "the login data is asked for anyway";
    }
}

TEST_F(NewWebTest, AnAccountLeftInTheUserDefaultsMovesIntoTheCredentialStore) {
    const std::string defaultsFile = writable() + "UserDefaults.plist";
    // Gives an empty string for a file that cannot be opened, so the searches below also pass if
    // the file has been removed.
    auto readFile = [](const std::string& path) {
        std::ifstream file(path);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    // From the user-defaults store.
    GxUserDefault::sharedUserDefault()->setStringForKey("userID", "5");
    GxUserDefault::sharedUserDefault()->setStringForKey("userPassWord", "pw-one");
    // Writes the pair to disk first; otherwise the later search of the file could succeed because
    // the password had never been there.
    GxUserDefault::sharedUserDefault()->flush();
    // Building the query is what triggers the move: the account is read from the older store, put
    // into the credential store and cleared from where it was.
    EXPECT_EQ(buildAccountQuery(), "userid=5&pwd=pw-one");
    EXPECT_EQ(GxUserDefault::sharedUserDefault()->getStringForKey("userID"), "");
    EXPECT_EQ(readFile(defaultsFile).find("pw-one"), std::string::npos) << "gone from the plain store's file";
    EXPECT_EQ(GxCredentialStore::stringForKey("userPassWord"), "pw-one");

    // From the older XML file; an account already in the credential store is newer and stays.
    std::ofstream(writable() + "UserDefault.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?><userDefaultRoot><userID>8</userID>"
           "<userPassWord>pw-two</userPassWord></userDefaultRoot>";
    // The temporary stream above closed its file at the end of its statement, so the XML is
    // complete by now. Its account loses to the stored one, but its password is still removed from
    // the file and does not turn up in the other plain store.
    EXPECT_EQ(buildAccountQuery(), "userid=5&pwd=pw-one");
    EXPECT_EQ(readFile(writable() + "UserDefault.xml").find("pw-two"), std::string::npos);
    EXPECT_EQ(readFile(defaultsFile).find("pw-two"), std::string::npos);
}

}  // namespace
}  // namespace gx::test
