#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/base/GameListener.h"

// The player's friends: their ids in the server's order and the server time at which the list was last
// set from the server. The login fills it, "User/getfirned" refreshes it (event 73), and the answers to
// adding and deleting a friend (events 39 and 33) change one id each. Profiles are not kept here: whenever
// ids arrive the other-player cache is asked for those it lacks, and screens read them there.
//
// Made on the first getInstance, which starts listening for events 73, 39 and 33. Nothing is stored on
// the device. Main thread only.
class FriendsManage : public GameListener, public ConfigSingleton<FriendsManage> {
public:
    // Posted, with no payload, when the server accepted a new friend.
    static constexpr int kEventFriendAdded = 10076;
    // Posted, with no payload, when the server removed a friend.
    static constexpr int kEventFriendListChanged = 10088;
    // A list set longer ago than this many seconds of the server's clock is asked for again.
    static constexpr int kRefreshSeconds = 60;
    static constexpr int kMaxFriends = 60;

    FriendsManage();

    // Sends "User/getfirned"; the answer arrives as event 73.
    void requestFriendList();
    // The ids joined by "," (a field that is not a number reads 0); stamps the list with the server time
    // and asks the cache for the profiles it lacks.
    void setFriendList(const std::string& ids);
    const std::vector<int>& getFriendList() const { return m_ids; }
    int getFriendCount() const { return static_cast<int>(m_ids.size()); }
    // min(60, level / 2 + 20) for the account level.
    int getMaxFriendCount() const;
    int64_t getUpdateTime() const { return m_updateTime; }
    // Whether the list was set more than kRefreshSeconds ago (or never, or ahead of a clock set back).
    bool isUpdateDue() const;
    bool isFriend(int id) const;
    // Appends the id unless present, then asks the cache for its profile.
    void addFriendId(int id);
    // Removes the id's first occurrence; an absent id changes nothing.
    void removeFriendId(int id);

    void onEvent(int eventId, std::string payload) override;

private:
    void replaceList(const std::string& ids);
    // The answer of an add or delete: "1#" and the friend's id; false for any other.
    static bool readFriendReply(const std::string& body, int& id);

    std::vector<int> m_ids;
    int64_t m_updateTime = 0;
};
