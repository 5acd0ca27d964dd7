#pragma once

#include <vector>

#include "Classes/quests/EventDialog.h"

// "所有难度奖励": one ActivitiesCell per stage of the current event (DB_User's current event in
// "t_eventbattlefield.xml"), in the event's order, from the copy of its stage list taken when the dialog is
// built; an event without a row gives an empty list. Main thread only.
class ActivitiesReward : public EventDialog {
public:
    // The window factory; the argument is not read.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    const std::vector<int>& getBattleIds() const { return m_battleIds; }

protected:
    unsigned int rowCount() const override { return static_cast<unsigned int>(m_battleIds.size()); }
    gx::GxNode* makeRow(unsigned int index) const override;
    gx::GxSize rowSize() const override;

private:
    ActivitiesReward() = default;
    bool init(int touchPriority);

    std::vector<int> m_battleIds;
};
