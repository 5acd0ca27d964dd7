/*
 * Runs the HTTP client over real connections to fake servers that give canned replies. Transfers
 * proceed beside the test, and finished responses gather in the client until a scheduler tick
 * hands them to their callbacks. The tests drive that tick themselves through step, so a callback
 * runs only inside a step, and the log and frame counter it uses need no lock. A typical test
 * registers a reply, sends a request, steps until the delivery is logged and then checks the
 * copied result; tests about arrival wait without stepping first.
 */
#include "extensions/network/GxHttpClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/GxScheduler.h"
#include "engine/base/GxSelectors.h"
#include "tests/support/GxFakeHttpServer.h"
#include "tests/support/GxPollUntil.h"
#include "tests/support/GxRefusingPort.h"

namespace gx::extension::test {
namespace {

using gx::test::GxFakeHttpRecord;
using gx::test::GxFakeHttpReply;
using gx::test::GxFakeHttpServer;
using gx::test::GxRefusingPort;
using Type = GxHttpRequest::RequestType;
using namespace std::chrono_literals;

constexpr float kStep = 1.0f / 30.0f;
// Must stay below the 30 seconds that stalled replies are held, and well above the 1 to 3 second
// time-outs the tests expect to fire.
constexpr auto kTimeout = std::chrono::seconds(20);

// The braces fill the reply by position, so the order here has to follow the order of its members.
GxFakeHttpReply answer(int status, std::string body,
                       std::vector<std::pair<std::string, std::string>> headers = {},
                       std::chrono::milliseconds delay = 0ms, bool dropConnection = false) {
    return {status, std::move(body), std::move(headers), delay, dropConnection};
}

// What a callback saw, copied out while the response was alive.
struct Delivery {
    // The number of the step in which the callback ran; the first step is 1.
    int frame;
    GxHttpClient* client;
    std::string tag;
    void* userData;
    bool succeeded;
    int httpCode;
    int curlCode;
    std::string body;
    std::string headerBytes;
    std::string errorText;
};

// A callback target that logs each delivery; optionally keeps the responses it gets.
class Recorder : public GxObject {
public:
    // The frame counter, the log and the optional counter are borrowed and must outlive the
    // recorder.
    Recorder(const int* frame, std::vector<Delivery>* log, int* destroyed = nullptr)
        : m_frame(frame), m_log(log), m_destroyed(destroyed) {}
    // Counting destructions lets a test see when the last reference to a callback target has gone.
    ~Recorder() override {
        if (m_destroyed) {
            ++*m_destroyed;
        }
    }

    void onResponse(GxHttpClient* client, GxHttpResponse* response) {
        const GxHttpRequest* request = response->getRequest();
        // Body and headers are copied by range, not as C strings, so a zero byte would not cut
        // them short.
        m_log->push_back({*m_frame, client, request->getTag(), request->getUserData(),
                          response->isSucceeded(), response->getHttpCode(), response->getCurlCode(),
                          std::string(response->getBody().begin(), response->getBody().end()),
                          std::string(response->getHeaderBytes().begin(), response->getHeaderBytes().end()),
                          response->getErrorText()});
        if (keep) {
            response->retain();
            kept.push_back(response);
        }
    }

    bool keep = false;
    // Each entry carries one reference. TearDown releases those of m_recorder; a test that uses a
    // recorder of its own has to release them itself.
    std::vector<GxHttpResponse*> kept;

private:
    const int* m_frame;
    std::vector<Delivery>* m_log;
    int* m_destroyed;
};

// Puts a pipe holding a few bytes on standard input for the life of the object.
class StandardInputPipe {
public:
    // Leaves m_ok false if any step fails, so a test has to check ok() before relying on the pipe.
    explicit StandardInputPipe(const std::string& bytes) {
        int ends[2];
        if (::pipe(ends) != 0) {
            return;
        }
        // The few bytes fit in the pipe's buffer, so the write does not block although nobody
        // reads yet. Closing the write end afterwards gives a reader the bytes and then end of
        // file instead of an endless wait.
        const bool written =
            ::write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(ends[1]);
        // Keeps the original standard input for the destructor. It stays recorded even if the dup2
        // after it fails, so it is put back and closed in that case too.
        m_saved = ::dup(STDIN_FILENO);
        m_ok = written && m_saved >= 0 && ::dup2(ends[0], STDIN_FILENO) == STDIN_FILENO;
        ::close(ends[0]);
    }
    ~StandardInputPipe() {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDIN_FILENO);
            ::close(m_saved);
        }
    }
    // A copy would restore and close the saved descriptor a second time.
    StandardInputPipe(const StandardInputPipe&) = delete;
    StandardInputPipe& operator=(const StandardInputPipe&) = delete;

    bool ok() const { return m_ok; }

private:
    int m_saved = -1;
    bool m_ok = false;
};

class GxHttpClientThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.isListening());
        m_scheduler = new GxScheduler();
        // Installed before the instance is first asked for, so that the client's tick lands on
        // this scheduler, which step drives, and not on a director's.
        GxHttpClient::setScheduler(m_scheduler);
        m_client = GxHttpClient::getInstance();
        ASSERT_NE(m_client, nullptr);
        m_recorder = new Recorder(&m_frame, &m_log);
    }

    void TearDown() override {
        // The client goes first, so no transfer or tick is left when the recorder and the
        // scheduler are released. A test may already have destroyed it, so this call has to work
        // without an instance too.
        GxHttpClient::destroyInstance();
        // The client class holds the scheduler beyond a single test; it is reset here before the
        // scheduler's last reference goes.
        GxHttpClient::setScheduler(nullptr);
        for (GxHttpResponse* response : m_recorder->kept) {
            response->release();
        }
        m_recorder->release();
        m_scheduler->release();
    }

    // The caller's side as the client expects it: build, send, release.
    void send(Type type, const std::string& url, const std::string& tag = {}, const std::string& body = {},
              const std::vector<std::string>& headers = {}, GxObject* target = nullptr) {
        auto* request = new GxHttpRequest();
        request->setType(type);
        request->setUrl(url);
        request->setBody(body.data(), body.size());
        request->setTag(tag);
        request->setHeaders(headers);
        // The selector belongs to Recorder, so a target passed in must be a Recorder although the
        // parameter accepts any GxObject. Tests with another kind of target build their request by
        // hand.
        request->setCallback(target ? target : m_recorder, gxSelector(&Recorder::onResponse));
        m_client->send(request);
        // From here on the client's own reference keeps the request, and through it the target,
        // alive until the delivery.
        request->release();
    }

    void step() {
        // Counted before the update, so callbacks run by this step log its own number.
        ++m_frame;
        m_scheduler->update(kStep);
    }

    // Steps frames until done holds; false when the time-out passes first.
    bool stepUntil(const std::function<bool()>& done) {
        return gx::test::gxPollUntil(
            done, [this] { step(); }, kTimeout);
    }

    bool stepUntilDelivered(size_t count) {
        // More deliveries than asked for also end the wait, so tests that care about the exact
        // number check it themselves.
        return stepUntil([&] { return m_log.size() >= count; });
    }

    // Waits, without stepping a frame, until count responses have arrived for the next tick.
    bool waitForArrivals(size_t count) {
        // The empty action leaves the frame counter alone, so several responses can pile up and
        // the next step has to deliver them together.
        return gx::test::gxPollUntil([&] { return m_client->getArrivedCount() >= count; }, [] {}, kTimeout);
    }

    // The one delivery made so far.
    const Delivery& only() {
        // A check that does not stop the test, since a method returning a value cannot use ASSERT.
        // Call it only after a delivery has been waited for: front() on an empty log is undefined.
        EXPECT_EQ(m_log.size(), 1u);
        return m_log.front();
    }

    bool tickPaused() const { return m_scheduler->isTargetPaused(m_client); }

    GxFakeHttpServer m_server;
    GxScheduler* m_scheduler = nullptr;
    GxHttpClient* m_client = nullptr;
    Recorder* m_recorder = nullptr;
    std::vector<Delivery> m_log;
    int m_frame = 0;
};

struct StatusCase {
    // Becomes the test's name suffix, which GoogleTest limits to letters, digits and underscores.
    const char* name;
    GxFakeHttpReply reply;
    bool succeeded;
    int httpCode;
    int curlCode;
};

// GoogleTest finds this through the argument's namespace and prints the name in a failure instead
// of the struct's raw bytes.
void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class GxHttpClientStatusThreadTest : public GxHttpClientThreadTest,
                                     public ::testing::WithParamInterface<StatusCase> {};

TEST_P(GxHttpClientStatusThreadTest, ReportsTheHttpAndLibcurlCodes) {
    const StatusCase& c = GetParam();
    m_server.reply("/status", c.reply);
    send(Type::Get, m_server.url("/status"), "t");
    ASSERT_TRUE(stepUntilDelivered(1));

    const Delivery& d = only();
    EXPECT_EQ(d.succeeded, c.succeeded);
    EXPECT_EQ(d.httpCode, c.httpCode);
    EXPECT_EQ(d.curlCode, c.curlCode);
    EXPECT_EQ(d.client, m_client);
    // The curl code tells whether the transfer worked, not whether the server was content: a 404
    // has curl code 0, its full body and no error text, and still does not count as succeeded. The
    // body is left unchecked when a transfer breaks off.
    if (c.curlCode == 0) {
        EXPECT_EQ(d.body, c.reply.body);
        EXPECT_EQ(d.errorText, "");
    } else {
        EXPECT_NE(d.errorText, "");
    }
}

// Only 200 is expected to succeed. The 204 case comes through without a transport error and is
// still reported as a failure. The dropped one keeps the 200 that arrived before the connection
// closed.
INSTANTIATE_TEST_SUITE_P(
    Replies, GxHttpClientStatusThreadTest,
    ::testing::Values(StatusCase{"Ok", answer(200, "hello"), true, 200, 0},
                      StatusCase{"NotFound", answer(404, "missing"), false, 404, 0},
                      StatusCase{"ServerError", answer(500, "broken"), false, 500, 0},
                      StatusCase{"NoContent", answer(204, ""), false, 204, 0},
                      // The headers arrive, then the connection closes short of the body.
                      StatusCase{"Dropped", answer(200, "never sent", {}, 0ms, true), false, 200,
                                 CURLE_PARTIAL_FILE}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(GxHttpClientThreadTest, RefusedConnectionHasNoHttpCode) {
    GxRefusingPort port;
    ASSERT_GT(port.port(), 0);
    send(Type::Get, port.url());
    ASSERT_TRUE(stepUntilDelivered(1));

    const Delivery& d = only();
    EXPECT_FALSE(d.succeeded);
    // Zero stands for no status line received, which tells this failure from one the server
    // answered.
    EXPECT_EQ(d.httpCode, 0);
    EXPECT_EQ(d.curlCode, CURLE_COULDNT_CONNECT);
    EXPECT_NE(d.errorText, "");
}

TEST_F(GxHttpClientThreadTest, StalledServerTimesOut) {
    m_client->setTimeoutForConnect(1);
    m_client->setTimeoutForRead(1);
    m_server.reply("/stall", answer(200, "late", {}, 30s));
    send(Type::Get, m_server.url("/stall"));
    ASSERT_TRUE(stepUntilDelivered(1));

    const Delivery& d = only();
    EXPECT_FALSE(d.succeeded);
    // The reply is held back as a whole, so not even a status has arrived when the time runs out.
    EXPECT_EQ(d.httpCode, 0);
    EXPECT_EQ(d.curlCode, CURLE_OPERATION_TIMEDOUT);
    EXPECT_NE(d.errorText, "");
}

TEST_F(GxHttpClientThreadTest, ARequestsOwnTimeOutCanOnlyShortenTheClients) {
    // Stalled for longer than stepUntil waits: only a time-out delivers in time.
    m_server.reply("/stall", answer(200, "late", {}, 30s));
    struct Case {
        int clientSeconds;
        int requestSeconds;
    };
    // The request's shorter bound ends the transfer, and a longer one does not lift the client's.
    const Case cases[] = {{60, 1}, {1, 60}};
    for (const Case& c : cases) {
        // The setting stays on the client, so each case sets it anew. The smaller of the two
        // numbers wins: 1 second in both cases.
        m_client->setTimeoutForRead(c.clientSeconds);
        auto* request = new GxHttpRequest();
        request->setUrl(m_server.url("/stall"));
        request->setTimeout(c.requestSeconds);
        request->setCallback(m_recorder, gxSelector(&Recorder::onResponse));
        m_client->send(request);
        request->release();
        // The log grows over the cases, so the first waits for one entry and the second for two.
        // Reading the size after the send is sound because deliveries happen only inside a step.
        const size_t count = m_log.size() + 1;
        ASSERT_TRUE(stepUntilDelivered(count)) << c.clientSeconds << " " << c.requestSeconds;
        EXPECT_FALSE(m_log.back().succeeded);
        EXPECT_EQ(m_log.back().curlCode, CURLE_OPERATION_TIMEDOUT);
    }
}

struct MethodCase {
    const char* name;
    Type type;
    const char* method;
    // The body the server must have received, which for some methods is not the one that was set.
    const char* bodySeen;
};

void PrintTo(const MethodCase& c, std::ostream* os) {
    *os << c.name;
}

class GxHttpClientMethodThreadTest : public GxHttpClientThreadTest,
                                     public ::testing::WithParamInterface<MethodCase> {};

TEST_P(GxHttpClientMethodThreadTest, SendsTheMethodAndItsBody) {
    const MethodCase& c = GetParam();
    // Registered by path alone: the query string sent below does not keep the reply from matching,
    // and shows up in the recorded target.
    m_server.reply("/item", answer(200, "done"));
    // Every method is given the same body; GET and DELETE are expected to leave it out.
    send(c.type, m_server.url("/item?id=7"), "m", "payload", {"X-One: 1", "X-Two: two"});
    ASSERT_TRUE(stepUntilDelivered(1));

    EXPECT_TRUE(only().succeeded);
    EXPECT_EQ(only().body, "done");
    const std::vector<GxFakeHttpRecord> seen = m_server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, c.method);
    EXPECT_EQ(seen[0].target, "/item?id=7");
    EXPECT_EQ(seen[0].body, c.bodySeen);
    EXPECT_EQ(seen[0].header("X-One"), "1");
    EXPECT_EQ(seen[0].header("X-Two"), "two");
}

INSTANTIATE_TEST_SUITE_P(Types, GxHttpClientMethodThreadTest,
                         ::testing::Values(MethodCase{"Get", Type::Get, "GET", ""},
                                           MethodCase{"Post", Type::Post, "POST", "payload"},
                                           MethodCase{"Put", Type::Put, "PUT", "payload"},
                                           MethodCase{"Delete", Type::Delete, "DELETE", ""}),
                         [](const ::testing::TestParamInfo<MethodCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GxHttpClientThreadTest, EmptyBodiesAreSentAsZeroLengthNotReadFromStandardInput) {
    // libcurl reads a body from standard input when it is given neither data nor a read callback.
    // With known bytes waiting there, such a mistake shows up in the recorded body and cannot hang
    // on a terminal.
    StandardInputPipe input("from standard input");
    ASSERT_TRUE(input.ok());
    m_server.reply("/post", answer(200, "ok"));
    send(Type::Post, m_server.url("/post"));
    send(Type::Put, m_server.url("/post"));
    ASSERT_TRUE(stepUntilDelivered(2));

    std::vector<GxFakeHttpRecord> seen = m_server.requests();
    ASSERT_EQ(seen.size(), 2u);
    // Sent side by side, they may arrive in either order.
    std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.method < b.method; });
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[1].method, "PUT");
    for (const GxFakeHttpRecord& record : seen) {
        // An explicit length of 0, not a chunked body that turns out to be empty.
        EXPECT_EQ(record.header("Content-Length"), "0");
        EXPECT_FALSE(record.hasHeader("Transfer-Encoding"));
        EXPECT_EQ(record.body, "");
    }
    EXPECT_TRUE(m_log[0].succeeded);
    EXPECT_TRUE(m_log[1].succeeded);
}

TEST_F(GxHttpClientThreadTest, EveryArrivedResponseIsDeliveredAtTheNextFrame) {
    for (const char* path : {"/a", "/b", "/c"}) {
        m_server.reply(path, answer(200, path));
        // The path serves as both tag and reply body, so comparing the two below shows that each
        // response came back with its own request.
        send(Type::Get, m_server.url(path), path);
    }
    ASSERT_TRUE(waitForArrivals(3));
    step();

    ASSERT_EQ(m_log.size(), 3u);
    for (const Delivery& d : m_log) {
        // Nothing was stepped while waiting, so the single step above is frame 1 for all three.
        EXPECT_EQ(d.frame, 1);
        EXPECT_EQ(d.tag, d.body);
    }
    EXPECT_EQ(m_server.requestCount(), 3u);
}

TEST_F(GxHttpClientThreadTest, AStalledTransferHoldsNoOtherAndEndsAtItsOwnTimeOut) {
    m_server.reply("/stall", answer(200, "late", {}, 30s));
    m_server.reply("/quick", answer(200, "quick"));
    auto* stalled = new GxHttpRequest();
    stalled->setUrl(m_server.url("/stall"));
    stalled->setTag("stalled");
    stalled->setTimeout(1);
    stalled->setCallback(m_recorder, gxSelector(&Recorder::onResponse));
    m_client->send(stalled);
    stalled->release();
    // The stalled request must be in progress before the quick one is sent; otherwise the quick
    // one could finish first without proving anything.
    ASSERT_TRUE(m_server.waitForPath("/stall", kTimeout));
    send(Type::Get, m_server.url("/quick"), "quick");
    ASSERT_TRUE(stepUntilDelivered(2));

    // Had the stalled transfer held up the other, the order would be reversed.
    EXPECT_EQ(m_log[0].tag, "quick");
    EXPECT_TRUE(m_log[0].succeeded);
    EXPECT_EQ(m_log[1].tag, "stalled");
    EXPECT_EQ(m_log[1].curlCode, CURLE_OPERATION_TIMEDOUT);
}

TEST_F(GxHttpClientThreadTest, RequestsBeyondTheTransferLimitWaitForAFreeSlot) {
    m_server.reply("/hold", answer(200, "late", {}, 30s));
    m_server.reply("/after", answer(200, "after"));
    for (size_t i = 0; i < GxHttpClient::kMaxTransfers; ++i) {
        auto* request = new GxHttpRequest();
        request->setUrl(m_server.url("/hold"));
        // Long enough to count the requests while the slots are still taken, and far shorter than
        // the 20 seconds a wait may last.
        request->setTimeout(3);
        request->setCallback(m_recorder, gxSelector(&Recorder::onResponse));
        m_client->send(request);
        request->release();
    }
    send(Type::Get, m_server.url("/after"), "after 1");
    send(Type::Get, m_server.url("/after"), "after 2");
    ASSERT_TRUE(m_server.waitForRequests(GxHttpClient::kMaxTransfers, kTimeout));
    // Every slot is held until the holders' time-outs: the last two are not sent before.
    EXPECT_EQ(m_server.requestCount(), GxHttpClient::kMaxTransfers);
    const size_t count = GxHttpClient::kMaxTransfers + 2;
    ASSERT_TRUE(stepUntilDelivered(count));
    EXPECT_EQ(m_server.requestCount(), count);
    int succeeded = 0;
    for (const Delivery& d : m_log) {
        succeeded += d.succeeded ? 1 : 0;
        // rfind with position 0 tests for a prefix. The holders have no tag and must all have
        // timed out; the two "after" requests must both have succeeded.
        EXPECT_EQ(d.succeeded, d.tag.rfind("after", 0) == 0) << d.tag;
    }
    EXPECT_EQ(succeeded, 2);
}

TEST_F(GxHttpClientThreadTest, ConnectionsAreKeptForTheNextRequest) {
    m_server.reply("/ok", answer(200, "ok"));
    for (size_t i = 1; i <= 3; ++i) {
        send(Type::Post, m_server.url("/ok"), "", "body");
        // Each delivery is awaited before the next send, so the earlier connection is idle and
        // free to be used again.
        ASSERT_TRUE(stepUntilDelivered(i));
    }
    const std::vector<GxFakeHttpRecord> seen = m_server.requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_GT(seen[0].remotePort, 0);
    // The client's port as the server saw it: an equal port means the same connection carried the
    // request.
    EXPECT_EQ(seen[1].remotePort, seen[0].remotePort);
    EXPECT_EQ(seen[2].remotePort, seen[0].remotePort);
}

TEST_F(GxHttpClientThreadTest, TickRunsWhileAnythingIsOutstandingAndPausesAfterwards) {
    EXPECT_TRUE(tickPaused());
    m_server.reply("/ok", answer(200, "ok"));

    send(Type::Get, m_server.url("/ok"), "first");
    // Sending alone resumes the tick; no step is needed first.
    EXPECT_FALSE(tickPaused());
    ASSERT_TRUE(stepUntilDelivered(1));
    EXPECT_TRUE(tickPaused());
    step();
    EXPECT_TRUE(tickPaused());

    // A request without a callback is counted and dropped; the tick still pauses after it.
    auto* silent = new GxHttpRequest();
    silent->setUrl(m_server.url("/ok"));
    m_client->send(silent);
    silent->release();
    m_client->send(nullptr);
    send(Type::Get, m_server.url("/ok"), "second");
    // Two entries in the log are not enough: the silent request may finish after "second" and
    // leaves no entry, so the wait also asks for the tick to have paused.
    ASSERT_TRUE(stepUntil([&] { return m_log.size() == 2 && tickPaused(); }));
    EXPECT_EQ(m_log[1].tag, "second");
    // The first, the silent and the second request; the null one was ignored.
    EXPECT_EQ(m_server.requestCount(), 3u);
}

TEST_F(GxHttpClientThreadTest, GetFollowsRedirectsAndKeepsEveryHopsHeaders) {
    m_server.reply("/from", answer(302, "", {{"Location", "/to"}}));
    m_server.reply("/to", answer(200, "arrived", {{"X-Hop", "last"}}));
    send(Type::Get, m_server.url("/from"));
    ASSERT_TRUE(stepUntilDelivered(1));

    const Delivery& d = only();
    EXPECT_TRUE(d.succeeded);
    // The status and the body are those of the last hop, while the header bytes hold both hops one
    // after the other.
    EXPECT_EQ(d.httpCode, 200);
    EXPECT_EQ(d.body, "arrived");
    EXPECT_NE(d.headerBytes.find("HTTP/1.1 302"), std::string::npos);
    EXPECT_NE(d.headerBytes.find("Location: /to\r\n"), std::string::npos);
    EXPECT_NE(d.headerBytes.find("HTTP/1.1 200"), std::string::npos);
    EXPECT_NE(d.headerBytes.find("X-Hop: last\r\n"), std::string::npos);
}

// The request's header lines (a session token, say) are for the server it was sent to; another port
// on the same host is another origin.
TEST_F(GxHttpClientThreadTest, ARedirectToAnotherOriginLeavesTheRequestsHeaderLinesBehind) {
    // A second server on a port of its own provides the other origin.
    GxFakeHttpServer other;
    ASSERT_TRUE(other.isListening());
    m_server.reply("/go", answer(308, "", {{"Location", other.url("/leak")}}));
    other.reply("/leak", answer(200, "elsewhere"));
    send(Type::Get, m_server.url("/go"), "", "", {"X-Token: secret"});
    ASSERT_TRUE(stepUntilDelivered(1));

    EXPECT_TRUE(only().succeeded);
    EXPECT_EQ(only().body, "elsewhere");
    ASSERT_EQ(m_server.requestCount(), 1u);
    // The first server must have received the line, or its absence at the second would prove
    // nothing.
    EXPECT_EQ(m_server.requests()[0].header("X-Token"), "secret");
    ASSERT_EQ(other.requestCount(), 1u);
    EXPECT_FALSE(other.requests()[0].hasHeader("X-Token"));
}

TEST_F(GxHttpClientThreadTest, ARedirectWithinTheOriginKeepsTheRequestsHeaderLines) {
    // A 307 asks for the same method at the new address, so DELETE must arrive twice and not turn
    // into a GET.
    m_server.reply("/from", answer(307, "moved", {{"Location", "/to"}}));
    m_server.reply("/to", answer(200, "arrived"));
    send(Type::Delete, m_server.url("/from"), "", "", {"X-Token: secret"});
    ASSERT_TRUE(stepUntilDelivered(1));

    EXPECT_TRUE(only().succeeded);
    EXPECT_EQ(only().body, "arrived") << "only the last hop's body";
    ASSERT_EQ(m_server.requestCount(), 2u);
    for (const GxFakeHttpRecord& seen : m_server.requests()) {
        EXPECT_EQ(seen.method, "DELETE");
        EXPECT_EQ(seen.header("X-Token"), "secret") << seen.path;
    }
}

TEST_F(GxHttpClientThreadTest, PostDoesNotFollowARedirect) {
    m_server.reply("/from", answer(302, "", {{"Location", "/to"}}));
    send(Type::Post, m_server.url("/from"), "", "data");
    ASSERT_TRUE(stepUntilDelivered(1));

    // The 302 itself becomes the result: the transfer went through, so the curl code is 0, but a
    // status other than 200 is no success.
    EXPECT_FALSE(only().succeeded);
    EXPECT_EQ(only().httpCode, 302);
    EXPECT_EQ(only().curlCode, 0);
    EXPECT_EQ(m_server.requestCount(), 1u);
}

TEST_F(GxHttpClientThreadTest, RedirectsAreCapped) {
    m_server.reply("/loop", answer(302, "", {{"Location", "/loop"}}));
    send(Type::Get, m_server.url("/loop"));
    ASSERT_TRUE(stepUntilDelivered(1));

    EXPECT_FALSE(only().succeeded);
    EXPECT_EQ(only().curlCode, CURLE_TOO_MANY_REDIRECTS);
    // The first request plus five followed redirects; the sixth answer asks for one more and ends
    // the transfer.
    EXPECT_EQ(m_server.requestCount(), 6u);
}

struct RefusedCase {
    const char* name;
    std::string path;
    std::vector<std::string> headers;
    GxFakeHttpReply reply;
    int httpCode;
    int curlCode;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class GxHttpClientRefusedThreadTest : public GxHttpClientThreadTest,
                                      public ::testing::WithParamInterface<RefusedCase> {};

// Nothing of these requests may reach the server beyond what the case allows, and none succeeds.
TEST_P(GxHttpClientRefusedThreadTest, UnsafeRequestsFail) {
    const RefusedCase& c = GetParam();
    // Registered for every case, so a request that slipped through would get an answer and fail
    // the checks below.
    m_server.reply("/go", c.reply);
    // A path without its leading "/" is the whole URL.
    const std::string url = c.path.rfind('/', 0) == 0 ? m_server.url(c.path) : c.path;
    send(Type::Get, url, "", "", c.headers);
    ASSERT_TRUE(stepUntilDelivered(1));

    const Delivery& d = only();
    EXPECT_FALSE(d.succeeded);
    EXPECT_EQ(d.httpCode, c.httpCode);
    EXPECT_EQ(d.curlCode, c.curlCode);
    EXPECT_NE(d.errorText, "");
    // An empty body also shows that no content of the local file was handed over.
    EXPECT_EQ(d.body, "");
    // Has nothing to visit when the request was refused before sending. For the redirect to a file
    // it sees the first hop only.
    for (const GxFakeHttpRecord& seen : m_server.requests()) {
        EXPECT_FALSE(seen.hasHeader("X-Injected"));
        EXPECT_EQ(seen.path, "/go");
    }
}

// The -1 as HTTP code goes with header lines and URLs turned down as malformed, 0 with a scheme
// that never produced a status, and the redirect keeps the 302 it did receive. The header with a
// zero byte needs its length spelled out: 7 characters, the zero and an "X" make 9, where a plain
// C string would stop at 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, GxHttpClientRefusedThreadTest,
    ::testing::Values(
        RefusedCase{"HeaderWithLineBreak", "/go", {"X-Ok: 1\r\nX-Injected: 1"}, answer(200, "x"), -1, -1},
        RefusedCase{"HeaderWithNul", "/go", {std::string("X-Ok: 1\0X", 9)}, answer(200, "x"), -1, -1},
        RefusedCase{"UrlWithLineBreak", "/go\r\nX-Injected: 1", {}, answer(200, "x"), -1, -1},
        RefusedCase{"FileUrl", "file:///etc/hostname", {}, answer(200, "x"), 0, CURLE_UNSUPPORTED_PROTOCOL},
        // What a server address left empty makes of an action's URL: libcurl would take "go" for a host.
        RefusedCase{
            "NoScheme", "go/index.php?r=User/CreatUser", {}, answer(200, "x"), -1, CURLE_URL_MALFORMAT},
        RefusedCase{"RedirectToFile",
                    "/go",
                    {},
                    answer(302, "", {{"Location", "file:///etc/hostname"}}),
                    302,
                    CURLE_UNSUPPORTED_PROTOCOL}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(GxHttpClientThreadTest, UntrustedCertificateIsRefused) {
    GxFakeHttpServer tls(GxFakeHttpServer::Scheme::Https);
    ASSERT_TRUE(tls.isListening());
    tls.reply("/secret", answer(200, "secret"));
    send(Type::Post, tls.url("/secret"), "", "password=1");
    ASSERT_TRUE(stepUntilDelivered(1));

    const Delivery& d = only();
    EXPECT_FALSE(d.succeeded);
    EXPECT_EQ(d.curlCode, CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_EQ(d.body, "");
    // The handshake fails on the certificate before any HTTP is sent, so the password in the body
    // never leaves the client.
    EXPECT_EQ(tls.requestCount(), 0u);
}

TEST_F(GxHttpClientThreadTest, OversizedBodyIsAFailure) {
    // The limit is inclusive: 64 bytes still pass, as "fits" shows.
    m_client->setMaxResponseBodySize(64);
    m_server.reply("/big", answer(200, std::string(100000, 'x')));
    m_server.reply("/fits", answer(200, std::string(64, 'y')));
    send(Type::Get, m_server.url("/big"), "big");
    send(Type::Get, m_server.url("/fits"), "fits");
    ASSERT_TRUE(stepUntilDelivered(2));

    // The two transfers run side by side and may finish in either order, so the results are looked
    // up by tag.
    std::map<std::string, Delivery> byTag;
    for (const Delivery& d : m_log) {
        byTag.emplace(d.tag, d);
    }
    const Delivery& big = byTag.at("big");
    EXPECT_FALSE(big.succeeded);
    // libcurl reports this code when the write callback does not accept all the bytes it was
    // given.
    EXPECT_EQ(big.curlCode, CURLE_WRITE_ERROR);
    EXPECT_LE(big.body.size(), 64u);
    // The error text has to name the limit, which the curl code alone does not tell.
    EXPECT_NE(big.errorText.find("64"), std::string::npos);
    EXPECT_TRUE(byTag.at("fits").succeeded);
    EXPECT_EQ(byTag.at("fits").body.size(), 64u);
}

TEST_F(GxHttpClientThreadTest, TagAndUserDataComeBackUntouched) {
    m_server.reply("/ok", answer(200, "ok"));
    int marker = 0;
    auto* request = new GxHttpRequest();
    request->setUrl(m_server.url("/ok"));
    request->setTag("42");
    request->setUserData(&marker);
    request->setCallback(m_recorder, gxSelector(&Recorder::onResponse));
    m_client->send(request);
    request->release();
    ASSERT_TRUE(stepUntilDelivered(1));

    EXPECT_EQ(only().tag, "42");
    // Compared by address: the pointer is handed back as it was given.
    EXPECT_EQ(only().userData, &marker);
}

TEST_F(GxHttpClientThreadTest, UnretainedResponseDiesAfterItsCallbackWithRequestAndTarget) {
    m_server.reply("/ok", answer(200, "ok"));
    int destroyed = 0;
    auto* target = new Recorder(&m_frame, &m_log, &destroyed);
    send(Type::Get, m_server.url("/ok"), "", "", {}, target);
    // From here on only the request holds the target.
    target->release();
    ASSERT_TRUE(stepUntilDelivered(1));

    // The step that delivered the response also dropped the last reference to it. With it went the
    // request and then the target, without waiting for another frame.
    EXPECT_EQ(destroyed, 1);
}

TEST_F(GxHttpClientThreadTest, RetainedResponseKeepsItsRequestAndTarget) {
    m_server.reply("/ok", answer(200, "kept"));
    int destroyed = 0;
    auto* target = new Recorder(&m_frame, &m_log, &destroyed);
    // The target now keeps a response that keeps the request that keeps the target, a circle which
    // the test has to break itself.
    target->keep = true;
    send(Type::Get, m_server.url("/ok"), "tag", "", {}, target);
    target->release();
    ASSERT_TRUE(stepUntilDelivered(1));
    // One more frame gives the client the chance to drop its own references, so what is still
    // alive is held by the retained response.
    step();

    ASSERT_EQ(destroyed, 0);
    ASSERT_EQ(target->kept.size(), 1u);
    GxHttpResponse* response = target->kept.front();
    EXPECT_EQ(response->getRequest()->getTag(), "tag");
    EXPECT_EQ(std::string(response->getBody().begin(), response->getBody().end()), "kept");
    EXPECT_EQ(response->getRequest()->getCallbackTarget(), target);
    // Emptied before the release, because that release destroys the target and the list inside it;
    // neither may be touched afterwards.
    target->kept.clear();
    response->release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(GxHttpClientThreadTest, DestroyingTheClientStopsTheWorkerAndDropsWhatIsQueued) {
    m_server.reply("/stall", answer(200, "late", {}, 30s));
    m_server.reply("/ok", answer(200, "ok"));
    int destroyed = 0;
    // Every slot stalled, and one request waiting behind them.
    for (size_t i = 0; i <= GxHttpClient::kMaxTransfers; ++i) {
        auto* target = new Recorder(&m_frame, &m_log, &destroyed);
        // The last round, i == kMaxTransfers, asks for "/ok", which would answer at once if it
        // were ever sent.
        send(Type::Get, m_server.url(i < GxHttpClient::kMaxTransfers ? "/stall" : "/ok"), "", "", {}, target);
        target->release();
    }
    ASSERT_TRUE(m_server.waitForRequests(GxHttpClient::kMaxTransfers, kTimeout));

    // The transfers in progress are cut short instead of waiting out their time-outs.
    const auto start = std::chrono::steady_clock::now();
    GxHttpClient::destroyInstance();
    // Half the 30 seconds the replies are held, so a shutdown that waited for the server would
    // fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));

    // Both the transfers cut short and the request still queued must have let go of their targets.
    EXPECT_EQ(destroyed, static_cast<int>(GxHttpClient::kMaxTransfers) + 1);
    for (int i = 0; i < 3; ++i) {
        // Steps the scheduler without a client: a tick left registered would run here.
        step();
    }
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(m_server.requestCount(), GxHttpClient::kMaxTransfers);

    // A new client works on the same scheduler.
    m_client = GxHttpClient::getInstance();
    ASSERT_NE(m_client, nullptr);
    send(Type::Get, m_server.url("/ok"), "again");
    ASSERT_TRUE(stepUntilDelivered(1));
    EXPECT_EQ(only().tag, "again");
}

// Counts its calls and destroys the client from the first.
class Destroyer : public GxObject {
public:
    void onResponse(GxHttpClient*, GxHttpResponse*) {
        ++calls;
        // Runs inside the client's own tick, so the client is destroyed while it is still handing
        // out responses.
        GxHttpClient::destroyInstance();
    }
    int calls = 0;
};

TEST_F(GxHttpClientThreadTest, ACallbackMayDestroyTheClientAndTheOtherArrivalsAreDropped) {
    m_server.reply("/ok", answer(200, "ok"));
    auto* destroyer = new Destroyer();
    // Built by hand, because the fixture's send would attach Recorder's selector.
    for (int i = 0; i < 2; ++i) {
        auto* request = new GxHttpRequest();
        request->setUrl(m_server.url("/ok"));
        request->setCallback(destroyer, gxSelector(&Destroyer::onResponse));
        m_client->send(request);
        request->release();
    }
    // Both must have arrived before the step; otherwise the second would not be pending when the
    // first callback destroys the client, and one call would prove nothing.
    ASSERT_TRUE(waitForArrivals(2));
    step();
    EXPECT_EQ(destroyer->calls, 1);
    destroyer->release();
}

}  // namespace
}  // namespace gx::extension::test
