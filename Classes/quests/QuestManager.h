#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/base/ConfigSingleton.h"
#include "Classes/data/_ItemInfo.h"
#include "Classes/quests/QuestInfo.h"

struct WebResponseInfo;

// The explore draws' keeper: the configuration and free-draw state of the three draw kinds, fetched from
// the server ("User/GetExplore") at login and after a failed fetch, and the only sender of draws ("User/
// explore", "User/explore10"). A draw's reply is applied here (the balance it names, the items to the bag)
// before the caller hears of it.
//
// The records stay where they are for the whole run: a fetch rewrites them in place, so the pointers
// handed out stay valid. Missing parts of the server's texts read 0 or are skipped (logged): a short
// explore reply still completes the caller's wait.
//
// Main thread only.
class QuestManager : public ConfigSingleton<QuestManager> {
public:
    // The error, the kind's record after the reply was applied, the drawn items in reply order (none on a
    // refusal).
    using DrawCallback = std::function<void(QuestError, const QuestInfo*, std::vector<_ItemInfo>)>;
    using QuestInfos = std::map<QuestType, QuestInfo>;

    static constexpr const char* kFetchAction = "User/GetExplore";
    static constexpr const char* kDrawAction = "User/explore";
    static constexpr const char* kDrawTenAction = "User/explore10";
    // Posted with a GxInteger of the kind after a free single draw was applied.
    static constexpr const char* kFreeInfoChanged = "QuestFreeInfoUpData";
    // The bag's source of the drawn items.
    static constexpr const char* kGrantSource = "探索";
    // After a free single draw, the next one waits this long; a ten-draw asks for the free one only this
    // long after the next free time.
    static constexpr int kFreeCoolDown = 600;
    // Failed fetches re-sent silently in a run; later ones show the error popup.
    static constexpr int kSilentRetries = 10;

    // done runs at once when the data is in; otherwise after the fetch's successful reply (never for a
    // failed one: status 4 shows the error popup, whose retry comes back here; the others are re-sent
    // silently, the first ten of the run). givenUp, when given, runs instead when the popup is given up.
    void requestQuestData(std::function<void()> done, std::function<void()> givenUp = nullptr);
    // Null for a kind without record.
    const QuestInfo* getQuestInfo(QuestType type) const;
    // Free draws remain in the period.
    bool hasFreeCount(QuestType type) const;
    // Free draws remain and the next free time has passed.
    bool canQuestFree(QuestType type) const;
    // One draw, free when canQuestFree; the callback is called at most once per reply. A reply that fails
    // in transport shows the retry popup (whose success reaches the callback) and runs failed first, when
    // given.
    void quest(QuestType type, DrawCallback callback, std::function<void()> failed = {});
    // Ten draws, asking for the free one when one remains and kFreeCoolDown has passed since the next free
    // time. Ten draws change no local free state.
    void quest10(QuestType type, DrawCallback callback, std::function<void()> failed = {});
    // The record's prizes, the highlighted ones first, each group in pool order; none without a record.
    static std::vector<QuestPoolItem> featuredFirst(const QuestInfo* info);
    // When the featured pools are renewed next.
    int getUpdateTime() const { return m_updateTime; }
    bool isLoaded() const { return m_loaded; }

    // The explore data ("configuration$update time$free state"), written into the records in place.
    void parseQuestData(const std::string& payload);
    // The same reading into infos, answering the update time. Any thread (the local server reads it too).
    static int parseExploreData(const std::string& payload, QuestInfos& infos);
    // A draw reply's record 0 ("gems#copper#kind paid"): kind 0 sets the gems, kind 1 the copper; any other
    // kind changes nothing. Reports the purchase.
    static void applyCurrencyChange(QuestType type, const std::string& record);
    // A draw reply's item records 1 to most (those it has), each granted to the bag; a record under four
    // numbers is skipped.
    static std::vector<_ItemInfo> grantDrawnItems(const std::vector<std::string>& records, size_t most);

private:
    void onFetched(const WebResponseInfo& info, const std::function<void()>& done,
                   const std::function<void()>& givenUp);
    void sendDraw(const char* action, QuestType type, bool free, bool remembersFree, size_t most,
                  DrawCallback callback, std::function<void()> failed);
    void onDrawn(const WebResponseInfo& info, QuestType type, bool free, size_t most,
                 const DrawCallback& callback, std::function<void()>& failed);
    static void parseQuestConfig(const std::string& config, QuestInfos& infos);
    QuestInfo* findInfo(QuestType type);
    int64_t now() const;

    QuestInfos m_questInfos;
    int m_retryCount = 0;
    bool m_loaded = false;
    int m_updateTime = 0;
};

// The analytics names of the draw kinds and of the currencies (1 copper, 0 gems).
extern const std::map<int, std::string> questAnalyticsNames;
extern const std::map<int, std::string> currencyAnalyticsNames;
