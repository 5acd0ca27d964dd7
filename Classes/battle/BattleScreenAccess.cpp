/*
 * Keeps a single pointer to the current battle screen and routes leaving a battle through it.
 */
#include "Classes/battle/BattleScreenAccess.h"

#include "Classes/battle/NewBattleData.h"
#include "Classes/shell/WindowManager.h"

namespace {

BattleScreenAccess* s_screen = nullptr;

}  // namespace

BattleScreenAccess* BattleScreenAccess::get() {
    return s_screen;
}

void BattleScreenAccess::install(BattleScreenAccess* screen) {
    // Replaces any earlier screen without deleting it; the pointer owns nothing.
    s_screen = screen;
}

void BattleScreenAccess::leaveBattle() {
    if (s_screen) {
        s_screen->exitBattle();
        return;
    }
    NewBattleData::getInstance()->clear();
    WindowManager::getInstance()->switchTo(GAME_SCENE_MAIN, nullptr);
}
