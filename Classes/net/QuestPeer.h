#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/net/FakeGameServer.h"
#include "Classes/net/PeerLogin.h"
#include "Classes/quests/EveryDay.h"

// The quest and reward actions of the local game server, decided by rules of ours: the gold mint
// ("user/GoldToCash", "count" mints, 1 to 10). Each account (by the request's "userid") starts from the
// login reply the source gives (its level, copper, gems, VIP level and mints made today) and keeps them for
// the run. A mint is allowed while today's mints stay within the VIP level's "BuyCash" of "t_vipinfo.xml"
// (none for a level without row) and the gems pay the whole request; each costs and yields as the game
// counts it (MintRules), every third mint of the day doubled. Success answers "copper#gems#mints today#"
// and a "copper,gems,multiplier" record per mint joined by "%"; refusals answer "2" (no mints left) or "1"
// (too few gems), and "0" for a count that is no number from 1 to 10.
//
// The task hand-ins, of main tasks ("user/questcompleted") and of daily tasks ("user/dayquestcompleted"),
// with "id" the quest id: a task of the sample tables is accepted once per account for the run, a main task
// answering "1#" and the next task of its chain ("1#0" at the chain's end), a daily task "1#0". Any other
// hand-in is refused, "0#0"; the client checks the progress, the peer does not. The event tasks' hand-ins
// ("user/eventcompleted") likewise: a task of "t_event_quest.xml" is accepted once per account ("1#"),
// a second time refused "1" (handed in), any other task "2".
//
// The explore draws, one ("User/explore") or ten ("User/explore10") of the kind "id", from the explore data
// the explore source gives the account ("User/GetExplore"'s reply, read at the account's first draw): a
// draw gives the kind's featured prizes in turn and costs its price (ten the price for ten), in gems for
// kinds 1 and 3 and in copper for kind 2. A single draw with "free" "1" costs nothing while the kind's
// free draws remain ("2" refused when none, "3" while its next free time has not come) and makes the next
// one wait 600 s; ten draws are always paid. Success answers "gems#copper#currency|0#id#count#0|…" (the
// currency 0 gems, 1 copper); refusals answer "1" (the balance is short) and "4" (a kind without prizes).
//
// The monthly sign-in: the counters ("User/GetEveryDayCount", "signed days,claims today") and the claim
// ("User/GetEveryDay") of each account start from the month and counters its sources give (the demo
// replies of "User/GetEveryDayView" and "User/GetEveryDayCount"). A claim takes the next sign-in's reward
// ("signed days|0#id#count#0"), doubled when the day's VIP level is reached (the day then fully claimed),
// or, after a plain claim, the day's double part once the account's VIP level reaches it; a claim the day
// does not allow is refused ("0" with the reason).
//
// The pursuit event's extra attempts ("user/BuyWeekBattle", no parameters): an account starts from the
// attempts used and bought today of its login reply. One is sold while today's purchases stay below the VIP
// level's "weekbattle" of "t_vipinfo.xml" and the gems pay its price (weekBattlePrice of the purchase's
// number); it gives back one used attempt (never below none) and answers "attempts used#gems#attempts
// bought". Refusals answer "2" (no purchase left) and "1" (too few gems). The peer does not see the
// battles, so the used count is the login's less the purchases.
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
    // explore gives an account's explore data as the server answers it; without one every draw is refused.
    QuestPeer(std::string dataFolder, LoginSource login, LoginSource explore = {});

    // Where each account's sign-in month and counters start from (the whole replies, "1#" and the text);
    // without them the month is empty and every claim refused. Before install.
    void setSignInSources(LoginSource month, LoginSource counters);

    // Routes the peer's actions of the server to the peer, which the routes keep.
    static void install(FakeGameServer& server, const std::shared_ptr<QuestPeer>& peer);

    FakeGameReply answer(const FakeGameRequest& request);

private:
    struct DrawKind {
        int price = 0;
        int freeUsed = 0;
        int freeMax = 0;
        int64_t nextFreeTime = 0;
        // Prize id and count, given in turn from next.
        std::vector<std::pair<int, int>> prizes;
        size_t next = 0;
    };
    struct SignIn {
        bool read = false;
        int signedDays = 0;
        int receivedToday = 0;
        std::vector<EveryDayItem> month;
    };
    struct Account {
        int level = 0;
        int copper = 0;
        int gems = 0;
        int vipLevel = 0;
        int mints = 0;
        int weekBattles = 0;
        int weekBattlesBought = 0;
        bool drawsRead = false;
        std::map<int, DrawKind> draws;
        SignIn signIn;
    };

    void loadTables();
    Account readAccount(const std::string& userId) const;
    Account& accountOf(const FakeGameRequest& request);
    FakeGameReply mint(Account& account, const FakeGameRequest& request) const;
    FakeGameReply buyWeekBattle(Account& account) const;
    FakeGameReply handIn(const FakeGameRequest& request);
    FakeGameReply handInEventTask(const FakeGameRequest& request);
    void readDraws(Account& account, const std::string& userId) const;
    FakeGameReply draw(Account& account, const FakeGameRequest& request) const;
    SignIn& signInOf(Account& account, const std::string& userId) const;
    FakeGameReply claimSignIn(Account& account, const std::string& userId) const;

    std::mutex m_mutex;
    const std::string m_dataFolder;
    const LoginSource m_login;
    const LoginSource m_explore;
    LoginSource m_signInMonth;
    LoginSource m_signInCounters;
    bool m_loaded = false;
    // Mints and pursuit attempts bought a day by VIP level.
    std::map<int, int> m_mintLimits;
    std::map<int, int> m_weekBattleLimits;
    std::map<std::string, Account> m_accounts;
    // Main tasks by id, with the next of the chain; the daily tasks' ids.
    std::map<int, int> m_nextOfMain;
    std::set<int> m_daily;
    // The tasks handed in, by account.
    std::set<std::pair<std::string, int>> m_handedIn;
    // The event tasks' ids, and those handed in by account.
    std::set<int> m_eventTasks;
    std::set<std::pair<std::string, int>> m_eventsHandedIn;
};
