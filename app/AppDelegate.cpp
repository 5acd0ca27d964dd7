/*
 * Brings the engine up in a fixed order, then follows the application into the background and
 * back. The director gets its view first, then the search paths are set, because the resources
 * loaded afterwards are looked up through them. The game scene is already running when the
 * preload's completion calls startGame. Analytics, audio and the game manager are reached through
 * AppServices.
 */
#include "app/AppDelegate.h"

#include <string>
#include <vector>

#include "Classes/battle/NewBattleLayer.h"
#include "Classes/shell/GameConstants.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/ResourceManager.h"
#include "app/AppServices.h"
#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxDevice.h"
#include "engine/platform/linux/GxEGLView.h"
#include "engine/textures/GxTexture2D.h"

namespace {

AppServices* gameServices() {
    // Built on the first call and kept until the process ends, so the delegate can hold a plain
    // pointer to it.
    static AppServices services;
    return &services;
}

// Downloaded updates come first, so they replace the files shipped with the game.
void setSearchPaths() {
    gx::GxFileUtils* fileUtils = gx::GxFileUtils::sharedFileUtils();
    std::vector<std::string> paths = fileUtils->getSearchPaths();
    // Goes in front of the paths already set, while kSearchPaths go behind them: a list holding
    // only "Res/" becomes "Update/" in the writable folder, "Res/", "Data", "Animation" and so on.
    paths.insert(paths.begin(), fileUtils->getWritablePath() + "Update/");
    fileUtils->setSearchPaths(paths);
    for (const char* path : AppDelegate::kSearchPaths) {
        fileUtils->addSearchPath(path);
    }
}

}  // namespace

AppDelegate::AppDelegate(AppServices* services) : m_services(services ? services : gameServices()) {}

bool AppDelegate::applicationDidFinishLaunching() {
    gx::GxTexture2D::setPVRPremultipliedAlpha(true);
    gx::GxDirector* director = gx::GxDirector::sharedDirector();
    gx::GxEGLView* view = gx::GxEGLView::sharedOpenGLView();
    director->setOpenGLView(view);
    director->setDisplayStats(false);
    director->setAnimationInterval(kAnimationInterval);
    view->setDesignResolutionSize(DESIGN_SIZE.width, DESIGN_SIZE.height, gx::kResolutionShowAll);
    gx::GxDevice::setIdleTimerDisabled(true);
    m_services->loadAnalytics();
    setSearchPaths();
    ResourceManager* resources = ResourceManager::getInstance();
    resources->setSynchronous(true);
    m_services->loadAudioSettings();
    director->runWithScene(GameScene::getInstance());
    // The battle screen listens to the battle model from the start: a battle created, or found running at
    // the login, brings the battle page through it.
    NewBattleLayer::getInstance();
    // Synchronous: the game manager has shown the loading page when this returns.
    AppServices* services = m_services;
    if (!resources->preload(
            GAME_SCENE_FIRST_LOAD, [services](GAME_SCENE_NAME) { services->startGame(); },
            ResourceManager::Extras())) {
        gx::GxLog("AppDelegate: the first resources were not loaded; the game stays on its empty scene");
    }
    // A failed preload is logged but does not fail the launch.
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    gx::GxDirector* director = gx::GxDirector::sharedDirector();
    director->pause();
    director->stopAnimation();
    m_services->pauseMusic();
    m_services->saveAnalytics();
    m_services->gameDidEnterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    gx::GxDirector* director = gx::GxDirector::sharedDirector();
    // Undoes the pause and the stopped animation before the music and the game manager are woken.
    director->resume();
    director->startAnimation();
    m_services->resumeMusic();
    m_services->resumeGameMusic();
    m_services->loadAnalytics();
    m_services->gameWillEnterForeground();
}
