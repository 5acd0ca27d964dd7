#pragma once

#include "Classes/quests/QuestDrawWindow.h"

// The general draw window, of the gem-paid general pool (kind 3, from the arguments' GxInteger): a figure
// beside up to ten possible prizes in two rows of five, with the costs of one and ten draws in gems.
class CLayerQuestGeneral : public QuestDrawWindow {
public:
    static constexpr size_t kMostPrizes = 10;

    // The window factory: args an array whose first element is a GxInteger of the kind.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

protected:
    Style style() const override;
    void buildPanel() override;
    gx::GxPoint prizePosition(size_t index) const override;
    gx::GxPoint badgePosition(size_t index) const override;
    void writeCosts() override;
};
