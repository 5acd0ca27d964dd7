/*
 * Sets the gem item draw's pictures, pool and type on the shared panel, and opens the item draw
 * window when the enter button is clicked.
 */
#include "Classes/quests/QuestSelectPanel_1.h"

#include "Classes/quests/CLayerQuestItem.h"

QuestSelectPanel_1* QuestSelectPanel_1::create(int priority) {
    auto* panel = new QuestSelectPanel_1();
    return gx::gxAutoreleaseIfInit(panel, panel->init(nullptr, priority));
}

void QuestSelectPanel_1::applyStyle() {
    setPictures("tan_suo_kuang_bei_2.png", "tan_suo_bao_lou_zi.png", "tan_suo_ben_qi_zi.png");
    updatePool(kQuestItemGems);
    m_questType = kQuestItemGems;
    updateFreeInfo();
}

void QuestSelectPanel_1::onEnterClicked(gx::GxObject*, unsigned int) {
    openDrawWindow(&CLayerQuestItem::create);
}
