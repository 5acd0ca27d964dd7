#pragma once

class BattleStageRecord;

// The battle being played. Only the stage record is held here yet: the battle page's preload reads its
// background from it.
class NewBattleData {
public:
    static NewBattleData* getInstance();

    // The record of the stage played, not owned (the stage table keeps its records); null before the
    // first battle.
    const BattleStageRecord* getStageRecord() const { return m_stageRecord; }
    void setStageRecord(const BattleStageRecord* record) { m_stageRecord = record; }

private:
    NewBattleData() = default;

    const BattleStageRecord* m_stageRecord = nullptr;
};
