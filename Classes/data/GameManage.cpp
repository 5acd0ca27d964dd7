#include "Classes/data/GameManage.h"

#include "Classes/shell/WindowManager.h"

GameManage* GameManage::getInstance() {
    static GameManage* const instance = new GameManage();
    return instance;
}

bool GameManage::enterLoadingPage() {
    WindowManager::getInstance()->switchTo(GAME_SCENE_LOADING, nullptr);
    return true;
}
