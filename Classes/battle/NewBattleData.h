#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct WebResponseInfo;
class BattleStageRecord;

// The battle being played. Only the stage, its record, the wave and the strategy gauge are held here
// yet, set directly: the battle page's preload reads its background from the record, the tutorial reads
// the rest. Of the replies of the battle actions only the outcome of a battle creation is announced;
// reading the battle and playing it come with the battle model.
class NewBattleData {
public:
    // The reply type of a battle creation, also of a challenge battle's.
    static constexpr int kReplyBattleCreated = 17;
    static constexpr size_t kBattleStateFields = 28;

    static NewBattleData* getInstance();

    // The common handler of the battle actions' replies. A battle created (status 0) posts
    // "WEBDATA_CREAT_BATTLE_PVE_SUCCESS" without an object; any other status gets the error popup, whose
    // retry brings the answer back here. Other reply types are not handled yet.
    void handleResponse(int replyType, const WebResponseInfo& info);

    // A battle still running on the server at login ("#"-separated). A stand-in until the battle model is
    // built: it keeps the text and takes it (true) when it has at least kBattleStateFields fields; a
    // shorter one changes nothing.
    bool parseBattleInfo(const std::string& text);
    const std::vector<std::string>& getParsedBattleStates() const { return m_parsedBattleStates; }

    // The record of the stage played, not owned (the stage table keeps its records); null before the
    // first battle.
    const BattleStageRecord* getStageRecord() const { return m_stageRecord; }
    void setStageRecord(const BattleStageRecord* record) { m_stageRecord = record; }

    // Asks for a battle of the stage. Until the battle exchange is built it only binds the stage (its id,
    // its record, the first wave), writes the request down and switches to the battle page, as the
    // creation's reply will.
    void requestBattleStart(int stageId);
    // The stages asked for, in order.
    const std::vector<int>& getRequestedStages() const { return m_requestedStages; }

    int getStageId() const { return m_stageId; }
    void setStageId(int stageId) { m_stageId = stageId; }
    // Counted from 0.
    int getWaveIndex() const { return m_waveIndex; }
    void setWaveIndex(int waveIndex) { m_waveIndex = waveIndex; }
    // The player's strategy points, 0 to 100.
    int getStrategyGauge() const { return m_strategyPoints; }
    void setStrategyGauge(int points) { m_strategyPoints = points; }
    // Back to the state of a fresh process, for tests.
    void resetForTests();

private:
    NewBattleData() = default;

    const BattleStageRecord* m_stageRecord = nullptr;
    std::vector<std::string> m_parsedBattleStates;
    int m_stageId = -1;
    int m_waveIndex = 0;
    int m_strategyPoints = 0;
    std::vector<int> m_requestedStages;
};
