#pragma once

#include "Classes/quests/QuestSelectPanel.h"

// The general draw's panel, shown at the VIP levels that open it.
class QuestSelectPanel_3 : public QuestSelectPanel {
public:
    static QuestSelectPanel_3* create(int priority);

    void onEnterClicked(gx::GxObject* sender, unsigned int controlEvent) override;

protected:
    void applyStyle() override;
};
