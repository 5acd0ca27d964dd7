#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/localserver/FakeGameServer.h"
#include "Classes/net/ServerEndpoints.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/ResourceManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CLayerLoading.h"
#include "Classes/ui/CLayerRetry.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/base/GxArray.h"
#include "extensions/network/GxHttpClient.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxPollUntil.h"

namespace gx::test {

// For tests of the server link: the game scene runs and the game talks to a fake game server of the
// test's own. The HTTP client delivers on a scheduler the test steps (m_httpScheduler), so waiting for a
// reply never advances the game's clock: only the director's scheduler does. Header only, as GameFixture.
class GameServerFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(m_server.isListening());
        director()->runWithScene(GameScene::getInstance());
        refresh(2);
        ASSERT_EQ(director()->getRunningScene(), GameScene::getInstance());
        ASSERT_TRUE(setServerAddress(m_server.address()));
        m_httpScheduler = new GxScheduler();
        extension::GxHttpClient::setScheduler(m_httpScheduler);
    }

    void TearDown() override {
        extension::GxHttpClient::destroyInstance();
        extension::GxHttpClient::setScheduler(nullptr);
        m_httpScheduler->release();
        GameFixture::TearDown();
    }

    // Shows the loading page as a launched game has it (the first preload done), where windows and toasts
    // go.
    void showLoadingPage() {
        ResourceManager::getInstance()->setSynchronous(true);
        ASSERT_TRUE(ResourceManager::getInstance()->preload(GAME_SCENE_FIRST_LOAD, nullptr, {}));
        WindowManager::getInstance()->switchTo(GAME_SCENE_LOADING, nullptr);
        ASSERT_NE(WindowManager::getInstance()->getCurrentSceneNode(), nullptr);
    }

    // Steps the HTTP client's deliveries until no request sent under the loading overlay is in flight;
    // false when a generous wall-clock bound passes first.
    bool waitForAnswers() {
        return gx::test::gxPollUntil([] { return CLayerLoading::getInstance()->getPendingCount() == 0; },
                                     [this] { m_httpScheduler->update(1.0f / 30.0f); });
    }

    // The requests of action (of every action when empty) in the order the game sent them (by the request
    // id of their idempotency keys): sent side by side, they may reach the server in another order.
    std::vector<FakeGameRequest> sentRequests(const std::string& action = {}) const {
        std::vector<FakeGameRequest> requests =
            action.empty() ? m_server.requests() : m_server.requests(action);
        const auto idOf = [](const FakeGameRequest& request) {
            const size_t dash = request.idempotencyKey.rfind('-');
            return dash == std::string::npos ? 0 : std::stoi(request.idempotencyKey.substr(dash + 1));
        };
        std::stable_sort(
            requests.begin(), requests.end(),
            [&](const FakeGameRequest& a, const FakeGameRequest& b) { return idOf(a) < idOf(b); });
        return requests;
    }

    // The retry popups on the game scene, in drawing order.
    static std::vector<CLayerRetry*> popups() { return childrenOf<CLayerRetry>(GameScene::getInstance()); }

    // For a request the server turns down at every resend, with its first popup showing: that popup only
    // retries; the one after the retry also offers "放弃", which this takes.
    void giveUpAfterOneRetry() {
        ASSERT_EQ(popups().size(), 1u);
        EXPECT_EQ(popups()[0]->getWayOutButton(), nullptr) << "the first refusal is retried";
        popups()[0]->onRetry();
        ASSERT_TRUE(waitForAnswers());
        ASSERT_EQ(popups().size(), 1u);
        ASSERT_EQ(popups()[0]->getWayOutTitle(), "放弃");
        popups()[0]->onWayOut();
    }

    FakeGameServer m_server;
    GxScheduler* m_httpScheduler = nullptr;
};

}  // namespace gx::test
