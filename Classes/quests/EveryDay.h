#pragma once

#include <functional>
#include <string>
#include <vector>

struct WebResponseInfo;

// One reward of the month's sign-in list.
struct EveryDayItem {
    int itemId = 0;
    int count = 0;
    // The VIP level from which the day's reward is doubled; 0 for never.
    int doubleVipLevel = 0;
    // 1 for a featured reward.
    int highlight = 0;
};

// A claimed reward, as the claim's caller hears it.
struct _CReward {
    int itemId = 0;
    int count = 0;
    // Whether the bag held the item before this claim granted it.
    bool alreadyOwned = false;
};

// The monthly sign-in: the month's rewards in sign-in order (the n-th sign-in of the month earns the n-th
// reward, whatever the date) and the player's counters, this month's sign-ins and today's claims (0 none,
// 1 the plain reward, 2 the double part as well). The login fills both from the server; a claim
// ("User/GetEveryDay") grants what the reply names and moves the counters at once, so whatever reads them
// (the menu's dot, the reminders, the calendar) sees the claim as soon as its reply is handled. The
// account record owns the one instance (DB_User::getEveryDay), made empty on its first use. Main thread
// only.
class EveryDay {
public:
    using Completion = std::function<void()>;
    using RewardCallback = std::function<void(_CReward)>;

    static constexpr const char* kItemListAction = "User/GetEveryDayView";
    static constexpr const char* kReceiveInfoAction = "User/GetEveryDayCount";
    static constexpr const char* kRewardAction = "User/GetEveryDay";
    // Posted after a successful claim with a GxString of the reward text.
    static constexpr const char* kRewardReceived = "GetSignInItem_SUCCESS";
    // Posted after every successful claim, once the counters have moved, for the reminders.
    static constexpr const char* kCountersChanged = "EveryDayReward";
    // A month's sign-ins: the list keeps no more entries, the counters no more days.
    static constexpr int kMostDays = 31;
    // A day's claims: the plain reward, then the double part.
    static constexpr int kMostClaims = 2;

    // Each sends its action with the loading overlay. On success the answer is kept and the completion
    // (when given) runs; on a failure the retry popup shows, and the completion runs only when a retry
    // succeeds.
    void updateItemList(Completion completion);
    void updateReceiveInfo(Completion completion);
    // Claims today's reward, or its double part. The caller locks touches right after calling: a success
    // leaves the lock to the caller (which works from kRewardReceived), any failure gives it back, toasts
    // why and then runs failed when given.
    void getEveryDayReward(RewardCallback callback, Completion failed = {});

    // The month list's reply: "code,amount,vip,highlight#…", replacing the list held; missing numbers
    // read 0. Entries past a month's kMostDays are dropped with a log line.
    void parseItemList(const std::string& text);
    // The counters' reply: "signedDays,receivedToday"; missing numbers read 0. Counters outside a month
    // (0 to kMostDays days, 0 to 2 claims) are brought inside with a log line.
    void parseReceiveInfo(const std::string& text);
    void onRewardReply(const WebResponseInfo& info, const RewardCallback& callback, const Completion& failed);

    const std::vector<EveryDayItem>& getItemList() const { return m_itemList; }
    int getSignedDays() const { return m_signedDays; }
    int getReceivedToday() const { return m_receivedToday; }
    void setSignedDays(int days);
    void setReceivedToday(int received);

    // The claims still open today, 0 to 2, at the account's VIP level: today's entry is the next
    // sign-in's before any claim today, else the one made today; none outside the list.
    int getAvailableRewardCount() const;
    // The entry today's claims are about, null outside the list.
    const EveryDayItem* getTodayItem() const;
    // Whether the day's double part is open to a player of the VIP level.
    static bool earnsDouble(const EveryDayItem& item, int vipLevel);

private:
    static void send(const char* action, std::function<void(const WebResponseInfo&)> success);
    // The counters after a claim of today's entry, at the account's VIP level.
    void countClaim();

    int m_signedDays = 0;
    int m_receivedToday = 0;
    std::vector<EveryDayItem> m_itemList;
};
