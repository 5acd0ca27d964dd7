/*
 * Requests recommended players, replaces the id list with each answer and posts a change event. It
 * also records invitations and compares elapsed server time with the throttle. Callers set the
 * stamps themselves; refresh neither checks nor sets one.
 */
#include "Classes/social/CStrangerManage.h"

#include <algorithm>

#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "Classes/net/CWeb.h"
#include "Classes/net/WebEvent.h"

CStrangerManage::CStrangerManage() {
    addListener(kWebEventStrangers, this);
}

void CStrangerManage::refresh() {
    m_strangerIds.clear();
    CWeb::getInstance()->RefashFirend();
}

void CStrangerManage::addInvited(int id) {
    m_invitedIds.push_back(id);
}

bool CStrangerManage::isInvited(int id) const {
    return std::find(m_invitedIds.begin(), m_invitedIds.end(), id) != m_invitedIds.end();
}

bool CStrangerManage::isRefreshDue() const {
    // The limit is inclusive: 15 elapsed seconds are too few, 16 are enough.
    return DB_User::getInstance()->secondsSince(m_refreshTime) >= kThrottleSeconds;
}

bool CStrangerManage::isIdSearchDue() const {
    return DB_User::getInstance()->secondsSince(m_idSearchTime) >= kThrottleSeconds;
}

void CStrangerManage::onEvent(int eventId, std::string payload) {
    if (eventId != kWebEventStrangers) {
        return;
    }
    // An empty answer is a valid one: it leaves no ids and is still announced.
    m_strangerIds = payload.empty() ? std::vector<int>() : splitToInts(payload, ",");
    postEmptyEvent(kEventStrangersChanged);
}
