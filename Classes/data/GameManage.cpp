/*
 * Creates the single manager on first use, which is also when the tutorial setting is read and
 * applied, and switches to the loading page.
 */
#include "Classes/data/GameManage.h"

#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/WindowManager.h"
#include "engine/files/GxUserDefault.h"

GameManage* GameManage::getInstance() {
    static GameManage* const instance = new GameManage();
    return instance;
}

GameManage::GameManage() {
    GameGuideManager::setEnabled(gx::GxUserDefault::sharedUserDefault()->getBoolForKey("GuideOpen", true));
}

bool GameManage::enterLoadingPage() {
    WindowManager::getInstance()->switchTo(GAME_SCENE_LOADING, nullptr);
    return true;
}
