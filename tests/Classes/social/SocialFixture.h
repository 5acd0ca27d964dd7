#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/data/DB_User.h"
#include "Classes/localserver/SocialPeer.h"
#include "Classes/ui/CLayerLoading.h"
#include "tests/support/GameServerFixture.h"

namespace gx::test {

// The social managers against the fake game server with the social peer's world, over the loading page
// (where toasts and popups go), the server's clock at kServerNow until a test moves it. Header only.
class SocialFixture : public GameServerFixture {
protected:
    static constexpr int64_t kServerNow = 1710037815;

    void SetUp() override {
        GameServerFixture::SetUp();
        SocialPeer::install(m_server);
        ASSERT_NO_FATAL_FAILURE(showLoadingPage());
        setServerTime(kServerNow);
    }

    void setServerTime(int64_t seconds) {
        DB_User::getInstance()->setServerOffset(static_cast<int64_t>(m_clock.seconds()) - seconds);
    }

    // The "id" of every "User/GetPlayerInfo" the server has had, in the order the game sent them, once
    // every request in flight is answered.
    std::vector<std::string> sentIds() {
        EXPECT_TRUE(waitForAnswers());
        std::vector<std::string> ids;
        for (const FakeGameRequest& request : sentRequests("User/GetPlayerInfo")) {
            ids.push_back(request.params.at("id"));
        }
        return ids;
    }

    static int requestsInFlight() { return CLayerLoading::getInstance()->getPendingCount(); }
};

}  // namespace gx::test
