#pragma once

#include <functional>
#include <string>

// The daily sign-in. A stand-in until the sign-in screen is built: it asks the server for the month's
// list and today's counters, as the login's chain needs, but keeps nothing of the answers (each request is
// written to StandInCalls), and how many rewards can be claimed today is set by hand. The account record
// owns the one instance (DB_User::getEveryDay).
class EveryDay {
public:
    using Completion = std::function<void()>;

    static constexpr const char* kItemListAction = "User/GetEveryDayView";
    static constexpr const char* kReceiveInfoAction = "User/GetEveryDayCount";

    // Each sends its action with the loading overlay. On success the completion (when given) runs; on a
    // failure the retry popup shows, and the completion runs only when a retry succeeds.
    void updateItemList(Completion completion);
    void updateReceiveInfo(Completion completion);

    // 0, 1 or 2: the sign-in rewards that can be claimed today (the second from the day's VIP level).
    int getAvailableRewardCount() const { return m_availableRewards; }
    void setAvailableRewardCount(int count) { m_availableRewards = count; }

private:
    static void send(const char* action, Completion completion);

    int m_availableRewards = 0;
};
