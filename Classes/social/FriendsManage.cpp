/*
 * Keeps the friend ids in step with the server: a full list replaces them and restarts the refresh
 * clock, while an accepted add or delete changes one id and posts an event. New ids are passed on
 * to COtherPlayer, so their profiles are usually under way before a screen asks.
 */
#include "Classes/social/FriendsManage.h"

#include <algorithm>

#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/WebEvent.h"
#include "Classes/social/COtherPlayer.h"

FriendsManage::FriendsManage() {
    addListener(kWebEventFriendList, this);
    addListener(kWebEventFriendAccepted, this);
    addListener(kWebEventFriendRemoved, this);
}

void FriendsManage::requestFriendList() {
    CWeb::getInstance()->updateFriend();
}

void FriendsManage::setFriendList(const std::string& ids) {
    replaceList(ids);
}

int FriendsManage::getMaxFriendCount() const {
    // The halving drops the remainder: level 15 allows 7 + 20 = 27 friends, and from level 80 on
    // the cap of 60 holds.
    return std::min(kMaxFriends, DB_User::getInstance()->getLevel() / 2 + 20);
}

bool FriendsManage::isUpdateDue() const {
    // Exactly 60 elapsed seconds are not yet due; 61 are.
    return DB_User::getInstance()->secondsSince(m_updateTime) > kRefreshSeconds;
}

bool FriendsManage::isFriend(int id) const {
    return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
}

void FriendsManage::addFriendId(int id) {
    if (isFriend(id)) {
        return;
    }
    m_ids.push_back(id);
    COtherPlayer::getInstance()->getPlayerInfo(id, 0);
}

void FriendsManage::removeFriendId(int id) {
    auto found = std::find(m_ids.begin(), m_ids.end(), id);
    if (found != m_ids.end()) {
        m_ids.erase(found);
    }
}

void FriendsManage::onEvent(int eventId, std::string payload) {
    int id = 0;
    if (eventId == kWebEventFriendList) {
        replaceList(payload);
    } else if (eventId == kWebEventFriendAccepted && readFriendReply(payload, id)) {
        addFriendId(id);
        postEmptyEvent(kEventFriendAdded);
    } else if (eventId == kWebEventFriendRemoved && readFriendReply(payload, id)) {
        removeFriendId(id);
        postEmptyEvent(kEventFriendListChanged);
    }
}

void FriendsManage::replaceList(const std::string& ids) {
    m_ids = ids.empty() ? std::vector<int>() : splitToInts(ids, ",");
    m_updateTime = DB_User::getInstance()->getServerTime();
    std::vector<OtherPlayerInfo*> profiles;
    // Called only to start the fetch of missing profiles, so the result and the collected pointers
    // are dropped.
    COtherPlayer::getInstance()->requestPlayers(m_ids, profiles, 0);
}

bool FriendsManage::readFriendReply(const std::string& body, int& id) {
    // Guards the read of the second number below; a shorter body leaves id untouched.
    if (countFields(body, "#") < 2) {
        return false;
    }
    const std::vector<int> numbers = splitToInts(body, "#");
    id = numbers[1];
    // "1#42" gives true with id 42, while "0#42" gives false although id is already 42, so id
    // counts only after true.
    return numbers[0] == 1;
}
