/*
 * Checks where the player stands in the event ranking, first on the static functions with a fixed
 * list of leaders, then through the requests that read his merit from the demo accounts. `rankOf`
 * and `ranking` work out the same rank separately, so the tests compare them for every merit: a
 * difference would show the player one rank on one screen and another in the list.
 */
#include "Classes/localserver/EventRankPeer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/localserver/DemoAccounts.h"

namespace {

// The event's leaders as the demo reply lists them, and a row too short to be one.
constexpr const char* kLeaders =
    "1,孙权,1200,110001,1,32#2,曹操,980,110002,2,30#3,刘备,870,110003,3,29#4,江东小霸王,640,110005,4,26#9,短";

// "name rank" of each row, in order.
std::string standings(const std::vector<EventRankPeer::Row>& rows) {
    std::string text;
    for (const EventRankPeer::Row& row : rows) {
        text += (text.empty() ? "" : ", ") + row.name + " " + std::to_string(row.rank);
    }
    return text;
}

TEST(EventRankPeerTest, ThePlayerStandsByHisMeritAmongTheLeadersAndEveryRankFollowsTheOneAbove) {
    struct Case {
        int merit;
        const char* standings;
    };
    // The player's own ranks fit 100 less a tenth of his merit, rounded down: 450 gives 55, 9
    // gives 100, 700 gives 30. A row whose rank would not follow the one above takes the next
    // number, so the leader below 30 becomes 31. At equal merit, 1200, the leader stays ahead.
    // Without merit the player is not listed.
    const Case cases[] = {
        {0, "孙权 1, 曹操 2, 刘备 3, 江东小霸王 4"},
        {450, "孙权 1, 曹操 2, 刘备 3, 江东小霸王 4, 我 55"},
        {9, "孙权 1, 曹操 2, 刘备 3, 江东小霸王 4, 我 100"},
        // Past a leader: the leaders he passed stand below him.
        {700, "孙权 1, 曹操 2, 刘备 3, 我 30, 江东小霸王 31"},
        // The merit alone would make him first; 孙权 has more.
        {1000, "孙权 1, 我 2, 曹操 3, 刘备 4, 江东小霸王 5"},
        {1200, "孙权 1, 我 2, 曹操 3, 刘备 4, 江东小霸王 5"},
        {5000, "我 1, 孙权 2, 曹操 3, 刘备 4, 江东小霸王 5"},
    };
    for (const Case& c : cases) {
        EventRankPeer::Row player;
        player.name = "我";
        player.merit = c.merit;
        const std::vector<EventRankPeer::Row> rows = EventRankPeer::ranking(kLeaders, player);
        EXPECT_EQ(standings(rows), c.standings) << c.merit;
        int own = 0;
        for (const EventRankPeer::Row& row : rows) {
            // Stays 0 when the player has no row, which is also what `rankOf` has to give for
            // merit 0.
            own = row.name == "我" ? row.rank : own;
        }
        EXPECT_EQ(EventRankPeer::rankOf(c.merit, kLeaders), own) << c.merit;
    }
    EXPECT_EQ(EventRankPeer::rankOf(450, ""), 55) << "no leaders";
    EventRankPeer::Row player;
    player.name = "我";
    player.merit = 450;
    // The leaders come in the wrong order here: 甲 with 900 must be moved above 乙 with 500 before
    // the ranks are given.
    EXPECT_EQ(standings(EventRankPeer::ranking("2,乙,500,1,1,1#1,甲,900,1,1,1", player)), "甲 1, 乙 2, 我 55")
        << "the leaders by merit, each rank after the one above";
}

// What the two replies tell of demo accounts: the veteran with merit 450, legion 1 selected (its first
// position empty, 110005 next), and a new player without merit.
TEST(EventRankPeerTest, TheRankAndTheRankingComeFromTheAccountsMerit) {
    const auto login = [](const std::string& name, int merit) {
        std::vector<std::string> fields(37, "0");
        fields[1] = name;
        fields[2] = "20";
        fields[10] = "1";
        // "#" parts the legions and "$" the positions in one. Field 10 selects legion 1, counted
        // from 0, whose first position holds 0, so the general shown must be 110005 and not 110001
        // of legion 0.
        fields[11] = "110001,120001,0,0$110002,0,0,0#0,0,0,0$110005,120001,0,0";
        fields[DemoAccounts::kMeritField] = std::to_string(merit);
        std::string reply = "1#";
        for (size_t i = 0; i < fields.size(); ++i) {
            reply += (i ? "%" : "") + fields[i];
        }
        return reply;
    };
    // The source refers to `login` by reference, so `login` is declared before the peer and
    // outlives it.
    EventRankPeer peer(
        std::make_shared<DemoAccounts>([&login](const std::string& action, const std::string& account) {
            if (action == EventRankPeer::kRankingAction) {
                return "1#" + std::string(kLeaders);
            }
            return action == DemoAccounts::kLoginAction
                       ? login(account == "10002" ? "老将" : "主公", account == "10002" ? 450 : 0)
                       : std::string();
        }));
    const auto ask = [&peer](const char* action, const std::string& account) {
        FakeGameRequest request;
        request.action = action;
        request.params = {{"userid", account}};
        return peer.answer(request).body;
    };
    // The leaders as they should be told: the same rows without the last, which has only two
    // fields.
    const std::string leaders =
        "1,孙权,1200,110001,1,32#2,曹操,980,110002,2,30#3,刘备,870,110003,3,29#4,江东小霸王,640,110005,4,26";
    EXPECT_EQ(ask(EventRankPeer::kRankAction, "10002"), "1#55");
    // The player's row holds his place in the list, name, merit, general, rank and level: fifth in
    // the list, yet rank 55.
    EXPECT_EQ(ask(EventRankPeer::kRankingAction, "10002"), "1#" + leaders + "#5,老将,450,110005,55,20");
    EXPECT_EQ(ask(EventRankPeer::kRankAction, "10001"), "0#0") << "no merit, no rank";
    EXPECT_EQ(ask(EventRankPeer::kRankingAction, "10001"), "1#" + leaders);
}

}  // namespace
