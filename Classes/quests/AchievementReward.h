#pragma once

#include <string>
#include <vector>

#include "Classes/quests/EventDialog.h"

// "累计战功奖励": the current event's merit thresholds (its "CreditLoot" text, "#" between them), one
// ItemCell each in the text's order, against the merit given at opening; an empty field gives an empty
// row. Main thread only.
class AchievementReward : public EventDialog {
public:
    // The window factory: args is an array of the text (GxString) and the merit (GxInteger); null for
    // anything else.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    const std::vector<std::string>& getRows() const { return m_rows; }
    int getMerit() const { return m_merit; }

protected:
    unsigned int rowCount() const override { return static_cast<unsigned int>(m_rows.size()); }
    gx::GxNode* makeRow(unsigned int index) const override;

private:
    AchievementReward() = default;
    bool init(gx::GxObject* args, int touchPriority);

    std::vector<std::string> m_rows;
    int m_merit = 0;
};
