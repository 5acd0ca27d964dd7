/*
 * Runs the application delegate with services that record their calls, and checks the launch, the
 * order in which files are found, and the steps on going to the background and back. The recorder
 * keeps the calls in order together with the director's state, so a test sees both the sequence
 * and whether the director had already stopped or resumed. Each test builds its own delegate and
 * runs it first; the life cycle is then driven through the run loop, and refresh() plays the
 * display's refreshes.
 */
#include "app/AppDelegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/pages/LoadingScene.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/WindowManager.h"
#include "app/AppServices.h"
#include "engine/GxDirector.h"
#include "engine/GxDisplayLinkDirector.h"
#include "engine/base/GxArray.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxDirectorCaller.h"
#include "engine/platform/linux/GxEGLView.h"
#include "engine/platform/linux/GxRunLoop.h"
#include "engine/textures/GxTexture2D.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

// Writes down each step the delegate asks of the game, with the director's state at that moment.
class RecordingServices : public AppServices {
public:
    void loadAnalytics() override { note("loadAnalytics"); }
    void saveAnalytics() override { note("saveAnalytics"); }
    void loadAudioSettings() override { note("loadAudioSettings"); }
    void pauseMusic() override { note("pauseMusic"); }
    void resumeMusic() override { note("resumeMusic"); }
    void resumeGameMusic() override { note("resumeGameMusic"); }
    void gameDidEnterBackground() override { note("gameDidEnterBackground"); }
    void gameWillEnterForeground() override { note("gameWillEnterForeground"); }
    // The one step that goes on to the real service, because the launch test looks for the game
    // scene and its loading page. It is noted before the call, so it stands ahead of any step the
    // start itself might cause.
    void startGame() override {
        note("startGame");
        AppServices::startGame();
    }

    std::vector<std::string> steps;

private:
    // "step", with " (paused, stopped)" while the director is paused and its animation stopped.
    void note(const char* step) {
        // isInvalid() is asked of the display link director, so the shared director is cast to it.
        // The cast is unchecked and relies on that being its real type.
        auto* director = static_cast<GxDisplayLinkDirector*>(GxDirector::sharedDirector());
        std::string entry = step;
        // An entry without a suffix means running and animating. Either flag alone is enough to
        // add the suffix, so a director that was paused but not stopped gives "pauseMusic (paused,
        // animating)" and fails the comparison.
        if (director->isPaused() || director->isInvalid()) {
            entry += std::string(" (") + (director->isPaused() ? "paused" : "running") + ", " +
                     (director->isInvalid() ? "stopped" : "animating") + ")";
        }
        steps.push_back(entry);
    }
};

class AppDelegateTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The delegate is the process's one application.
        m_application.reset();
    }
    void TearDown() override {
        // The launch turns this static flag on, and it outlives the delegate, so it is put back
        // for whichever test runs next.
        GxTexture2D::setPVRPremultipliedAlpha(false);
        GameFixture::TearDown();
    }

    RecordingServices m_services;
};

TEST_F(AppDelegateTest, LaunchesTheGameSceneOnTheLoadingPage) {
    // The delegate is given a pointer to the recorder, which is a member of the fixture and so
    // outlives this local object.
    AppDelegate application(&m_services);
    application.run();

    GxEGLView* view = GxEGLView::sharedOpenGLView();
    EXPECT_EQ(director()->getOpenGLView(), view);
    EXPECT_TRUE(view->getDesignResolutionSize().equals(GxSize(960.0f, 640.0f)));
    EXPECT_EQ(view->getResolutionPolicy(), kResolutionShowAll);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30.0);
    // At 60 refreshes a second, an interval of 1/30 second is 60 / 30 = 2 refreshes for each
    // frame. The frame counts in these tests rest on this.
    EXPECT_EQ(GxDirectorCaller::sharedDirectorCaller()->interval(), 2) << "every second refresh";
    EXPECT_FALSE(director()->isDisplayStats());
    EXPECT_TRUE(GxTexture2D::isPVRPremultipliedAlpha());

    // The order matters: the writable Update folder stands before the resource root and its
    // subfolders, so a file placed there is found first.
    EXPECT_EQ(GxFileUtils::sharedFileUtils()->getSearchPaths(),
              (std::vector<std::string>{writable() + "Update/", "", "Data/", "Animation/", "Audio/", "FNT/",
                                        "Uncompressed/"}))
        << "the resource root (\"\") was the list the delegate found";

    EXPECT_EQ(m_services.steps,
              (std::vector<std::string>{"loadAnalytics", "loadAudioSettings", "startGame"}));
    EXPECT_EQ(WindowManager::getInstance()->getCurrentPage(), GAME_SCENE_LOADING)
        << "the first preload ran, and its completion showed the loading page, before the launch returned";
    // Two refreshes make one frame, after which the game scene is expected to be the running one.
    refresh(2);
    EXPECT_EQ(director()->getRunningScene(), GameScene::getInstance());
    EXPECT_NE(dynamic_cast<LoadingScene*>(
                  GameScene::getInstance()->getContentNode()->getChildren()->objectAtIndex(0)),
              nullptr);
}

TEST_F(AppDelegateTest, AnUpdatedFileWinsOverTheShippedOne) {
    AppDelegate application(&m_services);
    application.run();
    GxFileUtils* files = GxFileUtils::sharedFileUtils();
    EXPECT_EQ(files->fullPathForFilename("globalConfig.xml"), resourceRoot() + "Data/globalConfig.xml");

    m_temp.write("writable/Update/globalConfig.xml", "<config/>");
    // The lookup above has already found the shipped file, and a remembered path would hide the
    // new one until the entries are purged.
    files->purgeCachedEntries();
    EXPECT_EQ(files->fullPathForFilename("globalConfig.xml"), writable() + "Update/globalConfig.xml");
}

TEST_F(AppDelegateTest, BackgroundAndForegroundRunTheirStepsInOrder) {
    AppDelegate application(&m_services);
    application.run();
    refresh(4);
    // Drops the launch's steps, so the lists below hold only what each change of state caused.
    m_services.steps.clear();
    const unsigned int frames = director()->getTotalFrames();

    GxRunLoop::mainRunLoop()->enterBackground();
    // Every entry carries the suffix: the director is paused and stopped before the first service
    // hears of the background.
    EXPECT_EQ(m_services.steps,
              (std::vector<std::string>{"pauseMusic (paused, stopped)", "saveAnalytics (paused, stopped)",
                                        "gameDidEnterBackground (paused, stopped)"}));
    refresh(30);
    EXPECT_EQ(director()->getTotalFrames(), frames) << "nothing is drawn in the background";

    m_services.steps.clear();
    GxRunLoop::mainRunLoop()->enterForeground();
    EXPECT_EQ(m_services.steps, (std::vector<std::string>{"resumeMusic", "resumeGameMusic", "loadAnalytics",
                                                          "gameWillEnterForeground"}))
        << "the director resumed and animates before the game hears of it";
    refresh(4);
    // Four refreshes at two for each frame give two frames; the 30 refreshes spent in the
    // background are not made up.
    EXPECT_EQ(director()->getTotalFrames(), frames + 2);
}

}  // namespace
}  // namespace gx::test
