/*
 * Fetches the explore configuration, parses it into one record per draw kind, and sends the draws
 * whose replies change the player's balance and bag. A fetch runs from requestQuestData through
 * onFetched to parseExploreData, where parseQuestConfig resets the records before the free state
 * is laid over them. A draw runs from quest or quest10 through sendDraw to onDrawn, which books
 * the payment, grants the items, updates the record after a free single draw and only then calls
 * back. Both paths meet in m_questInfos, which the free checks compare with the server's clock.
 */
#include "Classes/quests/QuestManager.h"

#include <algorithm>
#include <utility>

#include "Classes/base/TextUtils.h"
#include "Classes/data/AnalyticsAgent.h"
#include "Classes/data/BagManager.h"
#include "Classes/data/CItem.h"
#include "Classes/data/DB_User.h"
#include "Classes/data/ItemTable.h"
#include "Classes/net/NewWeb.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxLog.h"
#include "engine/services/GxNotificationCenter.h"

const std::map<int, std::string> questAnalyticsNames = {
    {kQuestItemGems, "探索武将"},
    {kQuestItemCopper, "探索保罗万象"},
    {kQuestGeneral, "探索VIP"},
};
// Keyed by the numbers of kCopperPaid and kGemsPaid; a currency without an entry here would be
// reported under an empty name.
const std::map<int, std::string> currencyAnalyticsNames = {{1, "游戏币"}, {0, "宝石"}};

namespace {

// In the order of the configuration's sections: gems reads sections 0 to 2, copper 3 to 5, the
// general kind 6 to 8. Another order would give the kinds each other's pools and prices.
constexpr QuestType kKinds[] = {kQuestItemGems, kQuestItemCopper, kQuestGeneral};
// Per kind in the configuration: the pool, the price pair, the free pair.
constexpr size_t kSectionsPerKind = 3;
// Entries are read at indexes 1 to 3 (item, count, highlight flag), so four numbers are needed
// although the first is not used.
constexpr size_t kPoolEntryNumbers = 4;
constexpr size_t kFreeEntryNumbers = 3;
constexpr size_t kItemNumbers = 4;
constexpr int kGemsPaid = 0;
constexpr int kCopperPaid = 1;

// The number at the index, 0 past the end.
int numberAt(const std::vector<int>& numbers, size_t index) {
    return index < numbers.size() ? numbers[index] : 0;
}

// The fallback is static because a reference is returned; a local string would be gone by the time
// the caller reads it.
const std::string& nameOf(const std::map<int, std::string>& names, int key) {
    static const std::string none;
    const auto found = names.find(key);
    return found == names.end() ? none : found->second;
}

}  // namespace

// With the data loaded, done runs before this call returns, otherwise from the reply, so a caller
// must have its own state ready before calling.
void QuestManager::requestQuestData(std::function<void()> done, std::function<void()> givenUp) {
    if (m_loaded) {
        if (done) {
            done();
        }
        return;
    }
    // The handler owns both callbacks, since the reply comes after this call has returned. It
    // hands them on by const reference and keeps them for the next reply to a resend.
    NewWeb::getInstance()->request(
        kFetchAction,
        [this, done = std::move(done), givenUp = std::move(givenUp)](const WebResponseInfo& info) {
            onFetched(info, done, givenUp);
        },
        {}, true, "");
}

void QuestManager::onFetched(const WebResponseInfo& info, const std::function<void()>& done,
                             const std::function<void()>& givenUp) {
    const auto showError = [&info, &givenUp] {
        NewWeb::getInstance()->showError(info, nullptr, givenUp ? NewWeb::WayBack(givenUp) : nullptr);
    };
    if (info.status == kWebSuccess) {
        // Set before done runs, so a done that calls requestQuestData again is answered at once
        // instead of starting another fetch.
        m_loaded = true;
        parseQuestData(info.message);
        if (done) {
            done();
        }
        return;
    }
    if (info.status == kWebServerError) {
        showError();
        return;
    }
    m_loaded = false;
    // The old count is compared: failures 1 to 10 see 0 to 9 and are re-sent, the eleventh sees 10
    // and shows the popup.
    if (m_retryCount++ < kSilentRetries) {
        NewWeb::getInstance()->resend(info.requestId);
    } else {
        showError();
    }
}

void QuestManager::parseQuestData(const std::string& payload) {
    m_updateTime = parseExploreData(payload, m_questInfos);
}

int QuestManager::parseExploreData(const std::string& payload, QuestInfos& infos) {
    const std::vector<std::string> parts = splitString(payload, "$");
    // Has to come before the free state is read: it replaces each record with a fresh one, which
    // would wipe freeUsed and nextFreeTime.
    parseQuestConfig(parts[0], infos);
    const int updateTime = parts.size() > 1 ? stringToInt(parts[1]) : 0;
    if (parts.size() < 3) {
        gx::GxLog("QuestManager: the explore data has %zu of its 3 parts", parts.size());
    }
    // Without free state the records keep what parseQuestConfig gave them: nothing used, next free
    // time 0 and the configuration's wait days.
    if (parts.size() < 3 || parts[2].empty()) {
        return updateTime;
    }
    const std::vector<std::string> entries = splitString(parts[2], "#");
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::vector<int> numbers = splitToInts(entries[i], ",");
        if (numbers.size() < kFreeEntryNumbers) {
            gx::GxLog("QuestManager: free state %zu is short of numbers, skipped", i);
            continue;
        }
        // The position names the kind: entry 0 is kind 1. A skipped entry still counts, so those
        // after it keep their kinds.
        const auto type = static_cast<QuestType>(i + 1);
        QuestInfo& info = infos[type];
        info.type = type;
        info.freeUsed = numbers[0];
        info.nextFreeTime = numbers[1];
        // Replaces the wait days read from the configuration, which therefore last only for a kind
        // whose entry is absent or too short.
        info.freeWaitDays = numbers[2];
    }
    return updateTime;
}

void QuestManager::parseQuestConfig(const std::string& config, QuestInfos& infos) {
    const std::vector<std::string> sections = splitString(config, "%");
    if (sections.size() < kSectionsPerKind * std::size(kKinds)) {
        gx::GxLog("QuestManager: the explore configuration has %zu of its 9 sections", sections.size());
    }
    // A section past the end reads as empty, so a short configuration leaves the later kinds with
    // no prizes and zero numbers.
    const auto section = [&sections](size_t index) {
        return index < sections.size() ? sections[index] : std::string();
    };
    size_t first = 0;
    for (const QuestType type : kKinds) {
        // Assigned in place: whoever holds the record keeps reading the current one.
        QuestInfo& info = infos[type];
        // Empties the pool too; otherwise a second fetch would append its prizes to those of the
        // first. The type must be set again afterwards, as the default is the gems kind.
        info = QuestInfo{};
        info.type = type;
        const std::string pool = section(first);
        if (!pool.empty()) {
            for (const std::string& entry : splitString(pool, "#")) {
                const std::vector<int> numbers = splitToInts(entry, ",");
                if (numbers.size() < kPoolEntryNumbers) {
                    gx::GxLog("QuestManager: a prize of kind %d is short of numbers, skipped", type);
                    continue;
                }
                // The entry "7,1203,5,1" becomes item 1203, count 5, highlighted.
                info.pool.push_back(QuestPoolItem{numbers[1], numbers[2], numbers[3] != 0});
            }
        }
        // "3,280" gives extra 3 and price 280; a lone "280" would land in extra and leave the
        // price 0.
        const std::vector<int> price = splitToInts(section(first + 1), ",");
        info.extra = numberAt(price, 0);
        info.price = numberAt(price, 1);
        const std::vector<int> free = splitToInts(section(first + 2), ",");
        info.freeMax = numberAt(free, 0);
        info.freeWaitDays = numberAt(free, 1);
        first += kSectionsPerKind;
    }
}

// Works on a copy, so the record keeps the server's order. Prizes A, B, C, D with B and D
// highlighted come out as B, D, A, C.
std::vector<QuestPoolItem> QuestManager::featuredFirst(const QuestInfo* info) {
    std::vector<QuestPoolItem> pool = info ? info->pool : std::vector<QuestPoolItem>();
    std::stable_partition(pool.begin(), pool.end(),
                          [](const QuestPoolItem& item) { return item.highlighted; });
    return pool;
}

// Uses find because operator[] would add an empty record for an unknown kind, and callers rely on
// null to tell that there is none.
const QuestInfo* QuestManager::getQuestInfo(QuestType type) const {
    const auto found = m_questInfos.find(type);
    return found == m_questInfos.end() ? nullptr : &found->second;
}

QuestInfo* QuestManager::findInfo(QuestType type) {
    const auto found = m_questInfos.find(type);
    return found == m_questInfos.end() ? nullptr : &found->second;
}

int64_t QuestManager::now() const {
    return DB_User::getInstance()->getServerTime();
}

bool QuestManager::hasFreeCount(QuestType type) const {
    const QuestInfo* info = getQuestInfo(type);
    return info && info->freeMax != info->freeUsed;
}

// Without a record the answer is false, so quest then asks for a paid draw.
bool QuestManager::canQuestFree(QuestType type) const {
    const QuestInfo* info = getQuestInfo(type);
    return info && info->freeMax - info->freeUsed > 0 && info->nextFreeTime < now();
}

void QuestManager::quest(QuestType type, DrawCallback callback, std::function<void()> failed) {
    sendDraw(kDrawAction, type, canQuestFree(type), true, 1, std::move(callback), std::move(failed));
}

// With a next free time of 10000, the free draw is asked for from 10600 on.
void QuestManager::quest10(QuestType type, DrawCallback callback, std::function<void()> failed) {
    const QuestInfo* info = getQuestInfo(type);
    const bool free = info && info->freeUsed < info->freeMax && now() - info->nextFreeTime >= kFreeCoolDown;
    sendDraw(kDrawTenAction, type, free, false, 10, std::move(callback), std::move(failed));
}

void QuestManager::sendDraw(const char* action, QuestType type, bool free, bool remembersFree, size_t most,
                            DrawCallback callback, std::function<void()> failed) {
    // The server is told free as it is, but only a draw that remembers it changes the record: a
    // free ten-draw sends "1" and still passes false here.
    const bool appliesFree = free && remembersFree;
    NewWeb::getInstance()->request(
        action,
        [this, type, appliesFree, most, callback = std::move(callback),
         failed = std::move(failed)](const WebResponseInfo& info) mutable {
            onDrawn(info, type, appliesFree, most, callback, failed);
        },
        {{"id", intToString(type)}, {"free", free ? "1" : "0"}}, true, "");
}

void QuestManager::onDrawn(const WebResponseInfo& info, QuestType type, bool free, size_t most,
                           const DrawCallback& callback, std::function<void()>& failed) {
    // A refusal applies nothing and does not run failed; the message is the code itself, so "2"
    // arrives as kQuestNoFreeLeft.
    if (info.status == kWebRequestFailed) {
        if (callback) {
            callback(static_cast<QuestError>(stringToInt(info.message)), getQuestInfo(type), {});
        }
        return;
    }
    if (info.status != kWebSuccess) {
        // Told once: the popup's retry comes back here.
        if (std::function<void()> once = std::exchange(failed, nullptr)) {
            once();
        }
        NewWeb::getInstance()->showError(info, nullptr);
        return;
    }
    // Record 0 is the balance, the rest are items: "500#1200#0|9#31#2#0" sets the gems to 500 and
    // grants two of item 31.
    const std::vector<std::string> records = splitString(info.message, "|");
    applyCurrencyChange(type, records[0]);
    std::vector<_ItemInfo> items = grantDrawnItems(records, most);
    if (QuestInfo* record = free ? findInfo(type) : nullptr) {
        // Counted from the arrival of the reply, which carries no time of its own: at server time
        // 5000 the next free draw is set to 5600.
        record->nextFreeTime = static_cast<int>(now() + kFreeCoolDown);
        ++record->freeUsed;
        // Posted after both fields are written, because observers read the record again when they
        // hear of it.
        gx::GxNotificationCenter::sharedNotificationCenter()->postNotification(kFreeInfoChanged,
                                                                               gx::GxInteger::create(type));
    }
    if (callback) {
        callback(kQuestSuccess, getQuestInfo(type), std::move(items));
    }
}

// The record holds new balances, not costs, so the old one must be read before it is overwritten.
// With 780 gems, "500#1200#0" sets 500 and reports 280 spent; the copper number is then ignored.
void QuestManager::applyCurrencyChange(QuestType type, const std::string& record) {
    const std::vector<int> numbers = splitToInts(record, "#");
    const int kind = numberAt(numbers, 2);
    DB_User* user = DB_User::getInstance();
    int before = 0;
    int after = 0;
    if (kind == kCopperPaid) {
        before = user->getMoney();
        after = numberAt(numbers, 1);
        user->setMoney(after);
    } else if (kind == kGemsPaid) {
        before = user->getGem();
        after = numberAt(numbers, 0);
        user->setGem(after);
    } else {
        gx::GxLog("QuestManager: a draw paid in currency %d, which no balance holds; none changed", kind);
        return;
    }
    // Subtracted as double, since the difference of two ints can overflow an int.
    analyticsPurchase(nameOf(questAnalyticsNames, type), nameOf(currencyAnalyticsNames, kind),
                      saturatingInt(static_cast<double>(before) - after), after);
}

std::vector<_ItemInfo> QuestManager::grantDrawnItems(const std::vector<std::string>& records, size_t most) {
    std::vector<_ItemInfo> items;
    BagManager* bag = BagManager::getInstance();
    // Starts at 1 to pass over the balance record. A skipped record still uses up one of the
    // places that most allows.
    for (size_t i = 1; i < records.size() && i <= most; ++i) {
        const std::vector<int> numbers = splitToInts(records[i], "#");
        if (numbers.size() < kItemNumbers) {
            gx::GxLog("QuestManager: drawn item %zu is short of numbers, skipped", i);
            continue;
        }
        _ItemInfo item;
        item.itemId = numbers[1];
        item.count = numbers[2];
        item.value = numbers[3];
        const CItem* row = ItemTable::getInstance()->find(item.itemId);
        if (row) {
            item.name = row->getName();
        } else {
            gx::GxLog("QuestManager: drawn item %d is not in the item table", item.itemId);
        }
        // Must come before findItem: firstTime is taken from the bag's entry as it stands after
        // the grant. An item without a table row is granted as well.
        bag->grantReward(item.itemId, item, kGrantSource);
        DB_User::getInstance()->notifyGeneralsRefresh();
        const _ItemInfo* entry = bag->findItem(item.itemId);
        item.firstTime = entry && entry->firstTime;
        const int itemType = row ? row->getType() : 0;
        // A general card is shown on each draw, a troop card only when the bag marks it as first.
        item.showCard =
            itemType == kItemTypeGeneralCard || (itemType == kItemTypeTroopCard && item.firstTime);
        items.push_back(item);
    }
    return items;
}
