#include "Classes/shell/GameMainScene.h"

#include "Classes/shell/CAudio.h"

void GameMainScene::onEnter() {
    GamePage::onEnter();
    CAudio::getInstance()->playBackgroundMusic("tavrel_02");
}
