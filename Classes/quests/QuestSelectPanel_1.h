/*
 * Specialises the shared select panel by overriding just its styling and its enter click handler.
 */
#pragma once

#include "Classes/quests/QuestSelectPanel.h"

// The gem-paid item draw's panel.
class QuestSelectPanel_1 : public QuestSelectPanel {
public:
    static QuestSelectPanel_1* create(int priority);

    void onEnterClicked(gx::GxObject* sender, unsigned int controlEvent) override;

protected:
    void applyStyle() override;
};
