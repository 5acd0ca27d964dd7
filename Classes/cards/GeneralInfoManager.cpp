#include "Classes/cards/GeneralInfoManager.h"

#include "Classes/base/StandInCalls.h"
#include "Classes/base/TextUtils.h"

GeneralInfo* GeneralInfoManager::getInfo(int generalId) {
    const auto entry = m_infos.find(generalId);
    return entry == m_infos.end() ? nullptr : &entry->second;
}

void GeneralInfoManager::loadFromUserInfo(const std::string& detailList) {
    StandInCalls::record("GeneralInfoManager::loadFromUserInfo(" + detailList + ")");
}

GeneralInfo* GeneralInfoManager::refresh(int generalId, int reason) {
    StandInCalls::record("GeneralInfoManager::refresh(" + intToString(generalId) + ", " +
                         intToString(reason) + ")");
    return generalId == 0 ? nullptr : &m_infos[generalId];
}

void GeneralInfoManager::onGeneralInfoChanged(int reason, GeneralInfo* info) {
    StandInCalls::record("GeneralInfoManager::onGeneralInfoChanged(" + intToString(reason) + ", " +
                         (info ? "info" : "null") + ")");
    m_changes.push_back({reason, info});
}
