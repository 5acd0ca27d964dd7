/*
 * Plays the town's music on entry; once the transition ends, pushes the main window if the page's
 * window list is empty, and otherwise has the window manager rebuild its windows.
 */
#include "Classes/shell/GameMainScene.h"

#include "Classes/shell/CAudio.h"
#include "Classes/shell/MainPage.h"
#include "Classes/shell/WindowManager.h"

void GameMainScene::onEnter() {
    GamePage::onEnter();
    CAudio::getInstance()->playBackgroundMusic("tavrel_02");
}

void GameMainScene::onEnterTransitionDidFinish() {
    GamePage::onEnterTransitionDidFinish();
    WindowManager* windows = WindowManager::getInstance();
    if (windows->getWindows(GAME_SCENE_MAIN).empty()) {
        windows->pushWindow(&MainPage::create, nullptr);
    } else {
        windows->rebuildWindows();
    }
}
