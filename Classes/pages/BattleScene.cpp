/*
 * Lets the base page enter first, then attaches the shared battle layer.
 */
#include "Classes/pages/BattleScene.h"

#include "Classes/battle/NewBattleLayer.h"

void BattleScene::onEnter() {
    GamePage::onEnter();
    addChild(NewBattleLayer::getInstance());
}
