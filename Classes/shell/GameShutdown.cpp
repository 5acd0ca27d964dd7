/*
 * Tears down the shell's singletons in a fixed order; the resource manager goes last, joining any
 * loader still running.
 */
#include "Classes/shell/GameShutdown.h"

#include "Classes/battle/NewBattleLayer.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/ResourceManager.h"
#include "Classes/shell/WindowManager.h"

void releaseGameObjects() {
    WindowManager::destroyInstance();
    GameScene::destroyInstance();
    NewBattleLayer::destroyInstance();
    ResourceManager::destroyInstance();
}
