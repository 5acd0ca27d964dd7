#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Classes/localserver/CardPeer.h"

namespace {

// The sample login: twelve 5001 in the bag, enough for one exchange of recipe 6 (ten 5001).
std::string sampleLogin() {
    std::string text;
    std::ifstream file(std::string(GX_FIXTURES_DIR) + "/login/GetInfo.txt", std::ios::binary);
    std::getline(file, text);
    return text;
}

TEST(CardPeerThreadTest, ConcurrentRequestsOfOneAccountSpendItsMaterialsOnce) {
    const std::string login = sampleLogin();
    CardPeer peer(std::string(GX_RES_DIR) + "/Data/", [login](const std::string&) { return login; });
    constexpr int kThreads = 8;
    std::atomic<int> made{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&peer, &made, &refused, i] {
            FakeGameRequest request;
            request.action = "User/Exchange";
            // Half of them for a second account, which holds the same materials.
            request.params = {{"id", "6"}, {"count", "1"}, {"userid", i % 2 ? "10001" : "10002"}};
            (peer.answer(request).body == "0" ? refused : made)++;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(made.load(), 2) << "one exchange per account";
    EXPECT_EQ(refused.load(), kThreads - 2);
}

}  // namespace
