#include "Classes/shell/WindowManager.h"

#include "Classes/battle/NewBattleData.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/shell/BattleScene.h"
#include "Classes/shell/CLayerLoadingPage.h"
#include "Classes/shell/GameMainScene.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/LoadingScene.h"
#include "Classes/shell/ResourceManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"

namespace {

WindowManager* s_instance = nullptr;

// Scheduler time between the loading picture going up and the preload starting.
constexpr float kLoadDelay = 0.1f;

template <class T>
T* retained(T* object) {
    object->retain();
    return object;
}

}  // namespace

WindowManager* WindowManager::getInstance() {
    if (!s_instance) {
        s_instance = new WindowManager();
    }
    return s_instance;
}

void WindowManager::destroyInstance() {
    if (s_instance) {
        s_instance->release();
        s_instance = nullptr;
    }
}

WindowManager::WindowManager()
    : m_loadingScene(retained(LoadingScene::create())),
      m_mainScene(retained(GameMainScene::create())),
      m_battleScene(retained(BattleScene::create())) {}

WindowManager::~WindowManager() {
    m_loadingScene->release();
    m_mainScene->release();
    m_battleScene->release();
}

gx::GxNode* WindowManager::getCurrentSceneNode() const {
    switch (m_currentPage) {
        case GAME_SCENE_LOADING:
            return m_loadingScene;
        case GAME_SCENE_MAIN:
            return m_mainScene;
        case GAME_SCENE_BATTLE:
            return m_battleScene;
        default:
            return nullptr;
    }
}

void WindowManager::switchTo(GAME_SCENE_NAME page, gx::GxObject* object) {
    if (page < GAME_SCENE_LOADING || page > GAME_SCENE_BATTLE) {
        return;
    }
    // The preloader takes one load at a time, so a second switch started now would never finish and
    // leave touches locked: it waits for this one instead.
    if (m_switching) {
        m_waitingPage = page;
        return;
    }
    if (page == m_currentPage) {
        return;
    }
    m_currentPage = page;
    m_switching = true;
    CommonUtils::lockTouches();
    if (page == GAME_SCENE_LOADING) {
        ResourceManager* resources = ResourceManager::getInstance();
        resources->setSynchronous(true);
        if (!resources->preload(
                page, [this](GAME_SCENE_NAME) { finishSwitch(); }, ResourceManager::Extras())) {
            gx::GxLog("WindowManager: the loading page's resources were not loaded");
            finishSwitch();
        }
        return;
    }
    clearWindows();
    GameScene* scene = GameScene::getInstance();
    scene->removePopups();
    CLayerLoadingPage* loadingPicture = CLayerLoadingPage::create();
    m_loadingPicture = loadingPicture;
    scene->addChild(loadingPicture, GameScene::kPopupZOrder);
    scene->clearContent();
    // The manager stays alive until the step has run or the director drops it.
    gx::GxRetainRef self(this);
    gx::GxDirector::sharedDirector()->performAfterDelay(
        [self, page] { static_cast<WindowManager*>(self.get())->loadAfterDelay(page); }, kLoadDelay);
}

void WindowManager::loadAfterDelay(GAME_SCENE_NAME page) {
    ResourceManager::Extras extras;
    if (page == GAME_SCENE_BATTLE) {
        if (const BattleStageRecord* stage = NewBattleData::getInstance()->getStageRecord()) {
            extras["background"] = stage->getBattleground();
        }
    }
    // Refused: the page's resources are already there (it was the last page loaded) or cannot be
    // loaded now. Either way the page goes in rather than leaving the player before a locked screen.
    if (!ResourceManager::getInstance()->preload(
            page, [this](GAME_SCENE_NAME) { finishSwitch(); }, extras)) {
        finishSwitch();
    }
}

void WindowManager::finishSwitch() {
    if (m_loadingPicture) {
        static_cast<gx::GxNode*>(m_loadingPicture.get())->removeFromParent();
        m_loadingPicture = nullptr;
    }
    CommonUtils::unlockTouches();
    GameScene::getInstance()->setContent(getCurrentSceneNode());
    // Only now: a switch the new page asks for while entering waits too.
    m_switching = false;
    const GAME_SCENE_NAME waiting = m_waitingPage;
    m_waitingPage = GAME_SCENE_NONE;
    if (waiting != GAME_SCENE_NONE) {
        switchTo(waiting, nullptr);
    }
}
