#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gx::test {

// One scripted answer of the fake server.
struct GxFakeHttpReply {
    int status = 200;
    std::string body;
    // Extra reply headers, e.g. {"Location", "/elsewhere"}.
    std::vector<std::pair<std::string, std::string>> headers;
    // Held this long before answering; cut short when the server stops.
    std::chrono::milliseconds delay{0};
    // Sends the status line and headers (announcing the body), then closes the connection without the
    // body.
    bool dropConnection = false;
};

// One request as the fake server received it.
struct GxFakeHttpRecord {
    std::string method;
    // Without the query.
    std::string path;
    // As sent on the request line, with the query.
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    bool hasHeader(const std::string& name) const;
    // The first value of the header (name compared without case); empty when absent.
    std::string header(const std::string& name) const;
};

// An HTTP server on 127.0.0.1 and an ephemeral port for tests, answering from a script per path (any
// method) and recording every request. Unscripted paths get 404. Safe to use from the test's thread while
// clients talk to it; stops and joins its threads on destruction.
class GxFakeHttpServer {
public:
    enum class Scheme {
        Http,
        // TLS with a certificate for 127.0.0.1 made at start and signed by itself, so no client that
        // verifies its peer will trust it.
        Https,
    };

    explicit GxFakeHttpServer(Scheme scheme = Scheme::Http);
    ~GxFakeHttpServer();
    GxFakeHttpServer(const GxFakeHttpServer&) = delete;
    GxFakeHttpServer& operator=(const GxFakeHttpServer&) = delete;

    bool isListening() const;
    int port() const;
    // "http://127.0.0.1:<port>" (or "https://...") followed by path.
    std::string url(const std::string& path) const;

    // Every request to path gets reply.
    void reply(const std::string& path, GxFakeHttpReply reply);
    // Requests to path get the replies in turn; the last one is repeated.
    void script(const std::string& path, std::vector<GxFakeHttpReply> replies);

    std::vector<GxFakeHttpRecord> requests() const;
    size_t requestCount() const;
    // Waits until count requests have arrived; false when timeout passes first.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;
    // Waits until a request to path has arrived; false when timeout passes first.
    bool waitForPath(const std::string& path, std::chrono::milliseconds timeout) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace gx::test
