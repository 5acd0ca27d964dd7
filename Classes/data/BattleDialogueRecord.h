#pragma once

#include <memory>
#include <string>
#include <vector>

class TableRow;

// One conversation of "t_battledialogue.xml": the stage and wave it opens, its lines and the generals
// that must not speak in it. Read-only once made.
class BattleDialogueRecord {
public:
    BattleDialogueRecord() = default;

    // A record from one row; "bossEnemyId" is a "," cell (an empty one gives {0}, which excludes nobody).
    static std::unique_ptr<BattleDialogueRecord> create(const TableRow& row);

    int getBattleId() const { return m_battleId; }
    // Counted from 1 for the stage's first wave.
    int getWaveId() const { return m_waveId; }
    // The lines' "dialogueID"s separated by ",", in speaking order.
    std::string getDialogueIds() const { return m_dialogueIds; }
    // Generals that must not be chosen as the player's speaker.
    const std::vector<int>& getBossEnemyIds() const { return m_bossEnemyIds; }

private:
    int m_battleId = 0;
    int m_waveId = 0;
    std::string m_dialogueIds;
    std::vector<int> m_bossEnemyIds;
};
