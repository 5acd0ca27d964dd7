/*
 * Keeps the month's sign-in rewards and the player's two counters in step with the server. The
 * list and the counters each arrive by their own request and are parsed from separated text; a
 * claim sends a third request, whose reply grants the reward and moves the counters locally
 * without asking for them again. Today's entry, the double part and the number of open claims are
 * all worked out from the list, the counters and the account's VIP level, so they mean something
 * only after both replies have been parsed.
 */
#include "Classes/quests/EveryDay.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/DB_User.h"
#include "Classes/net/NewWeb.h"
#include "Classes/net/WebOutcome.h"
#include "Classes/net/WebResponseInfo.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxString.h"
#include "engine/services/GxNotificationCenter.h"

namespace {

// The numbers of a record, as many as wanted, missing ones 0.
std::vector<int> numbersOf(const std::string& text, const char* separator, size_t wanted) {
    std::vector<int> numbers = splitToInts(text, separator);
    numbers.resize(std::max(numbers.size(), wanted), 0);
    return numbers;
}

// The counter brought inside [low, high], with a log line when it was not.
int bounded(int value, int low, int high, const char* what) {
    const int kept = std::clamp(value, low, high);
    if (kept != value) {
        gx::GxLog("EveryDay: %s %d is outside a month; %d is kept", what, value, kept);
    }
    return kept;
}

}  // namespace

std::shared_ptr<EveryDay> DB_User::makeEveryDay() {
    return std::make_shared<EveryDay>();
}

void EveryDay::updateItemList(Completion completion) {
    // The handler captures a plain pointer to this object, which must still exist when the reply
    // arrives. The list is parsed before the completion runs, so the completion reads the new one.
    send(kItemListAction, [this, completion = std::move(completion)](const WebResponseInfo& info) {
        parseItemList(info.message);
        if (completion) {
            completion();
        }
    });
}

void EveryDay::updateReceiveInfo(Completion completion) {
    send(kReceiveInfoAction, [this, completion = std::move(completion)](const WebResponseInfo& info) {
        parseReceiveInfo(info.message);
        if (completion) {
            completion();
        }
    });
}

void EveryDay::send(const char* action, std::function<void(const WebResponseInfo&)> success) {
    // The error popup's retry answers the same handler again.
    NewWeb::getInstance()->request(
        action, WebOutcome::successOr(std::move(success), WebOutcome::errorPopup()), {}, true, "");
}

// Does not go through send, because a failed claim must release the touch lock and show a toast,
// where send would offer the retry popup.
void EveryDay::getEveryDayReward(RewardCallback callback, Completion failed) {
    NewWeb::getInstance()->request(
        kRewardAction,
        [this, callback = std::move(callback), failed = std::move(failed)](const WebResponseInfo& info) {
            onRewardReply(info, callback, failed);
        },
        {}, true, "");
}

void EveryDay::parseItemList(const std::string& text) {
    // A second login's list takes the place of the first's.
    m_itemList.clear();
    // An empty reply leaves an empty list, so there is no entry for today and no claim is open.
    if (text.empty()) {
        return;
    }
    size_t dropped = 0;
    forEachField(text, "#", [this, &dropped](std::string_view record) {
        // Further records are counted and not stored: 33 records keep the first 31 and log 2 as
        // dropped.
        if (m_itemList.size() >= static_cast<size_t>(kMostDays)) {
            ++dropped;
            return;
        }
        const std::vector<int> numbers = numbersOf(std::string(record), ",", 4);
        m_itemList.push_back(EveryDayItem{numbers[0], numbers[1], numbers[2], numbers[3]});
    });
    if (dropped > 0) {
        gx::GxLog("EveryDay: the month list names %zu days past the %d of a month; they are dropped", dropped,
                  kMostDays);
    }
}

// "12,1" means twelve sign-ins and the plain reward claimed today. Both numbers pass through the
// setters, so the limits hold for replies and for direct calls alike: 40 days become 31.
void EveryDay::parseReceiveInfo(const std::string& text) {
    const std::vector<int> numbers = numbersOf(text, ",", 2);
    setSignedDays(numbers[0]);
    setReceivedToday(numbers[1]);
}

void EveryDay::setSignedDays(int days) {
    m_signedDays = bounded(days, 0, kMostDays, "the sign-in count");
}

void EveryDay::setReceivedToday(int received) {
    m_receivedToday = bounded(received, 0, kMostClaims, "today's claims");
}

void EveryDay::onRewardReply(const WebResponseInfo& info, const RewardCallback& callback,
                             const Completion& failed) {
    // A failed claim grants nothing and leaves both counters as they were, so the day's reward
    // stays open.
    if (info.status != kWebSuccess) {
        // The claimer locked touches for the request: every failure, the transport's too, gives the lock
        // back, so the screen never stays frozen.
        CommonUtils::unlockTouches();
        WindowManager::getInstance()->showToast(WebOutcome::failureText(info));
        if (failed) {
            failed();
        }
        return;
    }
    // The second and third numbers are the item and its amount; the first is not used here.
    const std::vector<int> numbers = numbersOf(info.message, "#", 3);
    // The bag must be read before the grant below. Afterwards it would hold the new item, and each
    // reward would look already owned.
    const _CReward reward{numbers[1], numbers[2], BagManager::getInstance()->getItemCount(numbers[1]) > 0};
    BagManager::getInstance()->grantRewardList(info.message, "");
    // The counters move before the callback and the notifications, so listeners that ask for the
    // open claims get the number after this claim.
    countClaim();
    if (callback) {
        callback(reward);
    }
    gx::GxNotificationCenter* notifications = gx::GxNotificationCenter::sharedNotificationCenter();
    notifications->postNotification(kRewardReceived, gx::GxString::create(info.message));
    notifications->postNotification(kCountersChanged, nullptr);
}

void EveryDay::countClaim() {
    // The entry is looked up before the counters change, since the lookup depends on them.
    const EveryDayItem* today = getTodayItem();
    const bool doubled = today && earnsDouble(*today, DB_User::getInstance()->getVipLevel());
    // The day's first claim takes both parts at once for a player with the double: from 4 days and
    // 0 claims to 5 days and 2 claims, or 1 claim without it. A later claim the same day only
    // completes the double and does not add a sign-in.
    if (m_receivedToday <= 0) {
        m_receivedToday = doubled ? 2 : 1;
        m_signedDays = std::min(m_signedDays + 1, kMostDays);
    } else {
        m_receivedToday = kMostClaims;
    }
}

// With 4 sign-ins and no claim today the answer is the fifth entry; after the claim the count is 5
// and the fifth entry is still the answer. The pointer leads into the held list and is valid only
// until parseItemList replaces it.
const EveryDayItem* EveryDay::getTodayItem() const {
    const int position = m_receivedToday <= 0 ? m_signedDays + 1 : m_signedDays;
    if (position < 1 || position > static_cast<int>(m_itemList.size())) {
        return nullptr;
    }
    return &m_itemList[static_cast<size_t>(position - 1)];
}

// The first test keeps level 0 from meaning a double for everyone.
bool EveryDay::earnsDouble(const EveryDayItem& item, int vipLevel) {
    return item.doubleVipLevel >= 1 && vipLevel >= item.doubleVipLevel;
}

// A player who took the plain reward and then reached the double's level has 2 - 1 = 1 claim open.
// Without the double, 1 - 2 would be -1 and is held at 0.
int EveryDay::getAvailableRewardCount() const {
    const EveryDayItem* today = getTodayItem();
    if (!today) {
        return 0;
    }
    // Both claims counted on a day without the double leave none, not fewer.
    return std::max((earnsDouble(*today, DB_User::getInstance()->getVipLevel()) ? 2 : 1) - m_receivedToday,
                    0);
}
