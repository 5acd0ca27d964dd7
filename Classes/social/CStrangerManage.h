#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/base/GameListener.h"

// The players the server recommends as new friends ("User/RefashFirend", answered as event 72), the
// players invited in this run, and the server times that throttle the list's refresh and the searches for
// players. Made on the first getInstance, which starts listening for event 72. Main thread only.
class CStrangerManage : public GameListener, public ConfigSingleton<CStrangerManage> {
public:
    // Posted, with no payload, when new recommendations arrived.
    static constexpr int kEventStrangersChanged = 10023;
    // The list's refresh and the search by id wait this many seconds of the server's clock.
    static constexpr int kThrottleSeconds = 16;

    CStrangerManage();

    // Empties the list at once and asks the server for new recommendations.
    void refresh();
    std::vector<int>& getStrangerIds() { return m_strangerIds; }

    // Every invitation is recorded, repeats too.
    void addInvited(int id);
    bool isInvited(int id) const;

    void setRefreshTime(int64_t time) { m_refreshTime = time; }
    int64_t getRefreshTime() const { return m_refreshTime; }
    void setIdSearchTime(int64_t time) { m_idSearchTime = time; }
    int64_t getIdSearchTime() const { return m_idSearchTime; }
    void setNameSearchTime(int64_t time) { m_nameSearchTime = time; }
    int64_t getNameSearchTime() const { return m_nameSearchTime; }
    // Whether kThrottleSeconds have passed since the stamp (a stamp ahead of a clock set back has).
    bool isRefreshDue() const;
    bool isIdSearchDue() const;

    void onEvent(int eventId, std::string payload) override;

private:
    std::vector<int> m_strangerIds;
    int64_t m_refreshTime = 0;
    int64_t m_idSearchTime = 0;
    int64_t m_nameSearchTime = 0;
    std::vector<int> m_invitedIds;
};
