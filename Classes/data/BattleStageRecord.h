#pragma once

#include <string>
#include <utility>

// One stage of the campaign tables. Only the field the page switch reads is here yet.
class BattleStageRecord {
public:
    explicit BattleStageRecord(std::string battleground = {}) : m_battleground(std::move(battleground)) {}

    // The name of the background the stage is fought on ("bg_village").
    const std::string& getBattleground() const { return m_battleground; }

private:
    std::string m_battleground;
};
