#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gx::extension {

// One answer of the local server.
struct GxLocalHttpReply {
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

// One request as the local server received it.
struct GxLocalHttpRecord {
    std::string method;
    // Without the query.
    std::string path;
    // As sent on the request line, with the query.
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The client's port: requests on one kept connection share it.
    int remotePort = 0;

    bool hasHeader(const std::string& name) const;
    // The first value of the header (name compared without case); empty when absent.
    std::string header(const std::string& name) const;
};

// An HTTP server (cpp-httplib) on 127.0.0.1 and an ephemeral port, inside the process: the tests' peer
// and the game's local stand-in for its server. It answers from a script per path (any method), else
// through its responder, else with 404, and records every request. Connections are kept for further
// requests, each served on a thread of its own, with no Nagle delay on its replies. Safe to use from any
// thread while clients talk to it; stops and joins its threads on destruction.
class GxLocalHttpServer {
public:
    enum class Scheme {
        Http,
        // TLS with a certificate for 127.0.0.1 made at start and signed by itself, so no client that
        // verifies its peer will trust it.
        Https,
    };
    // Answers a request that no script covers. Runs on the server's threads, one per connection.
    using Responder = std::function<GxLocalHttpReply(const GxLocalHttpRecord&)>;

    explicit GxLocalHttpServer(Scheme scheme = Scheme::Http);
    ~GxLocalHttpServer();
    GxLocalHttpServer(const GxLocalHttpServer&) = delete;
    GxLocalHttpServer& operator=(const GxLocalHttpServer&) = delete;

    bool isListening() const;
    int port() const;
    // "http://127.0.0.1:<port>" (or "https://...") followed by path.
    std::string url(const std::string& path) const;

    // Every request to path gets reply.
    void reply(const std::string& path, GxLocalHttpReply reply);
    // Requests to path get the replies in turn; the last one is repeated.
    void script(const std::string& path, std::vector<GxLocalHttpReply> replies);
    void setResponder(Responder responder);

    // The requests kept, oldest first: all of them unless a limit is set.
    std::vector<GxLocalHttpRecord> requests() const;
    // Keeps only the latest count requests (0: all), for a server that runs as long as the game.
    void setLogLimit(size_t count);
    // Every request received, kept or not.
    size_t requestCount() const;
    // Waits until count requests have arrived; false when timeout passes first.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;
    // Waits until a kept request to path has arrived; false when timeout passes first.
    bool waitForPath(const std::string& path, std::chrono::milliseconds timeout) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace gx::extension
