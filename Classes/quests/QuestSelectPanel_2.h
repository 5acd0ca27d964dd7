#pragma once

#include "Classes/quests/QuestSelectPanel.h"

// The copper-paid item draw's panel; entering tells the tutorial "select" first.
class QuestSelectPanel_2 : public QuestSelectPanel {
public:
    static QuestSelectPanel_2* create(int priority);

    void onEnterClicked(gx::GxObject* sender, unsigned int controlEvent) override;

protected:
    void applyStyle() override;
};
