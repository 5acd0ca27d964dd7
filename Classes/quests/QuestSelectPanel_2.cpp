/*
 * Dresses the shared panel for the copper item draw, and on the enter click opens the same item
 * draw window as QuestSelectPanel_1.
 */
#include "Classes/quests/QuestSelectPanel_2.h"

#include "Classes/quests/CLayerQuestItem.h"
#include "Classes/shell/GameGuideManager.h"

QuestSelectPanel_2* QuestSelectPanel_2::create(int priority) {
    auto* panel = new QuestSelectPanel_2();
    return gx::gxAutoreleaseIfInit(panel, panel->init(nullptr, priority));
}

void QuestSelectPanel_2::applyStyle() {
    setPictures("tan_suo_kuang_bei_3.png", "tan_suo_ben_qi_zi_2.png", "tan_suo_ben_qi_zi_1.png");
    updatePool(kQuestItemCopper);
    // updateFreeInfo is given no type, so m_questType is assigned before it.
    m_questType = kQuestItemCopper;
    updateFreeInfo();
}

void QuestSelectPanel_2::onEnterClicked(gx::GxObject*, unsigned int) {
    GameGuideManager::getInstance()->trigger("select");
    openDrawWindow(&CLayerQuestItem::create);
}
