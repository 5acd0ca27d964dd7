#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gx::fuzz {

// The two loopback peers of the HTTP reply harness, each on 127.0.0.1 and an ephemeral port, serving one
// connection at a time on a thread of its own:
// - the server the request goes to, which answers the first connection after arm with the input's bytes
//   as they are, and any later one (a redirect back to it) with an empty 200;
// - a proxy standing for every other host: the harness points the client's proxy settings at it, so no
//   redirect can take the client off the machine, and it keeps the request head of everything that
//   reached it.
class GxFuzzReplyServer {
public:
    GxFuzzReplyServer();
    ~GxFuzzReplyServer();
    GxFuzzReplyServer(const GxFuzzReplyServer&) = delete;
    GxFuzzReplyServer& operator=(const GxFuzzReplyServer&) = delete;

    int serverPort() const { return m_server.port; }
    int proxyPort() const { return m_proxy.port; }

    // The reply for the next round; forgets what the proxy saw before.
    void arm(std::string reply);
    std::vector<std::string> proxiedHeads() const;

private:
    struct Peer {
        int socket = -1;
        int port = 0;
        std::thread thread;
    };

    void listen(Peer& peer);
    void serve(Peer& peer, bool isProxy);
    std::string answerFor(const std::string& head, bool isProxy);

    Peer m_server;
    Peer m_proxy;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::string m_reply;
    bool m_replied = true;
    std::vector<std::string> m_proxiedHeads;
};

}  // namespace gx::fuzz
