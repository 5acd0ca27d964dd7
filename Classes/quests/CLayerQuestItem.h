#pragma once

#include "Classes/quests/QuestDrawWindow.h"

// The item draw window, of the gem-paid (kind 1) or copper-paid (kind 2) pool, from the arguments'
// GxInteger: three possible prizes under the pool's heading, with the costs of one and ten draws written
// in full in the kind's currency. Going back tells the tutorial "select".
class CLayerQuestItem : public QuestDrawWindow {
public:
    static constexpr size_t kMostPrizes = 3;

    // The window factory: args an array whose first element is a GxInteger of the kind.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void onBack(gx::GxObject* sender, unsigned int controlEvent) override;

protected:
    Style style() const override;
    void buildPanel() override;
    gx::GxPoint prizePosition(size_t index) const override;
    gx::GxPoint badgePosition(size_t index) const override;
    void writeCosts() override;

private:
    const char* currencyIcon() const;
};
