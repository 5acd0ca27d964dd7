#pragma once

#include <string>

#include "Classes/base/ConfigSingleton.h"

// The friends list. A stand-in until the social screens are built: the login's friend ids are written to
// StandInCalls and kept as they came.
class FriendsManage : public ConfigSingleton<FriendsManage> {
public:
    // The friends' account ids, joined by ",".
    void setFriendList(const std::string& ids);
    const std::string& getFriendList() const { return m_ids; }

private:
    std::string m_ids;
};
