#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/localserver/DemoAccounts.h"
#include "Classes/localserver/FakeGameServer.h"
#include "Classes/localserver/PeerLogin.h"
#include "Classes/quests/EveryDay.h"

class ItemTable;

// The quest and reward actions of the local game server, decided by rules of ours: the gold mint
// ("user/GoldToCash", "count" mints, 1 to 10), over each account's state (by the request's "userid", shared
// with the other peers: its level, copper, gems, VIP level and mints made today). A mint is allowed while
// today's mints stay within the VIP level's "BuyCash" of "t_vipinfo.xml" (none for a level without row) and
// the gems pay the whole request; each costs and yields as the game counts it (MintRules), every third mint
// of the day doubled. Success answers "copper#gems#mints today#" and a "copper,gems,multiplier" record per
// mint joined by "%"; refusals answer "2" (no mints left) or "1" (too few gems), and "0" for a count that is
// no number from 1 to 10.
//
// The task hand-ins, of main tasks ("user/questcompleted") and of daily tasks ("user/dayquestcompleted"),
// with "id" the quest id: a task of the sample tables is accepted once per account (a daily one once a day)
// when its progress reaches its target as the client's task list reckons it from the account: a main task
// by its type (1 and 2 its stage won, 3 to 5 the distinct items owned of item type 11, 19 and 14, 6 the
// level, 7 the friends, 8 the generals owned of the grade after ",", 9 the plays of the hand pattern after
// ","; any other type never), a daily one by the recharge total (type 1), the server calendar's hour within
// the task's hours (type 2) or the count the server keeps in the login's task list. A main task answers "1#"
// and the next task of its chain ("1#0" at the chain's end), a daily task "1#0"; its loot is credited and
// the login's task list follows (the next main task in place of the one handed in, a daily task gone). One
// short of its target is refused "0#1", a daily one "0#1,count" with the count the server keeps, which the
// client takes for the task's; any other hand-in "0#0". The event tasks' hand-ins ("user/eventcompleted")
// likewise: a task of "t_event_quest.xml" whose progress (the level for type 8, the merit for 4, the VIP
// level for 3, else the count in the login's event progress) reaches its target is accepted once per
// account ("1#", its loot credited and the task among the login's finished ones), a second time refused "1"
// (handed in), one short of its target or any other task "2".
//
// The explore draws, one ("User/explore") or ten ("User/explore10") of the kind "id", from the explore data
// the account keeps (its "User/GetExplore" demo reply, its times fixed when the account was first asked for
// it, which is what the client was shown): a draw gives the kind's featured prizes in turn, credited to the
// account, and costs its price (ten the price for ten), in gems for
// kinds 1 and 3 and in copper for kind 2. A single draw with "free" "1" costs nothing while the kind's
// free draws remain ("2" refused when none, "3" while its next free time has not come) and makes the next
// one wait 600 s, as the client counts; ten draws are always paid. Success answers
// "gems#copper#currency|0#id#count#0|…" (the currency 0 gems, 1 copper); refusals answer "1" (the balance is
// short) and "4" (a kind without prizes).
//
// The monthly sign-in: the counters ("User/GetEveryDayCount", "signed days,claims today") and the claim
// ("User/GetEveryDay") of each account start from the month and counters of its demo replies
// ("User/GetEveryDayView" and "User/GetEveryDayCount") and are kept with the account. A claim, credited,
// takes the next sign-in's reward
// ("signed days|0#id#count#0"), doubled when the day's VIP level is reached (the day then fully claimed),
// or, after a plain claim, the day's double part once the account's VIP level reaches it; a claim the day
// does not allow is refused ("0" with the reason).
//
// The pursuit event's extra attempts ("user/BuyWeekBattle", no parameters), from the attempts used and
// bought today of the account's login data. One is sold while today's purchases stay below the VIP
// level's "weekbattle" of "t_vipinfo.xml" and the gems pay its price (weekBattlePrice of the purchase's
// number); it gives back one used attempt (never below none) and answers "attempts used#gems#attempts
// bought". Refusals answer "2" (no purchase left) and "1" (too few gems). The battle peer counts the
// battles as they start, so the used count is the battles fought less the purchases.
//
// It reads the tables at the first request, on the server's thread; every request is answered under its
// own lock.
class QuestPeer {
public:
    using LoginSource = PeerLogin::Source;
    static constexpr const char* kMintAction = "user/GoldToCash";
    static constexpr const char* kMainTaskAction = "user/questcompleted";
    static constexpr const char* kDailyTaskAction = "user/dayquestcompleted";
    static constexpr const char* kEventTaskAction = "user/eventcompleted";
    static constexpr const char* kDrawAction = "User/explore";
    static constexpr const char* kDrawTenAction = "User/explore10";
    static constexpr const char* kSignInCountAction = "User/GetEveryDayCount";
    static constexpr const char* kSignInAction = "User/GetEveryDay";
    static constexpr const char* kWeekBattleAction = "user/BuyWeekBattle";

    // dataFolder: where "t_vipinfo.xml", "t_questlist.xml", "t_dayquest.xml" and "t_event_quest.xml" lie,
    // with its trailing "/".
    // Accounts of the peer's own: explore gives an account's explore data as the server answers it; without
    // one every draw is refused.
    QuestPeer(std::string dataFolder, LoginSource login, LoginSource explore = {});
    QuestPeer(std::string dataFolder, std::shared_ptr<DemoAccounts> accounts);
    ~QuestPeer();

    // For accounts of the peer's own: where each account's sign-in month and counters start from (the whole
    // replies, "1#" and the text); without them the month is empty and every claim refused. Before install.
    void setSignInSources(LoginSource month, LoginSource counters);

    // Routes the peer's actions of the server to the peer, which the routes keep.
    static void install(FakeGameServer& server, const std::shared_ptr<QuestPeer>& peer);

    FakeGameReply answer(const FakeGameRequest& request);

private:
    struct Sources {
        LoginSource login;
        LoginSource explore;
        LoginSource month;
        LoginSource counters;
    };
    struct DrawKind {
        int price = 0;
        int freeUsed = 0;
        int freeMax = 0;
        int64_t nextFreeTime = 0;
        // Prize id and count, given in turn.
        std::vector<std::pair<int, int>> prizes;
    };
    struct MainTask {
        int next = 0;
        int type = 0;
        // The condition: a stage, or a number and for some types a second one after ",".
        std::string info;
        std::string loot;
    };
    struct DailyTask {
        int type = 0;
        int target = 1;
        int startHour = 0;
        int endHour = 0;
        std::string loot;
    };
    struct EventTask {
        int type = 0;
        int target = 0;
        std::string loot;
    };
    using Account = DemoAccounts::Account;

    void loadTables();
    FakeGameReply apply(Account& account, const FakeGameRequest& request);
    FakeGameReply mint(Account& account, const FakeGameRequest& request) const;
    FakeGameReply buyWeekBattle(Account& account) const;
    FakeGameReply handIn(Account& account, const FakeGameRequest& request);
    FakeGameReply handInEventTask(Account& account, const FakeGameRequest& request);
    // How far the account has come with the task, and how far it must, as the client's task lists reckon
    // them.
    int mainTaskValue(const Account& account, const MainTask& task) const;
    static int mainTaskTarget(const MainTask& task);
    static int dailyTaskValue(const Account& account, int id, const DailyTask& task);
    static int eventTaskValue(const Account& account, int id, const EventTask& task);
    // The account's owned items (count above 0) of the item type.
    std::vector<int> ownedOfType(const Account& account, int type) const;
    FakeGameReply draw(Account& account, const FakeGameRequest& request);
    FakeGameReply claimSignIn(Account& account);
    void creditLoot(Account& account, const std::string& loot);

    std::mutex m_mutex;
    const std::string m_dataFolder;
    const std::shared_ptr<Sources> m_sources;
    const std::shared_ptr<DemoAccounts> m_accounts;
    bool m_loaded = false;
    // Mints and pursuit attempts bought a day by VIP level.
    std::map<int, int> m_mintLimits;
    std::map<int, int> m_weekBattleLimits;
    std::map<int, MainTask> m_mainTasks;
    std::map<int, DailyTask> m_dailyTasks;
    std::map<int, EventTask> m_eventTasks;
    std::unique_ptr<ItemTable> m_items;
};
