#pragma once

#include <map>
#include <string>

#include "Classes/cards/GeneralInfo.h"
#include "Classes/data/ConfigSingleton.h"

// The information of every owned general. A stand-in until the general information is built: records are
// made empty by refresh and filled by whoever holds them; nothing derives them from the tables or the
// owned-generals store yet. Records are never removed, so their pointers stay valid. The login's detail
// list, every refresh and every change notice are written to StandInCalls.
class GeneralInfoManager : public ConfigSingleton<GeneralInfoManager> {
public:
    // The general's record, or null when it has none.
    GeneralInfo* getInfo(int generalId);
    // The login's general details ("#"-separated entries).
    void loadFromUserInfo(const std::string& detailList);
    // The general's record, made empty when absent; null for general 0, which stands for every general.
    // The reason (1 to 9) says what changed; the stand-in derives nothing from it.
    GeneralInfo* refresh(int generalId, int reason);
    // Tells the screens that follow the generals what refresh just changed; info is what it returned.
    void onGeneralInfoChanged(int reason, GeneralInfo* info);

private:
    std::map<int, GeneralInfo> m_infos;
};
