#pragma once

#include <memory>
#include <string>

class TableRow;

// One buff of "buff_config.xml": its kind, its duration and the unit that counts it, its tip picture and
// its value. Read-only once made.
class BuffConfigRecord {
public:
    // The kind whose value's leading integer is a visual effect id (the battle shows effect id + 100000).
    static constexpr int kEffectBuffType = 30008;

    BuffConfigRecord() = default;

    static std::unique_ptr<BuffConfigRecord> create(const TableRow& row);

    int getId() const { return m_id; }
    // The icon is "<bufftype>_buff_icon.png".
    int getBuffType() const { return m_buffType; }
    int getTeam() const { return m_team; }
    // The duration count the buff starts with.
    int getTurn() const { return m_turn; }
    // What the count counts: 1 turns, 2 cards, 3 and 5 uses, 4 nothing (the buff lasts while present).
    int getTurnType() const { return m_turnType; }
    // The tip picture is "<buffTipsType>_buff_type.png".
    int getBuffTipsType() const { return m_buffTipsType; }
    std::string getBuffValue() const { return m_buffValue; }

private:
    int m_id = 0;
    int m_buffType = 0;
    int m_team = 0;
    int m_turn = 0;
    int m_turnType = 0;
    std::string m_buffValue;
    int m_buffTipsType = 0;
};
