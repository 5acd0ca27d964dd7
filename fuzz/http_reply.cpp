// Replies of HTTP servers as the HTTP client reads them, redirects included. The request carries a token
// in a header line; the token must never reach another origin. "PORT1" in an input stands for the
// server's own port (a redirect within the origin) and "PORT2" for any other one.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/GxScheduler.h"
#include "engine/base/GxSelectors.h"
#include "extensions/network/GxHttpClient.h"
#include "fuzz/support/GxFuzzCheck.h"
#include "fuzz/support/GxFuzzReplyServer.h"

namespace {

using gx::extension::GxHttpClient;
using gx::extension::GxHttpRequest;
using gx::extension::GxHttpResponse;

constexpr const char* kToken = "fuzz-secret-token";
constexpr auto kPatience = std::chrono::seconds(30);

class Receiver : public gx::GxObject {
public:
    void onResponse(GxHttpClient*, GxHttpResponse*) { delivered = true; }
    bool delivered = false;
};

gx::fuzz::GxFuzzReplyServer* g_peers = nullptr;
gx::GxScheduler* g_scheduler = nullptr;
GxHttpClient* g_client = nullptr;

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static gx::fuzz::GxFuzzReplyServer peers;
    g_peers = &peers;
    // libcurl reads these: every host but the server's goes to the proxy.
    const std::string proxy = "http://127.0.0.1:" + std::to_string(peers.proxyPort());
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        setenv(name, proxy.c_str(), 1);
    }
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);

    g_scheduler = new gx::GxScheduler();
    GxHttpClient::setScheduler(g_scheduler);
    g_client = GxHttpClient::getInstance();
    g_client->setTimeoutForConnect(2);
    g_client->setTimeoutForRead(5);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string reply(reinterpret_cast<const char*>(data), size);
    replaceAll(reply, "PORT1", std::to_string(g_peers->serverPort()));
    replaceAll(reply, "PORT2", std::to_string(g_peers->proxyPort()));
    g_peers->arm(reply);

    auto* receiver = new Receiver();
    auto* request = new GxHttpRequest();
    request->setUrl("http://127.0.0.1:" + std::to_string(g_peers->serverPort()) + "/");
    request->setHeaders({std::string("X-Fuzz-Token: ") + kToken});
    request->setCallback(receiver, gx::gxSelector(&Receiver::onResponse));
    g_client->send(request);
    request->release();

    // The client hands its response over on the scheduler's thread, this one.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!receiver->delivered) {
        GX_FUZZ_CHECK(std::chrono::steady_clock::now() < deadline);
        g_scheduler->update(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    receiver->release();

    for (const std::string& head : g_peers->proxiedHeads()) {
        GX_FUZZ_CHECK(head.find(kToken) == std::string::npos);
    }
    return 0;
}
