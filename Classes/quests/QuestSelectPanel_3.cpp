/*
 * Dresses the shared panel for the general draw and opens the general draw window on the enter
 * click.
 */
#include "Classes/quests/QuestSelectPanel_3.h"

#include "Classes/quests/CLayerQuestGeneral.h"

QuestSelectPanel_3* QuestSelectPanel_3::create(int priority) {
    auto* panel = new QuestSelectPanel_3();
    return gx::gxAutoreleaseIfInit(panel, panel->init(nullptr, priority));
}

void QuestSelectPanel_3::applyStyle() {
    // Null stands for the third picture, where the two item panels name one.
    setPictures("tan_suo_kuang_bei.png", "tan_suo_meng_jiang_zi.png", nullptr);
    updatePool(kQuestGeneral);
    m_questType = kQuestGeneral;
    updateFreeInfo();
}

void QuestSelectPanel_3::onEnterClicked(gx::GxObject*, unsigned int) {
    openDrawWindow(&CLayerQuestGeneral::create);
}
