/*
 * Destroys the singletons in an order that follows their dependencies: users of the clock, the
 * skeleton cache and the sound go before those do. A new singleton belongs ahead of whatever its
 * teardown still uses.
 */
#include "Classes/pages/GameShutdown.h"

#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/net/NewWeb.h"
#include "Classes/net/PushManager.h"
#include "Classes/pages/GameManage.h"
#include "Classes/pages/GameTips.h"
#include "Classes/shell/CAudio.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/ResourceManager.h"
#include "Classes/shell/SkeletonRefCache.h"
#include "Classes/shell/TimeManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CLayerEnergyInfo.h"
#include "Classes/ui/CLayerLoading.h"
#include "Classes/ui/HoverFrame.h"

void releaseGameObjects() {
    // First, so a quest answer arriving during the rest can no longer start a battle request.
    GameManage::destroyInstance();
    NewWeb::destroyInstance();
    PushManager::destroyInstance();
    // Its checks are timers of the clock.
    GameTips::destroyInstance();
    TimeManager::destroyInstance();
    CLayerLoading::destroyInstance();
    CLayerEnergyInfo::destroyInstance();
    HoverFrame::destroyInstance();
    WindowManager::destroyInstance();
    GameScene::destroyInstance();
    NewBattleLayer::destroyInstance();
    NewBattleData::destroyInstance();
    // The preloader's threads use the skeleton cache until it is joined.
    ResourceManager::destroyInstance();
    SkeletonRefCache::destroyInstance();
    GameGuideManager::destroyInstance();
    // A page leaving the stage calls CAudio from GamePage::onExit, so the sound outlasts the
    // window manager and the game scene.
    CAudio::destroyInstance();
}
