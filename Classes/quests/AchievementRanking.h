#pragma once

#include <string>
#include <vector>

#include "Classes/quests/EventDialog.h"

// "战功排行奖励": the current event's rank tiers (its "number_Loot" text, "#" between tiers), one
// RankingItemCell each, in the text's order; an empty field gives an empty row. Main thread only.
class AchievementRanking : public EventDialog {
public:
    // The window factory: args is the text as a GxString; null for anything else.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    const std::vector<std::string>& getRows() const { return m_rows; }

protected:
    unsigned int rowCount() const override { return static_cast<unsigned int>(m_rows.size()); }
    gx::GxNode* makeRow(unsigned int index) const override;

private:
    AchievementRanking() = default;
    bool init(gx::GxObject* args, int touchPriority);

    std::vector<std::string> m_rows;
};
