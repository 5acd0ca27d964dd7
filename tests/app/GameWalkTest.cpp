#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/DB_User.h"
#include "Classes/net/FakeGameServer.h"
#include "Classes/shell/CLayerNoticeBoard.h"
#include "Classes/shell/GameGuideLayer.h"
#include "Classes/shell/MainPage.h"
#include "Classes/shell/UpdateLayer.h"
#include "Classes/shell/WindowManager.h"
#include "app/AppController.h"
#include "app/AppDelegate.h"
#include "app/AppSettings.h"
#include "engine/GxDirector.h"
#include "engine/base/GxArray.h"
#include "engine/menus/GxMenu.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/GxRunLoop.h"
#include "engine/platform/linux/GxStorePlatform.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxInputScript.h"

namespace gx::test {
namespace {

// The first node of type T in the running scene, depth first, or null.
template <class T>
T* findInScene(GxNode* node = nullptr) {
    if (!node) {
        node = GxDirector::sharedDirector()->getRunningScene();
        if (!node) {
            return nullptr;
        }
    }
    if (auto* found = dynamic_cast<T*>(node)) {
        return found;
    }
    if (GxArray* children = node->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (T* found = findInScene<T>(static_cast<GxNode*>(children->objectAtIndex(i)))) {
                return found;
            }
        }
    }
    return nullptr;
}

// What the sample pack draws, read back where the 960 x 640 picture falls on the 64 x 64 test window:
// the lacquer of the notice board's title bar and the dark wood of its text panel; the night sky and the
// moon of the start screen; the hills and the street of the town, and the paper of the tutorial's
// dialogue, which a new player's first chapter lays over it.
constexpr gxColor4B kLacquer{120, 28, 24, 255};
constexpr gxColor4B kBoardPanel{52, 30, 22, 255};
constexpr gxColor4B kNight{28, 36, 72, 255};
constexpr gxColor4B kMoon{206, 164, 64, 255};
constexpr gxColor4B kTownHills{24, 67, 53, 255};
constexpr gxColor4B kTownStreet{67, 50, 31, 255};
constexpr gxColor4B kDialoguePaper{226, 214, 180, 255};

// The whole game on the test window, as a new player starts it: the store's stand-in logs in with the
// demo player's token and the local server answers from the sample pack's demo replies, as
// scripts/run.sh has them.
class GameWalkTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        m_application.reset();
        m_delegate = std::make_unique<AppDelegate>();
        AppSettings settings;
        settings.localServer = true;
        settings.storeToken = "local-demo-player";
        applyEngineSettings(settings);
        std::string error;
        ASSERT_TRUE(applyGameSettings(settings, &m_server, &error)) << error;
        m_controller = std::make_unique<AppController>(settings, gxTestEAGLView());
        ASSERT_TRUE(m_controller->applicationDidFinishLaunching());
        GxRunLoop::mainRunLoop()->setDelegate(m_controller.get());
    }
    void TearDown() override {
        // As the game ends: the HTTP client and the audio stop before the game lets its objects go.
        m_controller->applicationWillTerminate();
        GxRunLoop::mainRunLoop()->setDelegate(nullptr);
        m_controller.reset();
        GameFixture::TearDown();
        m_delegate.reset();
        m_server.reset();
        GxStorePlatform::setLoginToken(std::nullopt);
        GxStorePlatform::destroyInstance();
    }

    bool play(GxInputScript& script) {
        return script.play([this](int frames) { refresh(frames); });
    }

    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<FakeGameServer> m_server;
    std::unique_ptr<AppController> m_controller;
};

bool inTown() {
    WindowManager* windows = WindowManager::getInstance();
    return windows->getCurrentPage() == GAME_SCENE_MAIN && !windows->isSwitching() &&
           findInScene<MainPage>() != nullptr;
}

// From the start screen through the notice board's confirm and the start button to the town, with the
// requests of the login and of the game's data in between.
TEST_F(GameWalkTest, ANewPlayerReachesTheTown) {
    GxInputScript toBoard;
    // The board opens over the start screen after the version check; its text scrolls in for a second.
    toBoard.waitFor("the notice board", [] { return findInScene<CLayerNoticeBoard>() != nullptr; }).wait(60);
    ASSERT_TRUE(play(toBoard)) << toBoard.failure();
    EXPECT_TRUE(shownPixelNear(32, 43, kLacquer)) << "the board's title bar";
    EXPECT_TRUE(shownPixelNear(20, 32, kBoardPanel)) << "the board's text";

    GxInputScript toStart;
    toStart.tap({480, 120})
        .waitFor("the notice board to close", [] { return findInScene<CLayerNoticeBoard>() == nullptr; })
        .waitFor("the start button",
                 [] {
                     const UpdateLayer* start = findInScene<UpdateLayer>();
                     return start && start->getActionButton() &&
                            start->getActionButton()->getOpacity() == 255;
                 })
        .wait(2);
    ASSERT_TRUE(play(toStart)) << toStart.failure();
    EXPECT_TRUE(shownPixelNear(10, 40, kNight)) << "the start screen's sky";
    EXPECT_TRUE(shownPixelNear(32, 32, kMoon)) << "the start screen's moon";
    EXPECT_EQ(m_server->actions(), std::vector<std::string>{"user/CheckVer"})
        << "nothing sent before the start";

    GxInputScript toTown;
    toTown.tap({480, 62}).waitFor("the town", inTown).wait(30);
    ASSERT_TRUE(play(toTown)) << toTown.failure()
                              << "; sent: " << ::testing::PrintToString(m_server->actions());
    EXPECT_EQ(findInScene<UpdateLayer>(), nullptr) << "the start screen has gone";
    EXPECT_EQ(DB_User::getInstance()->getName(), "主公") << "the demo player's login data";
    EXPECT_NE(findInScene<GameGuideLayer>(), nullptr) << "a new player's first chapter";
    EXPECT_TRUE(shownPixelNear(32, 36, kTownHills)) << "the town's hills";
    EXPECT_TRUE(shownPixelNear(32, 28, kTownStreet)) << "the town's street";
    EXPECT_TRUE(shownPixelNear(40, 16, kDialoguePaper)) << "the tutorial's dialogue";

    // The login, then the game's data in the order the flow asks for it; other screens' requests may
    // come between.
    const std::vector<std::string> flow{"user/CheckVer",    "User/CreatUser",      "User/GetInfo",
                                        "user/GetActivity", "user/getuserranknum", "user/getrank",
                                        "User/GetExplore",  "User/GetBattle"};
    const std::vector<std::string> sent = m_server->actions();
    auto next = sent.begin();
    for (const std::string& action : flow) {
        next = std::find(next, sent.end(), action);
        ASSERT_NE(next, sent.end()) << action << " missing or out of order";
        ++next;
    }
}

}  // namespace
}  // namespace gx::test
