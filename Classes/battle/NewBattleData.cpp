#include "Classes/battle/NewBattleData.h"

#include "Classes/base/TextUtils.h"
#include "Classes/data/BattleStageTable.h"
#include "Classes/net/NewWeb.h"
#include "Classes/net/WebResponseInfo.h"
#include "Classes/shell/WindowManager.h"
#include "engine/services/GxNotificationCenter.h"

NewBattleData* NewBattleData::getInstance() {
    static NewBattleData* const instance = new NewBattleData();
    return instance;
}

void NewBattleData::handleResponse(int replyType, const WebResponseInfo& info) {
    if (replyType != kReplyBattleCreated) {
        return;
    }
    if (info.status == kWebSuccess) {
        gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(
            "WEBDATA_CREAT_BATTLE_PVE_SUCCESS");
    } else {
        NewWeb::getInstance()->showError(info, nullptr);
    }
}

bool NewBattleData::parseBattleInfo(const std::string& text) {
    if (countFields(text, "#") < kBattleStateFields) {
        return false;
    }
    m_parsedBattleStates.push_back(text);
    return true;
}

void NewBattleData::requestBattleStart(int stageId) {
    m_requestedStages.push_back(stageId);
    m_stageId = stageId;
    m_waveIndex = 0;
    m_stageRecord = BattleStageTable::getInstance()->find(stageId);
    WindowManager::getInstance()->switchTo(GAME_SCENE_BATTLE, nullptr);
}

void NewBattleData::resetForTests() {
    *this = NewBattleData();
}
