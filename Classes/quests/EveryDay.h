#pragma once

#include <functional>
#include <string>

// The daily sign-in. A stand-in until the sign-in screen is built: it asks the server for the month's
// list and today's counters, as the login's chain needs, but keeps nothing of the answers. Each request is
// written to StandInCalls. The account record owns the one instance (DB_User::getEveryDay).
class EveryDay {
public:
    using Completion = std::function<void()>;

    static constexpr const char* kItemListAction = "User/GetEveryDayView";
    static constexpr const char* kReceiveInfoAction = "User/GetEveryDayCount";

    // Each sends its action with the loading overlay. On success the completion (when given) runs; on a
    // failure the retry popup shows, and the completion runs only when a retry succeeds.
    void updateItemList(Completion completion);
    void updateReceiveInfo(Completion completion);

private:
    static void send(const char* action, Completion completion);
};
