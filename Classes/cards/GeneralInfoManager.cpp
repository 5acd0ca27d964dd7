#include "Classes/cards/GeneralInfoManager.h"

GeneralInfo* GeneralInfoManager::getInfo(int generalId) {
    const auto entry = m_infos.find(generalId);
    return entry == m_infos.end() ? nullptr : &entry->second;
}

GeneralInfo* GeneralInfoManager::refresh(int generalId, int reason) {
    return generalId == 0 ? nullptr : &m_infos[generalId];
}

void GeneralInfoManager::onGeneralInfoChanged(int reason, GeneralInfo* info) {
    m_changes.push_back({reason, info});
}
