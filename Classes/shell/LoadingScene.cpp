/*
 * Plays the music on entry and adds the start screen as a child if it could be created.
 */
#include "Classes/shell/LoadingScene.h"

#include "Classes/shell/CAudio.h"
#include "Classes/shell/UpdateLayer.h"

void LoadingScene::onEnter() {
    GamePage::onEnter();
    CAudio::getInstance()->playBackgroundMusic("tavrel_02");
    if (UpdateLayer* startScreen = UpdateLayer::create(nullptr, 0)) {
        addChild(startScreen);
    }
}
