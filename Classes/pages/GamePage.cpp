/*
 * Takes the page's children down and stops the music before the scene's own exit.
 */
#include "Classes/pages/GamePage.h"

#include "Classes/shell/CAudio.h"

void GamePage::onExit() {
    removeAllChildrenWithCleanup(true);
    CAudio::getInstance()->stopBackgroundMusic();
    GxScene::onExit();
}
