#pragma once

#include <string>
#include <vector>

#include "Classes/quests/EventDialog.h"

// "本日排行": today's ranking of players as the server last sent it ("#" between players), one
// HeroItemCell each in the server's order; empty fields give no row. Main thread only.
class HeroAchievement : public EventDialog {
public:
    // The window factory: args is the rank list text as a GxString; null for anything else.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    const std::vector<std::string>& getRows() const { return m_rows; }

protected:
    unsigned int rowCount() const override { return static_cast<unsigned int>(m_rows.size()); }
    gx::GxNode* makeRow(unsigned int index) const override;

private:
    HeroAchievement() = default;
    bool init(gx::GxObject* args, int touchPriority);

    std::vector<std::string> m_rows;
};
