// The pages and pictures of the window stacks: the manager holds them by role, the composition knows
// which classes they are.
#include <string>

#include "Classes/battle/NewBattleData.h"
#include "Classes/data/BattleStageRecord.h"
#include "Classes/pages/BattleScene.h"
#include "Classes/pages/CLayerLoadingPage.h"
#include "Classes/pages/GameMainScene.h"
#include "Classes/pages/LoadingScene.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/social/CLayerSearchPlayerAlert.h"
#include "engine/base/GxString.h"

// Turns a page role into a newly created scene. Roles other than the three listed give null, so a
// caller has to check the result.
gx::GxNode* WindowManager::createPage(GAME_SCENE_NAME page) {
    switch (page) {
        case GAME_SCENE_LOADING:
            return LoadingScene::create();
        case GAME_SCENE_MAIN:
            return GameMainScene::create();
        case GAME_SCENE_BATTLE:
            return BattleScene::create();
        default:
            return nullptr;
    }
}

gx::GxNode* WindowManager::createLoadingPicture() {
    return CLayerLoadingPage::create();
}

// The alert takes its text as an engine string object, hence the wrapping of the std::string.
gx::GxNode* WindowManager::createToast(const std::string& text, int touchPriority) {
    return CLayerSearchPlayerAlert::create(gx::GxString::create(text), touchPriority);
}

// Names what a page needs preloaded beyond its fixed set, as role and value. Only the battle page
// has an entry, the battleground of the stage NewBattleData holds at this moment, so the stage
// must be chosen before this is asked; without a stage record the map stays empty.
std::map<std::string, std::string> WindowManager::preloadExtrasOf(GAME_SCENE_NAME page) {
    std::map<std::string, std::string> extras;
    if (page == GAME_SCENE_BATTLE) {
        if (const BattleStageRecord* stage = NewBattleData::getInstance()->getStageRecord()) {
            extras["background"] = stage->getBattleground();
        }
    }
    return extras;
}
