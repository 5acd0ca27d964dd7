#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/localserver/FakeGameServer.h"

class DemoAccounts;

// The pursuit event's standing on the local game server: the player's rank ("user/getuserranknum") and the
// ranking ("user/getrank"), both from the merit the account holds (the login's), so that they tell the
// rank the result of his last week battle showed, which the battle peer reckons by rankOf too.
//
// The ranking is the players of the account's "user/getrank" demo reply ("row id,name,merit,head,rank,
// level" joined by "#": the event's leaders) and, once he has merit, the player himself, with his name,
// level and the lead general of his selected legion for a head. It runs by merit, most first (a player
// reaching a leader's merit stands below him), and its ranks grow down the list: each at least the one
// above it plus one, a leader's at least his demo rank, the player's at least his place among the event's
// unlisted players, kLastPlace less one for every kMeritPerPlace merit (1 at best). Row ids number the
// rows from 1.
//
// The rank reply answers "1#rank"; without merit "0#0", no rank, which the client takes as none. The ranking
// answers "1#" and its rows.
//
// Any thread: each request is answered under the accounts' lock.
class EventRankPeer {
public:
    static constexpr const char* kRankAction = "user/getuserranknum";
    static constexpr const char* kRankingAction = "user/getrank";
    static constexpr int kLastPlace = 100;
    static constexpr int kMeritPerPlace = 10;

    struct Row {
        std::string name;
        int merit = 0;
        int head = 0;
        int rank = 0;
        int level = 0;
    };

    // The ranking of the listed players (the demo reply's text after its status) and the player's row,
    // whose rank is reckoned here; the player is left out without merit.
    static std::vector<Row> ranking(const std::string& listed, const Row& player);
    // The player's rank with the merit among the listed players; 0 without merit.
    static int rankOf(int merit, const std::string& listed);
    // "row id,name,merit,head,rank,level" rows joined by "#".
    static std::string text(const std::vector<Row>& rows);

    explicit EventRankPeer(std::shared_ptr<DemoAccounts> accounts);

    // Routes the peer's actions of the server to the peer, which the routes keep.
    static void install(FakeGameServer& server, const std::shared_ptr<EventRankPeer>& peer);

    FakeGameReply answer(const FakeGameRequest& request);

private:
    const std::shared_ptr<DemoAccounts> m_accounts;
};
