/*
 * Answers HTTP clients from two threads that run the same accept loop and differ only in how the
 * reply is chosen. Each connection is read up to its blank line, answered and closed before that
 * thread accepts another. The armed reply, its used-up mark and the proxied heads are shared with
 * the caller's thread under one mutex.
 */
#include "fuzz/support/GxFuzzReplyServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace gx::fuzz {

namespace {

constexpr size_t kMaxHeadBytes = 64 * 1024;
constexpr const char* kEmptyOk = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr const char* kForbidden = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// The request line and headers, up to the blank line; the connection's time-out ends a client that
// sends less.
std::string readHead(int connection) {
    std::string head;
    char buffer[4096];
    // The size is tested before each read, so a head can pass the limit by almost one buffer:
    // 65535 bytes held plus 4096 read gives 69631.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHeadBytes) {
        const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
        if (got <= 0) {
            break;
        }
        head.append(buffer, static_cast<size_t>(got));
    }
    return head;
}

void sendAll(int connection, const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        // MSG_NOSIGNAL turns a client that hung up into a failed send; by default SIGPIPE would
        // end the process.
        const ssize_t wrote = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0) {
            return;
        }
        sent += static_cast<size_t>(wrote);
    }
}

}  // namespace

GxFuzzReplyServer::GxFuzzReplyServer() {
    // Both sockets listen before either thread starts, so the ports are known once the constructor
    // returns.
    listen(m_server);
    listen(m_proxy);
    m_server.thread = std::thread([this] { serve(m_server, false); });
    m_proxy.thread = std::thread([this] { serve(m_proxy, true); });
}

GxFuzzReplyServer::~GxFuzzReplyServer() {
    // Set before the joins, which would otherwise never return; each socket stays open until its
    // thread has stopped polling it.
    m_stop = true;
    for (Peer* peer : {&m_server, &m_proxy}) {
        peer->thread.join();
        ::close(peer->socket);
    }
}

void GxFuzzReplyServer::arm(std::string reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reply = std::move(reply);
    m_replied = false;
    m_proxiedHeads.clear();
}

std::vector<std::string> GxFuzzReplyServer::proxiedHeads() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_proxiedHeads;
}

void GxFuzzReplyServer::listen(Peer& peer) {
    peer.socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one and getsockname reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (peer.socket < 0 || ::bind(peer.socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(peer.socket, 8) != 0 ||
        ::getsockname(peer.socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::fprintf(stderr, "fuzz: cannot listen on the loopback\n");
        std::abort();
    }
    peer.port = ntohs(address.sin_port);
}

void GxFuzzReplyServer::serve(Peer& peer, bool isProxy) {
    while (!m_stop) {
        pollfd waiting{peer.socket, POLLIN, 0};
        // Waking every 50 ms lets the loop see m_stop when no client comes.
        if (::poll(&waiting, 1, 50) <= 0) {
            continue;
        }
        const int connection = ::accept(peer.socket, nullptr, nullptr);
        if (connection < 0) {
            continue;
        }
        timeval timeout{2, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        sendAll(connection, answerFor(readHead(connection), isProxy));
        ::shutdown(connection, SHUT_WR);
        ::close(connection);
    }
}

std::string GxFuzzReplyServer::answerFor(const std::string& head, bool isProxy) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (isProxy) {
        m_proxiedHeads.push_back(head);
        // Only a head that begins with CONNECT is refused, so no tunnel opens.
        return head.rfind("CONNECT ", 0) == 0 ? kForbidden : kEmptyOk;
    }
    if (!m_replied) {
        m_replied = true;
        return m_reply;
    }
    return kEmptyOk;
}

}  // namespace gx::fuzz
