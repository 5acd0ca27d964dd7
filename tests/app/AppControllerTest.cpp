#include "app/AppController.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/net/PublishManager.h"
#include "Classes/shell/GameScene.h"
#include "app/AppDelegate.h"
#include "app/RootViewController.h"
#include "engine/GxDirector.h"
#include "engine/files/GxUserDefault.h"
#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GxRunLoop.h"
#include "engine/platform/linux/GxStorePlatform.h"
#include "engine/textures/GxTextureCache.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {
namespace {

// The sample pack's colours: the lacquer of the border images and the night of the start screen.
constexpr gxColor4B kLacquer{120, 28, 24, 255};
constexpr gxColor4B kNight{28, 36, 72, 255};

::testing::AssertionResult near(gxColor4B actual, gxColor4B expected) {
    const auto close = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ")";
}

// The game on the test window, a 64 x 64 square: the picture is 42.7 pixels high, with bars above and
// below it.
class AppControllerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        m_application.reset();
        m_delegate = std::make_unique<AppDelegate>();
    }
    void TearDown() override {
        GxRunLoop::mainRunLoop()->setDelegate(nullptr);
        m_controller.reset();
        GameFixture::TearDown();
        m_delegate.reset();
    }

    AppController* launch(const AppSettings& settings = AppSettings()) {
        m_controller = std::make_unique<AppController>(settings, gxTestEAGLView());
        EXPECT_TRUE(m_controller->applicationDidFinishLaunching());
        GxRunLoop::mainRunLoop()->setDelegate(m_controller.get());
        return m_controller.get();
    }

    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<AppController> m_controller;
};

TEST_F(AppControllerTest, ShowsTheStartScreenBetweenItsBorders) {
    AppController* controller = launch();
    EXPECT_EQ(AppController::getInstance(), controller);
    EXPECT_EQ(controller->getViewController()->getView(), gxTestEAGLView());
    EXPECT_EQ(gxTestEAGLView()->getSubviews().size(), 2u);
    gxColor4B top{};
    gxColor4B middle{};
    gxColor4B bottom{};
    gxTestEAGLView()->setFrameObserver([&] {
        top = readPixel(32, 60);
        // Left of the middle: the intro plays over the centre during the first second.
        middle = readPixel(10, 32);
        bottom = readPixel(32, 3);
    });
    refresh(4);
    EXPECT_TRUE(near(top, kLacquer)) << "the border above";
    EXPECT_TRUE(near(middle, kNight)) << "the start screen";
    EXPECT_TRUE(near(bottom, kLacquer)) << "the border below";
}

// The start screen's login reaches the store through the controller: once its intro has played, a login
// controller joins the root view controller and the store's token reaches the game.
TEST_F(AppControllerTest, TheStartScreenLogsInThroughTheStore) {
    GxStorePlatform::destroyInstance();
    GxStorePlatform::setLoginToken("tok-app");
    AppController* controller = launch();
    EXPECT_TRUE(controller->getViewController()->getChildViewControllers().empty());
    refresh(90);
    ASSERT_EQ(controller->getViewController()->getChildViewControllers().size(), 1u);
    EXPECT_TRUE(controller->getViewController()->getChildViewControllers().front()->isInit());
    EXPECT_EQ(PublishManager::getInstance()->getToken(), "tok-app");
    GxStorePlatform::setLoginToken(std::nullopt);
}

TEST_F(AppControllerTest, LeavesTheWindowAsItWasWhenItGoes) {
    launch();
    m_controller.reset();
    EXPECT_TRUE(gxTestEAGLView()->getSubviews().empty());
}

TEST_F(AppControllerTest, ForwardsTheLifeCycle) {
    launch();
    refresh(4);
    const unsigned int frames = director()->getTotalFrames();
    GxRunLoop::mainRunLoop()->enterBackground();
    EXPECT_TRUE(director()->isPaused());
    refresh(30);
    EXPECT_EQ(director()->getTotalFrames(), frames);
    GxRunLoop::mainRunLoop()->enterForeground();
    EXPECT_FALSE(director()->isPaused());
    refresh(4);
    EXPECT_EQ(director()->getTotalFrames(), frames + 2);
}

TEST_F(AppControllerTest, AMemoryWarningDropsTheTexturesNothingUses) {
    launch();
    refresh(2);
    GxTextureCache* textures = GxTextureCache::sharedTextureCache();
    ASSERT_NE(textures->addImage("height_border.png"), nullptr);
    const std::string path = GxFileUtils::sharedFileUtils()->fullPathForFilename("height_border.png");
    ASSERT_NE(textures->textureForKey(path.c_str()), nullptr);
    GxRunLoop::mainRunLoop()->receiveMemoryWarning();
    EXPECT_EQ(textures->textureForKey(path.c_str()), nullptr);
}

// The run ends (here after its frames, as when the window closes or the game quits): the settings are on
// disk and the game's scene is let go before the process would exit.
TEST_F(AppControllerTest, TheCloseKeepsTheSettingsAndLetsTheGameGo) {
    AppSettings settings;
    settings.frames = 3;
    m_controller = std::make_unique<AppController>(settings, gxTestEAGLView());
    GxUserDefault::sharedUserDefault()->setStringForKey("closing", "kept");
    GameScene* scene = GameScene::getInstance();
    scene->retain();
    EXPECT_EQ(GxRunLoop::mainRunLoop()->runApplication(m_controller.get()), 0);
    forgetDirector();
    EXPECT_EQ(scene->retainCount(), 1u) << "only this test still holds the game scene";
    scene->release();
    EXPECT_NE(gxReadFile(writable() + "UserDefaults.plist").find("kept"), std::string::npos);
}

}  // namespace
}  // namespace gx::test
