/*
 * Reserves a loopback port by binding a socket and holding it open until destruction, which keeps
 * the port taken meanwhile.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace gx::test {

// A TCP port on the loopback that is bound but never listens, so connecting to it is refused.
class GxRefusingPort {
public:
    GxRefusingPort() : m_socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        // The port is left 0 in the zeroed address, which has the kernel pick a free one at bind;
        // getsockname then reads the choice back.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            m_port = ntohs(address.sin_port);
        }
    }
    ~GxRefusingPort() {
        if (m_socket >= 0) {
            ::close(m_socket);
        }
    }
    // A copy would close the same descriptor twice.
    GxRefusingPort(const GxRefusingPort&) = delete;
    GxRefusingPort& operator=(const GxRefusingPort&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
    int port() const { return m_port; }

private:
    int m_socket;
    // Stays 0 when the socket, the bind or the query fails, and url() then names port 0.
    int m_port = 0;
};

}  // namespace gx::test
