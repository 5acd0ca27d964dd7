#pragma once

#include <map>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/cards/GeneralInfo.h"

// The information of every owned general. A stand-in until the general information is built: records are
// made empty by refresh and filled by whoever holds them; nothing derives them from the tables or the
// owned-generals store yet, and the login's detail list and the announced changes are only written down
// (the calls also to StandInCalls, with every refresh). Records are never removed, so their pointers stay
// valid.
class GeneralInfoManager : public ConfigSingleton<GeneralInfoManager> {
public:
    // One announced change: its reason and the record it concerns (null for every general).
    struct Change {
        int reason = 0;
        GeneralInfo* info = nullptr;
    };

    // The general's record, or null when it has none.
    GeneralInfo* getInfo(int generalId);
    // The login's general details ("#"-separated entries).
    void loadFromUserInfo(const std::string& detailList);
    // The general's record, made empty when absent; null for general 0. The reason (1 to 9) says what
    // changed; the stand-in derives nothing from it.
    GeneralInfo* refresh(int generalId, int reason);
    // Tells the screens of a change, after refresh with the same reason and the record it gave.
    void onGeneralInfoChanged(int reason, GeneralInfo* info);

    // Every onGeneralInfoChanged, in order.
    const std::vector<Change>& getRecordedChanges() const { return m_changes; }

private:
    std::map<int, GeneralInfo> m_infos;
    std::vector<Change> m_changes;
};
