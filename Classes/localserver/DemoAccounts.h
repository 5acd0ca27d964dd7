#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/LegionFormation.h"

class AccountLevelTable;
class FakeGameServer;
class GeneralTable;
class ItemTable;
class TroopTable;

// The local server's demo players: one state per account ("userid"), which every peer reads and writes, so
// that a purchase made through one peer is what the next answer of another one and the next login tell.
// An account's state starts from its demo replies the first time it is met: the login data ("User/GetInfo")
// and the texts other actions keep (the explore data with its free-draw times, the sign-in counters),
// their times fixed from that moment on.
//
// Kept in a file when one is given (the game's writable folder): read at keepIn, written whole and
// atomically after every change, so a player who closes the game finds what he did at the next start (the
// day's counts start again on a new day). The file is outside input: one that cannot be read, one larger
// than kMostFileBytes (refused before it is read whole) and one holding a number the peers count with
// outside the game's range (level, experience, copper, gems, stamina and its maximum and last recovery
// time, the day's counts, the sign-in counters) is set aside (renamed, with a log line naming the field)
// and the players start afresh. Those numbers are held to the same ranges when written, so the server
// always reads back what it wrote.
//
// Any thread; every state is read and changed under one lock.
class DemoAccounts {
public:
    // The demo reply of the action for the account, whole ("1#" and the text); empty when there is none.
    using Source = std::function<std::string(const std::string& action, const std::string& account)>;

    static constexpr const char* kLoginAction = "User/GetInfo";
    static constexpr const char* kExploreAction = "User/GetExplore";
    // The login data's fields that more than one peer reads and writes.
    static constexpr size_t kNameField = 1;
    static constexpr size_t kLevelField = 2;
    static constexpr size_t kExpField = 3;
    static constexpr size_t kCopperField = 4;
    static constexpr size_t kGemsField = 5;
    static constexpr size_t kPowerField = 7;
    static constexpr size_t kMaxPowerField = 8;
    static constexpr size_t kPowerRecoveredField = 13;
    static constexpr size_t kItemsField = 9;
    static constexpr size_t kServerTimeField = 14;
    static constexpr size_t kDetailsField = 17;
    static constexpr size_t kPowerBoughtField = 18;
    static constexpr size_t kMeritField = 21;
    static constexpr size_t kVipField = 28;
    static constexpr int kCopperId = 10;
    static constexpr int kGemsId = 80;
    static constexpr int kExpId = 20;
    static constexpr int kPowerId = 30;
    // The largest file read. The three demo players' state after a session of every action is about 3 KB;
    // theirs with every item, general, stage and task of the sample tables, each number at its largest,
    // about 22 KB. The bound leaves room for tables forty times as large.
    static constexpr size_t kMostFileBytes = 1 << 20;

    struct Account {
        // The account's "userid".
        std::string id;
        // The login data cut at "%".
        std::vector<std::string> login;
        // The other texts kept, by the action that answers them (its text after the status), and the
        // peers' own records by a name of theirs.
        std::map<std::string, std::string> texts;

        bool operator==(const Account& other) const { return login == other.login && texts == other.texts; }

        // The login field; empty (or 0) past the end.
        std::string field(size_t index) const;
        int64_t number(size_t index) const;
        void setField(size_t index, const std::string& text);
        // A number the peers count with is held to the game's range (a level to its lowest only: its top is
        // the level table's).
        void setNumber(size_t index, int64_t value);

        int copper() const;
        int gems() const;
        // Copper and gems are both a login field and a bag entry (items 10 and 80); both are set.
        void setCopper(int64_t copper);
        void setGems(int64_t gems);
        // The bag's count of the item (copper and gems included); 0 when it holds none.
        int itemCount(int itemId) const;
        // Sets the bag's count, keeping the entry's other numbers; an entry at 0 or below goes.
        void setItemCount(int itemId, int count);
        // A general's detail numbers (id, level, grade, five slots, three equipment bonuses, rarity); empty
        // when the login data has none for him.
        std::vector<int> generalDetail(int generalId) const;
        void setGeneralDetail(const std::vector<int>& numbers);
        // The general heading the selected legion (its first position with one), whose head stands for the
        // player as the top bar's avatar shows him; 0 when it has none.
        int leadGeneral() const;
    };

    // dataFolder: where "t_iteminfo.xml", "t_general.xml", "t_troops.xml", "t_accountLevel.xml" and
    // "globalConfig.xml" lie, with its trailing "/", read at the first need; without one every credited item
    // is a plain bag item and experience raises no level.
    explicit DemoAccounts(Source source, std::string dataFolder = {});
    ~DemoAccounts();
    DemoAccounts(const DemoAccounts&) = delete;
    DemoAccounts& operator=(const DemoAccounts&) = delete;

    // Keeps the accounts in the file from now on: it is read now unless afresh, in which case what it held
    // is forgotten at the first change. False when the file was there but could not be read (it was set
    // aside as "<path>.unreadable").
    bool keepIn(const std::string& path, bool afresh = false);

    // Runs change on the account's state under the lock and answers what it answers; the file is written
    // when the state changed.
    template <typename Change>
    auto update(const std::string& account, Change&& change) {
        std::lock_guard<std::mutex> lock(m_mutex);
        Account& state = stateOf(account);
        startToday(state);
        recoverPower(state);
        const Account before = state;
        auto result = change(state);
        if (!(state == before)) {
            save();
        }
        return result;
    }

    // The account's login reply ("1#" and its login data) with the server's time as it is now, and the kept
    // text of another action ("1#" and the text; empty when its demo has none).
    std::string loginReply(const std::string& account);
    std::string keptReply(const std::string& account, const std::string& action);

    // Gives the account count of the item as a reward does: copper, gems and stamina to their numbers,
    // experience by addExp, a general card also makes its general owned (at level 1 and the table's grade and
    // rarity), any other item to the bag. Under the lock of an update.
    void credit(Account& account, int itemId, int count);
    // Adds experience as the client's account record does (gainExp of AccountLevelRules, the level cap
    // "maxPlayerLevel"): a level gained sets the maximum stamina and adds the stamina a level-up gives
    // (levelUpStamina). Every level the server raises is raised here. Under the lock of an update.
    void addExp(Account& account, int64_t amount);
    // The sums of the account's selected legion, as the client's legion editor reckons them (LegionPower):
    // each general with a detail entry at his level, grade, rarity and equipment bonuses, with the troops of
    // his list. Under the lock of an update.
    LegionPower legionPower(const Account& account);
    // Credits every "type#id#count#value" record of a reply (type 0 or 5) joined by "|".
    void creditRecords(Account& account, const std::string& records);

    // The kept text of the action: made from its demo reply the first time it is asked for. Under the
    // lock of an update.
    std::string& keptText(Account& account, const std::string& action);
    // The text of the account's demo reply of the action as the server answers it, which nothing keeps
    // (the current event of "user/GetActivity"); empty when there is none.
    std::string demoText(const Account& account, const std::string& action) const;

    // The counts the server keeps for the daily tasks of the type (the login's task list) and for the open
    // events' tasks of the type (the login's event progress) grow by count. A task that becomes ready (its
    // count reaches its target) is told at the account's next push poll: "1#id,count" for a daily task,
    // "3#id,count" for an event task. Under the lock of an update.
    void countDailyTasks(Account& account, int type, int count);
    void countEventTasks(Account& account, int type, int count);
    // The daily task types the server counts: stages cleared (each battle won and each one swept), event
    // battles taken part in (a battle of the weekly event, counted as it starts, when it takes the day's
    // attempt) and gold mints; the event task types: stages cleared and generals gained.
    static constexpr int kDailyStagesCleared = 3;
    static constexpr int kDailyEventBattles = 8;
    static constexpr int kDailyMints = 10;
    static constexpr int kEventStagesCleared = 1;
    static constexpr int kEventGeneralsGained = 2;
    // The daily tasks handed in today, a ","-list of ids: they come back on a new day.
    static constexpr const char* kDailyTasksHandedInRecord = "QuestPeer/daily tasks handed in";

    // Answers "User/GetInfo", "User/GetExplore" and the push poll ("user/push": the records of the tasks
    // that became ready since the last poll, joined by "|", once each) from the accounts.
    static void install(FakeGameServer& server, const std::shared_ptr<DemoAccounts>& accounts);

private:
    Account& stateOf(const std::string& account);
    // On the first change of a new day of the server's calendar (the client's, whatever the machine's time
    // zone), the day's counts start again: stamina bought, mints, pursuit attempts used and bought, the
    // sign-in claimed today and the daily tasks.
    void startToday(Account& account);
    // Stamina comes back over time as the client reckons it: below the maximum, each whole period since the
    // last recovery gives its value (at most up to the maximum), and the recovery is dated now.
    void recoverPower(Account& account);
    void loadTables();
    void save();
    bool read(const std::string& text);
    // Why the accounts read are refused: their first number outside the game's range, as "holds account
    // 10001's level 0, outside 1 to 80"; empty when every one lies within.
    std::string outOfRange() const;
    // Renames the file to "<path>.unreadable", telling why in the log line.
    void setAside(const std::string& why) const;
    std::string written() const;

    const Source m_source;
    const std::string m_dataFolder;
    std::mutex m_mutex;
    std::map<std::string, Account> m_accounts;
    std::string m_path;
    bool m_tablesLoaded = false;
    std::unique_ptr<ItemTable> m_items;
    std::unique_ptr<GeneralTable> m_generals;
    std::unique_ptr<TroopTable> m_troops;
    std::unique_ptr<AccountLevelTable> m_levels;
    // Type and target of each daily task and event task; each event's tasks.
    std::map<int, std::pair<int, int>> m_dailyTasks;
    std::map<int, std::pair<int, int>> m_eventTasks;
    std::map<int, std::vector<int>> m_eventLists;
    // "secondsPerRegularPowerRecovery" and "regularPowerRecoveryValue" of the global configuration.
    int m_powerPeriod = 0;
    int m_powerPerPeriod = 0;
    // "maxPlayerLevel", "baseMaxPower" and "baseLvUpPower".
    int m_maxLevel = 0;
    int m_baseMaxPower = 0;
    int m_baseLvUpPower = 0;
    // The level table's last level; 0 without a table.
    int m_topLevel = 0;
};
