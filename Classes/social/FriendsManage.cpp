#include "Classes/social/FriendsManage.h"

#include "Classes/base/StandInCalls.h"

void FriendsManage::setFriendList(const std::string& ids) {
    StandInCalls::record("FriendsManage::setFriendList(" + ids + ")");
    m_ids = ids;
}
