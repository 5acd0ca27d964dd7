/*
 * Starts the music on entry and adds a start screen, leaving the page without one if it cannot be
 * created.
 */
#include "Classes/pages/LoadingScene.h"

#include "Classes/pages/UpdateLayer.h"
#include "Classes/shell/CAudio.h"

void LoadingScene::onEnter() {
    GamePage::onEnter();
    CAudio::getInstance()->playBackgroundMusic("tavrel_02");
    if (UpdateLayer* startScreen = UpdateLayer::create(nullptr, 0)) {
        addChild(startScreen);
    }
}
