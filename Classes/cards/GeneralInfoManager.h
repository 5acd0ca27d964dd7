#pragma once

#include <map>

#include "Classes/cards/GeneralInfo.h"
#include "Classes/data/ConfigSingleton.h"

// The information of every owned general. A stand-in until the general information is built: records are
// made empty by refresh and filled by whoever holds them; nothing derives them from the tables or the
// owned-generals store yet. Records are never removed, so their pointers stay valid.
class GeneralInfoManager : public ConfigSingleton<GeneralInfoManager> {
public:
    // The general's record, or null when it has none.
    GeneralInfo* getInfo(int generalId);
    // The general's record, made empty when absent; null for general 0. The reason (1 to 9) says what
    // changed; the stand-in derives nothing from it.
    GeneralInfo* refresh(int generalId, int reason);

private:
    std::map<int, GeneralInfo> m_infos;
};
