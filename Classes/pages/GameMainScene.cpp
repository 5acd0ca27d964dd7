#include "Classes/pages/GameMainScene.h"

#include "Classes/battle/NewBattleData.h"
#include "Classes/pages/MainPage.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameGuideManager.h"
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
    startTutorial();
}

// A new player meets the first chapter; after it, the first battle, again until it is won (a player who
// left during it is put back); then the town's chapters.
void GameMainScene::startTutorial() {
    GameGuideManager* guide = GameGuideManager::getInstance();
    if (!guide->isGuideDone(1)) {
        guide->startGroup(1);
    } else if (!guide->isGuideDone(100)) {
        NewBattleData::getInstance()->requestBattleStart(GameGuideManager::kFirstBattleStage);
    } else if (WindowManager::getInstance()->hasSingleWindow()) {
        guide->startGuide();
    }
}
