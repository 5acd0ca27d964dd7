#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct WebResponseInfo;
class BattleStageRecord;

// The battle being played. Only the stage record is held here yet: the battle page's preload reads its
// background from it. Of the replies of the battle actions only the outcome of a battle creation is
// announced; reading the battle and playing it come with the battle model.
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
    void forgetParsedBattleStates() { m_parsedBattleStates.clear(); }

    // The record of the stage played, not owned (the stage table keeps its records); null before the
    // first battle.
    const BattleStageRecord* getStageRecord() const { return m_stageRecord; }
    void setStageRecord(const BattleStageRecord* record) { m_stageRecord = record; }

private:
    NewBattleData() = default;

    const BattleStageRecord* m_stageRecord = nullptr;
    std::vector<std::string> m_parsedBattleStates;
};
