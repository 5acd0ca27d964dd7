#include "Classes/localserver/BattlePeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/localserver/DemoAccounts.h"
#include "tests/support/GxTempDir.h"

namespace {

// The local server's battle rules over the sample pack's tables, asked directly, its clock at the sample
// login's server time (the stamina it tells has nothing to recover yet).
class BattlePeerTest : public ::testing::Test {
protected:
    static constexpr int64_t kLoginTime = 1710037815;

    void SetUp() override { FakeGameServer::setClock(kLoginTime); }
    void TearDown() override { FakeGameServer::setClock(0); }

    static std::string askOf(BattlePeer& peer, const std::string& action,
                             std::map<std::string, std::string> params = {},
                             const std::string& account = "10001") {
        FakeGameRequest request;
        request.action = action;
        params["userid"] = account;
        request.params = params;
        return peer.answer(request).body;
    }
    // The running battle played with the whole hand at the first enemy to its victory; answers the end's
    // reply.
    static std::string playToVictory(BattlePeer& peer, const std::string& account = "10001") {
        std::string reply;
        for (int turns = 0; reply.find("|10#") == std::string::npos && turns < 80; ++turns) {
            reply = askOf(peer, "user/battle_pve1", {{"stage", "0"}, {"poke", "0,1,2,3,4"}, {"enemy", "0"}},
                          account);
        }
        return askOf(peer, "user/endbattle", {}, account);
    }
    std::string ask(const std::string& action, std::map<std::string, std::string> params = {},
                    const std::string& account = "10001") {
        return askOf(m_peer, action, std::move(params), account);
    }
    std::string turn(const std::string& poke, const std::string& enemy,
                     const std::string& account = "10001") {
        return ask("user/battle_pve1", {{"stage", "0"}, {"poke", poke}, {"enemy", enemy}}, account);
    }
    // The stage's battle played to its victory; answers the end's reply.
    std::string win(int stage, const std::string& account = "10001") {
        ask("user/creatbattle_pve1", {{"id", std::to_string(stage)}}, account);
        return playToVictory(m_peer, account);
    }

    static std::string sampleLogin() {
        return gx::test::gxReadFile(std::string(GX_FIXTURES_DIR) + "/login/GetInfo.txt");
    }
    // Accounts shared by the peers as the local server shares them, the sample login's 10001 among them;
    // other actions' demo replies come from demoReply.
    static std::shared_ptr<DemoAccounts> sampleAccounts(
        std::function<std::string(const std::string&)> demoReply = [](const std::string&) { return ""; }) {
        return std::make_shared<DemoAccounts>(
            [demoReply](const std::string& action, const std::string&) {
                return action == DemoAccounts::kLoginAction ? sampleLogin() : demoReply(action);
            },
            std::string(GX_RES_DIR) + "/Data/");
    }

    BattlePeer m_peer{std::string(GX_RES_DIR) + "/Data/",
                      [](const std::string& account) { return account == "10001" ? sampleLogin() : ""; }};
};

// The deck deals the demo legion's general 110001 and his troops 120001 and 120003 in turn, numbers going
// round by five.
constexpr const char* kOpeningHand =
    "110001,110001,1,0$120001,110001,6,0$120003,110001,11,0$110001,110001,3,0$120001,110001,8,0$"
    "120003,110001,13,0$110001,110001,5,0";

TEST_F(BattlePeerTest, ABattleIsCreatedFromItsStagesFirstWave) {
    EXPECT_EQ(ask("User/GetBattle"), "0#0") << "no battle yet";
    // Stage 10101's first wave: 1000001 (cooldown 0) and 1000002 (cooldown 1), the third place empty.
    EXPECT_EQ(ask("user/creatbattle_pve1", {{"id", "10101"}}),
              "1#10101#" + std::string(kOpeningHand) + "#5000#1000001#1000002#0#1#2#0#10003,10004,10005#0");
    EXPECT_EQ(ask("User/GetBattle"), "1#10101#0#1200#1##0#1000001#800#2##1#1000002#0#0##0#0#" +
                                         std::string(kOpeningHand) +
                                         "#0#5000#5000##0#0#0#0#10003,10004,10005");
    EXPECT_EQ(ask("User/GetBattle", {}, "10002"), "0#0") << "another account's";
    EXPECT_EQ(ask("user/creatbattle_pve1", {{"id", "4242"}}), "0#0");
    EXPECT_EQ(ask("User/CreateChallengeBattle_Pve", {{"id", "40101"}}).substr(0, 8), "1#40101#");
}

TEST_F(BattlePeerTest, ATurnStrikesWithTheCardsNumbersAndTheEnemiesCountDown) {
    ask("user/creatbattle_pve1", {{"id", "10101"}});
    // The 11 and the king aimed at the archer strike the taunting strongman (1200): 330 and 390, each
    // face card pushing his countdown back by one, so that he does not strike; the archer counts down; the
    // kept card at place 2 of the new hand becomes locked (kind 1); two cards are drawn after the kept ones.
    EXPECT_EQ(turn("2,5,2,9", "1"),
              "1#6#0#120003,110001,11,0$120003,110001,13,0|22#120003#1#11#0|1#120003,11#0,1,0,330#870|"
              "1#120003,11#0,4,0,2|22#120003#1#13#0|1#120003,13#0,1,0,390#480|1#120003,13#0,4,0,3|"
              "4#0#2#0|4#1#1#1|25#1$2|2#120001,110001,10|2#120003,110001,2|5#20|9#480#800#0#5000");
    EXPECT_NE(ask("User/GetBattle")
                  .find("#110001,110001,1,0$120001,110001,6,0$110001,110001,3,1$120001,110001,8,0$"
                        "110001,110001,5,0$120001,110001,10,0$120003,110001,2,0#"),
              std::string::npos);
    // The strongman counts down to his strike, the archer strikes.
    const std::string second = turn("1,3", "1");
    EXPECT_EQ(
        second.rfind("1#6#0#120001,110001,6,0$120001,110001,8,0|22#120001#1#6#0|1#120001,6#0,1,0,180#300|"
                     "22#120001#1#8#0|1#120001,8#0,1,0,240#60|4#0#1#0|8#1#1000002|3#75#0#4925|",
                     0),
        0u)
        << second;
    EXPECT_EQ(turn("", "1"), "0#0") << "no card";
    EXPECT_EQ(turn("7,-1,9", "1"), "0#0") << "no card of the hand";
    EXPECT_EQ(turn("0", "1", "10002"), "0#0") << "no battle";
}

// Where the arrow of the screen stands, the strikes land: on a taunting enemy while one stands, whichever
// place is chosen; else on the chosen enemy, or the first one standing when the chosen place holds none.
TEST_F(BattlePeerTest, ATauntingEnemyTakesTheStrikesWhileItStands) {
    struct Case {
        int stage;
        bool taunterDown;
        std::string chosen;
        int struck;
    };
    // 10101 opens with the taunting strongman at 0 and the archer at 1, 10106 with the rider at 0 and the
    // archer at 1, neither taunting; nobody stands at 2.
    for (const Case& c : {Case{10101, false, "1", 0}, Case{10101, false, "0", 0}, Case{10101, false, "2", 0},
                          Case{10101, false, "-1", 0}, Case{10101, true, "1", 1}, Case{10101, true, "0", 1},
                          Case{10106, false, "1", 1}, Case{10106, false, "0", 0}, Case{10106, false, "2", 0},
                          Case{10106, false, "9", 0}}) {
        SCOPED_TRACE(std::to_string(c.stage) + (c.taunterDown ? " taunter down, chosen " : ", chosen ") +
                     c.chosen);
        ask("user/creatbattle_pve1", {{"id", std::to_string(c.stage)}});
        for (int turns = 0; c.taunterDown && ask("User/GetBattle").rfind("1#10101#0#0#", 0) != 0; ++turns) {
            ASSERT_LT(turns, 10);
            turn("0", "0");
        }
        // The first card's hit: "1#card,number#0,1,place,damage#hit points left", after the reply's status
        // and its record 6.
        const std::vector<std::string> records = splitString(turn("0", c.chosen), "|");
        const auto hit = std::find_if(records.begin() + 1, records.end(),
                                      [](const std::string& record) { return record.rfind("1#", 0) == 0; });
        ASSERT_NE(hit, records.end());
        EXPECT_EQ(splitString(splitString(*hit, "#")[2], ",")[2], std::to_string(c.struck)) << *hit;
        ask("user/cancelbattle1");
    }
}

// A card granted during the enemies' strikes joins the hand after the cards drawn at the turn's end, as
// the screen adds it; the mark names the marked card by its place in that hand.
TEST_F(BattlePeerTest, AGrantedCardJoinsTheHandAfterTheDrawnOnes) {
    ask("user/creatbattle_pve1", {{"id", "10101"}});
    const auto hand = [this] {
        for (const std::string& field : splitString(ask("User/GetBattle"), "#")) {
            if (splitString(field, "$").size() == BattlePeer::kHandSize) {
                return splitString(field, "$");
            }
        }
        return std::vector<std::string>();
    };
    std::string reply;
    std::vector<std::string> before;
    for (int turns = 0; reply.find("|24#") == std::string::npos; ++turns) {
        ASSERT_LT(turns, 20) << "no card granted";
        before = hand();
        reply = turn("0,1", "0");
    }
    std::vector<std::string> drawn;
    std::vector<std::string> granted;
    std::string mark;
    for (const std::string& record : splitString(reply, "|")) {
        const std::vector<std::string> fields = splitString(record, "#");
        if (fields[0] == "2") {
            drawn.push_back(fields[1]);
        } else if (fields[0] == "24") {
            granted.push_back(fields[1]);
        } else if (fields[0] == "25") {
            mark = fields[1];
        }
    }
    ASSERT_EQ(granted.size(), 1u);
    ASSERT_EQ(drawn.size(), 1u) << "the granted card is one of the two replacements";
    const std::vector<std::string> after = hand();
    ASSERT_EQ(after.size(), before.size());
    // The kept cards (all but the first two) lead, with their kinds as the mark leaves them.
    const std::vector<std::string> marks = splitString(mark, "$");
    ASSERT_EQ(marks.size(), 2u) << mark;
    const int marked = stringToInt(marks[1]);
    ASSERT_LT(marked, 5) << "a kept card";
    for (int place = 0; place < 5; ++place) {
        const std::string card = before[place + 2].substr(0, before[place + 2].rfind(','));
        EXPECT_EQ(after[place], card + "," + (place == marked ? marks[0] : "0")) << place;
    }
    EXPECT_EQ(after[5], drawn[0] + ",0");
    EXPECT_EQ(after[6], granted[0] + ",0");
}

// 10105's strongman strikes at once, but the general's 3 and 5 weaken him, so that he misses: the screen
// plays a missed strike without what follows a strike, so no card is granted, and both cards are drawn.
TEST_F(BattlePeerTest, AMissedStrikeGrantsNoCard) {
    ask("user/creatbattle_pve1", {{"id", "10105"}});
    const std::string reply = turn("3,6", "0");
    EXPECT_NE(reply.find("|8#0#1000001|17|"), std::string::npos) << reply;
    EXPECT_EQ(reply.find("|24#"), std::string::npos) << reply;
    EXPECT_NE(reply.find("|2#120001,110001,10|2#120003,110001,2|"), std::string::npos) << reply;
}

TEST_F(BattlePeerTest, TwoWavesAreWonAndOnlyAWonBattleEnds) {
    ask("user/creatbattle_pve1", {{"id", "10101"}});
    EXPECT_EQ(ask("user/endbattle"), "0#0") << "not won yet";
    std::string reply;
    int turns = 0;
    while (reply.find("|7#") == std::string::npos && ++turns < 40) {
        reply = turn("0,1,2,3,4", "0");
    }
    // The second wave: archer, strongman, archer with their countdowns.
    EXPECT_NE(reply.find("|7#1#1000002#1000001#1000002#2#1#2#0"), std::string::npos) << reply;
    const std::string state = ask("User/GetBattle");
    EXPECT_EQ(splitString(state, "#")[2], "1") << "the second wave";
    while (reply.find("|10#") == std::string::npos && ++turns < 80) {
        reply = turn("0,1,2,3,4", "1");
    }
    EXPECT_EQ(reply.substr(reply.rfind('|')), "|10#10101") << "won in the last record";
    EXPECT_EQ(turn("0", "0"), "0#0") << "no turn after the victory";
    EXPECT_EQ(ask("user/getscores"), "1#0#" + std::to_string(5 * turns)) << "no scores outside week battles";
    // Won before (the login's 10101): 100 copper a battle_power, 10 experience a stamina, the finish_Loot.
    EXPECT_EQ(ask("user/endbattle"), "1#0|10#100#0|20#60#0|5001#5#0");
    EXPECT_EQ(ask("User/GetBattle"), "0#0") << "ended";
}

TEST_F(BattlePeerTest, AWeekBattleCountsAFallenEnemysWorth) {
    // Stage 30101 is a week battle: the strongman (1200) is worth 120.
    ask("user/creatbattle_pve1", {{"id", "30101"}});
    std::string reply;
    for (int turns = 0; reply.find("|28#0#") == std::string::npos && turns < 20; ++turns) {
        reply = turn("0,1,2,3,4", "0");
    }
    EXPECT_NE(reply.find("|28#0#120"), std::string::npos) << reply;
    const std::vector<std::string> scores = splitString(ask("user/getscores"), "#");
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_GE(stringToInt(scores[1]), 120);
    EXPECT_GE(stringToInt(scores[2]), 5) << "the cards played";
    while (reply.find("|10#") == std::string::npos) {
        reply = turn("0,1,2,3,4", "0");
    }
    const std::vector<std::string> final = splitString(ask("user/getscores"), "#");
    // The event record: 300 of the stage and the scores as merit, the fallen enemies, the rank.
    const std::vector<std::string> records = splitString(ask("user/endbattle"), "|");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], "1#0");
    EXPECT_EQ(records[1], "10#300#0");
    const std::vector<std::string> event = splitString(records[3], "#");
    ASSERT_EQ(event.size(), 7u) << records[3];
    EXPECT_EQ(event[0], "6");
    const int merit = stringToInt(event[2]);
    EXPECT_EQ(merit, 300 + stringToInt(event[3]) + stringToInt(event[4]));
    EXPECT_EQ(event[3], final[1]) << "the kills' score";
    EXPECT_EQ(event[4], final[2]) << "the cards played";
    EXPECT_EQ(event[5], "1000001,1;1000002,2;1000003,1");
    EXPECT_EQ(event[6], std::to_string(std::max(1, 100 - merit / 10)));
}

TEST_F(BattlePeerTest, AWeekBattlesWavesBringABonusPoolAndTheirEnemiesFleeInTime) {
    // Stage 30101's waves each bring a pool of 20, which every card played lowers.
    const std::vector<std::string> created =
        splitString(ask("user/creatbattle_pve1", {{"id", "30101"}}), "#");
    ASSERT_EQ(created.size(), 12u);
    EXPECT_EQ(created[11], "20") << "the first wave's bonus pool";
    EXPECT_EQ(splitString(ask("User/GetBattle"), "#")[24], "20");
    // One card a turn, the hand's last, does not fell the first wave before its enemies flee, after the
    // eighth turn: the pool's 12 left go to the score, and the second wave brings its own.
    std::string reply;
    for (int turns = 1; turns < BattlePeer::kTurnsBeforeFlight; ++turns) {
        reply = turn("6", "0");
        ASSERT_EQ(reply.find("|27"), std::string::npos) << "turn " << turns << ": " << reply;
    }
    reply = turn("6", "0");
    const size_t flight = reply.find("|27|7#1#1000002#1000003#0#");
    ASSERT_NE(flight, std::string::npos) << reply;
    EXPECT_EQ(reply.substr(reply.rfind('#')), "#20") << "the next wave's pool";
    const std::vector<std::string> state = splitString(ask("User/GetBattle"), "#");
    EXPECT_EQ(state[2], "1") << "the second wave";
    EXPECT_EQ(state[24], "20");
    EXPECT_EQ(state[25], "12") << "the bonus score";
    const int kills = stringToInt(state[23]);
    EXPECT_EQ(ask("user/endbattle"), "0#0") << "not won yet";

    // The second wave's flight wins the battle: two cards a turn leave 4 of its pool.
    for (int turns = 1; turns <= BattlePeer::kTurnsBeforeFlight; ++turns) {
        reply = turn("0,1", "1");
    }
    EXPECT_EQ(reply.substr(reply.rfind('|')), "|27") << "fled, and no next wave";
    EXPECT_EQ(turn("0", "0"), "0#0") << "no turn after the battle";
    const std::vector<std::string> scores = splitString(ask("user/getscores"), "#");
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_EQ(stringToInt(scores[1]), stringToInt(splitString(ask("User/GetBattle"), "#")[23]) + 12 + 4)
        << "the kills' worth and the pools' rests";
    EXPECT_GE(stringToInt(scores[1]), kills + 16);
    EXPECT_EQ(scores[2], "24") << "the cards played";
    EXPECT_EQ(splitString(ask("user/endbattle"), "|")[0], "1#0") << "the flight's battle ends";
}

TEST_F(BattlePeerTest, AFirstWinIsWorthTheNextLevelAndTheAccountFollowsItsAnswers) {
    // The sample login: level 1 with no experience; level 2 needs 150, level 3 400.
    EXPECT_EQ(win(10105), "1#0|10#200#0|20#150#0|5001#3#0|5002#2#0");
    EXPECT_EQ(win(10105), "1#0|10#200#0|20#60#0|5001#3#0|5002#2#0") << "won before";
    EXPECT_EQ(splitString(win(10106), "|")[2], "20#340#0") << "level 2 with 60: 340 to level 3";
    EXPECT_EQ(splitString(win(10105, "10002"), "|")[2], "20#150#0")
        << "an account without a login starts at 1";
}

// The general's own card weakens the enemy it strikes: the enemy misses the strike due that turn, burns
// after the player's cards while weakened, and the weakening counts down at each turn's opening and goes
// after three.
TEST_F(BattlePeerTest, TheGeneralsCardWeakensItsEnemyForThreeTurns) {
    ask("user/creatbattle_pve1", {{"id", "10101"}});
    // The general's ace at the strongman (1200), who strikes every turn.
    std::string reply = turn("0", "0");
    EXPECT_NE(reply.find("|22#110001#1#1#0|21#0#20003#0#3|1#110001,1#0,1,0,30#1170|14#40#0|8#0#1000001|17|"),
              std::string::npos)
        << reply;
    // Troop cards, aimed at the archer and taken by the taunting strongman: still weakened, he burns and
    // strikes again.
    reply = turn("0", "1");
    EXPECT_NE(reply.find("|26#0#20003#2|22#"), std::string::npos) << reply;
    EXPECT_NE(reply.find("|14#40#0|8#0#1000001|3#100#0#4900|"), std::string::npos) << reply;
    reply = turn("0", "1");
    EXPECT_NE(reply.find("|26#0#20003#1|22#"), std::string::npos) << reply;
    reply = turn("1", "1");
    EXPECT_NE(reply.find("|23#0#20003|22#"), std::string::npos) << reply;
    EXPECT_EQ(reply.find("|14#40#0"), std::string::npos) << reply;
}

// The finer rules' chances come from the peer's seed: the same seed plays a battle the same way, another
// seed another way.
TEST_F(BattlePeerTest, TheSameSeedPlaysTheSameBattle) {
    const auto play = [](uint32_t seed) {
        BattlePeer peer(std::string(GX_RES_DIR) + "/Data/", BattlePeer::LoginSource(), seed);
        FakeGameRequest request;
        request.action = "user/creatbattle_pve1";
        request.params = {{"userid", "10001"}, {"id", "10107"}};
        std::string replies = peer.answer(request).body;
        request.action = "user/battle_pve1";
        request.params = {{"userid", "10001"}, {"poke", "0,1"}, {"enemy", "1"}};
        for (int turn = 0; turn < 20; ++turn) {
            replies += "\n" + peer.answer(request).body;
        }
        return replies;
    };
    const std::string battle = play(BattlePeer::kDefaultSeed);
    EXPECT_EQ(play(BattlePeer::kDefaultSeed), battle);
    EXPECT_NE(play(BattlePeer::kDefaultSeed + 1), battle);
}

// The legions of each account are kept from its login: the sample one (account 10001: generals 110001,
// 110002, 110003, 110005, 110012 and 110015; legion 0 selected).
using BattlePeerLegionTest = BattlePeerTest;

TEST_F(BattlePeerLegionTest, ALegionIsSelectedByItsIndex) {
    EXPECT_EQ(m_peer.getSelectedLegion("10001"), 0);
    EXPECT_EQ(ask("User/ChangeBattleArray", {{"id", "2"}}), "1#2");
    EXPECT_EQ(m_peer.getSelectedLegion("10001"), 2);
    for (const char* refused : {"5", "-1", "", "two"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(ask("User/ChangeBattleArray", {{"id", refused}}), "0#0");
    }
    EXPECT_EQ(m_peer.getSelectedLegion("10001"), 2);
    EXPECT_EQ(m_peer.getSelectedLegion("10009"), 0) << "an account without a login";
}

TEST_F(BattlePeerLegionTest, ALegionTakesFiveOwnedGeneralsEachOnce) {
    const std::string before = m_peer.getLegion("10001", 1);
    EXPECT_EQ(before, "110002,120001,120002,0$110001,120001,120002,0$110015,120001,0,0$0,0,0,0$0,0,0,0")
        << "from the login";
    struct Case {
        const char* why;
        const char* id;
        const char* info;
    };
    const Case refused[] = {
        {"four generals", "1", "110001$110002$110003$110005"},
        {"an empty position", "1", "110001$110002$110003$110005$0"},
        {"one twice", "1", "110001$110002$110003$110005$110001"},
        {"one not owned", "1", "110001$110002$110003$110005$110006"},
        {"no legion", "5", "110001$110002$110003$110005$110012"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ask("User/EditBattleArray", {{"id", c.id}, {"info", c.info}}), "0#0");
    }
    EXPECT_EQ(m_peer.getLegion("10001", 1), before);

    EXPECT_EQ(ask("User/EditBattleArray", {{"id", "1"}, {"info", "110015$110012$110005$110003$110001"}}),
              "1#1");
    EXPECT_EQ(
        m_peer.getLegion("10001", 1),
        "110015,120001,0,0$110012,120001,120002,0$110005,120001,120002,0$110003,120001,0,0$110001,120001,"
        "120002,0")
        << "each keeps the troops he has in a legion";
    EXPECT_EQ(
        ask("User/EditBattleArray", {{"id", "1"}, {"info", "110015$110012$110005$110003$110001"}}, "10009"),
        "0#0")
        << "another account owns none of them";
}

// Strategies cost their item's second number; what each does to the hand depends on its kind.
TEST_F(BattlePeerTest, StrategiesSpendPointsAndChangeTheHand) {
    const auto use = [this](const std::string& item, const std::string& list, const std::string& num) {
        return ask("user/Sp", {{"itemid", item}, {"list", list}, {"num", num}});
    };
    EXPECT_EQ(use("600001", "", "0"), "0#0") << "no battle";
    ask("user/creatbattle_pve1", {{"id", "10101"}});
    EXPECT_EQ(use("600001", "", "0"), "0#0") << "no points yet";
    turn("0,1,2,3,4", "1");
    EXPECT_EQ(ask("User/GetBattle").substr(ask("User/GetBattle").rfind("#50#")), "#50#10003,10004,10005");
    EXPECT_EQ(use("600001", "", "0"), "1#2#600001#3#0");
    EXPECT_EQ(use("400001", "", "0"), "0#0") << "no strategy card";
    // A replacement deals new cards at the listed places; a number change gives them the number.
    EXPECT_EQ(use("600003", "1,1,9", "0"), "1#25#600003#10#1^110001,110001,9,0");
    EXPECT_EQ(use("600004", "0,2", "12"), "0#0") << "30 points wanted, 23 left";
    const std::string state = ask("User/GetBattle");
    // The card kept at place 0 was locked at the turn's end.
    EXPECT_NE(state.find("#120003,110001,13,1$110001,110001,9,0$"), std::string::npos) << state;
    EXPECT_EQ(state.substr(state.rfind("#23#")), "#23#10003,10004,10005");
}

// The offer is the deck's next three cards; the choice puts them at the listed places, or at the first
// ones when none is listed, and is taken once.
TEST_F(BattlePeerTest, OfferedCardsAreTakenIntoTheHand) {
    const struct {
        const char* strategy;
        const char* offer;
        const char* places;
        const char* chosen;
        const char* taken;
    } cases[] = {
        {"152002", "1#40#152002#20#", "4", "2", "1#4#120003,110001,6,0"},
        {"152003", "1#50#152003#34#", "", "0,2", "1#0#110001,110001,9,0$1#120003,110001,6,0"},
    };
    for (const auto& c : cases) {
        ask("user/creatbattle_pve1", {{"id", "10101"}});
        turn("0,1,2,3,4", "1");
        EXPECT_EQ(ask("user/Sp", {{"itemid", c.strategy}, {"list", ""}, {"num", "0"}}),
                  std::string(c.offer) + "110001,110001,9,0$120001,110001,1,0$120003,110001,6,0");
        const std::map<std::string, std::string> choice = {{"index_list", c.places},
                                                           {"change_list", c.chosen}};
        EXPECT_EQ(ask("user/end_wait", choice), c.taken) << c.strategy;
        EXPECT_EQ(ask("user/end_wait", choice), "0#0") << c.strategy << " taken";
        ask("user/cancelbattle1");
    }
}

// The assist strikes once a battle and never fells its enemy.
TEST_F(BattlePeerTest, TheFriendAssistStrikesOnce) {
    const std::map<std::string, std::string> assist = {
        {"itemid", "153001"}, {"enemy", "1"}, {"friend", "10004"}};
    ask("user/creatbattle_pve1", {{"id", "10101"}});
    EXPECT_EQ(ask("user/Sp", assist), "0#0") << "no points yet";
    turn("0,1,2,3,4", "1");
    // Aimed at the archer, the assist strikes the taunting strongman, as the cards did (1200 - 910), and
    // leaves him a hit point.
    EXPECT_EQ(ask("user/Sp", assist), "1#20|22#110001#1#13#0|1#110001,13#0,1,0,289#1");
    EXPECT_EQ(ask("user/Sp", assist), "0#1");
    const std::string state = ask("User/GetBattle");
    EXPECT_NE(state.find(",0#1#5000#5000#"), std::string::npos) << "the assist used: " << state;
}

TEST_F(BattlePeerTest, LeavingForgetsTheBattle) {
    ask("user/creatbattle_pve1", {{"id", "10101"}});
    EXPECT_EQ(ask("user/cancelbattle1"), "1#0");
    EXPECT_EQ(ask("User/GetBattle"), "0#0");
    EXPECT_EQ(ask("user/getscores"), "0#0");
}

// Sweeps of a won stage, for the sample login (level 1 with no experience, 38 stamina, 25,000 copper; won:
// 10101, 10102, 10103): 10101 costs 6 stamina and pays 100 copper (battle_power 1), a tenth of level 2's
// 150 experience and its Loot1 (5001 twice, 5002 once) a battle.
TEST_F(BattlePeerTest, ASweepPaysEachBattleAndEndsWithTheAccount) {
    EXPECT_EQ(ask("User/MopUp", {{"id", "10101"}, {"count", "1"}}),
              "1#0$1|5#10#100#0|5#20#15#0|5#5001#2#0|5#5002#1#0$1#15#32#25100");
    EXPECT_EQ(ask("User/MopUp", {{"id", "10101"}, {"count", "10"}}), "0#体力不足") << "60 stamina for ten";
    for (const std::map<std::string, std::string>& refused :
         std::vector<std::map<std::string, std::string>>{{{"id", "10105"}, {"count", "1"}},
                                                         {{"id", "99999"}, {"count", "1"}},
                                                         {{"id", "10101"}, {"count", "2"}},
                                                         {{"id", "10101"}}}) {
        EXPECT_EQ(ask("User/MopUp", refused), "0#0");
    }
    EXPECT_EQ(splitString(ask("User/MopUp", {{"id", "10102"}, {"count", "1"}}), "$").back(), "1#30#26#25300")
        << "10102: battle_power 2";
    EXPECT_EQ(ask("User/MopUp", {{"id", "10101"}, {"count", "1"}}, "10009"), "0#0") << "nothing won";
}

TEST_F(BattlePeerTest, ABattleTakesItsStagesStaminaAsItStarts) {
    ask("user/creatbattle_pve1", {{"id", "10101"}});
    EXPECT_EQ(splitString(ask("User/MopUp", {{"id", "10101"}, {"count", "1"}}), "$").back(), "1#15#26#25100")
        << "38 stamina, 6 for the battle and 6 for the sweep";
    for (int i = 0; i < 5; ++i) {
        ask("user/creatbattle_pve1", {{"id", "10101"}});
    }
    EXPECT_EQ(ask("User/MopUp", {{"id", "10101"}, {"count", "1"}}), "0#体力不足")
        << "26 - 5 x 6 empties the purse, without going below nought";
}

// What a battle's start and end leave in the account its peers share, read as the next login reads it: the
// stamina of 10105 (6) taken at its start, the level its first win raises with the stamina and maximum the
// client's record adds (10, and 50 + 2 - 1), and a week battle's attempt of the day with its stamina (30102:
// 5).
TEST_F(BattlePeerTest, TheAccountFollowsABattlesStartAndItsEnd) {
    auto accounts = sampleAccounts();
    BattlePeer peer(std::string(GX_RES_DIR) + "/Data/", accounts);
    // Stamina and its maximum, level, the week battles fought today.
    const auto account = [&accounts] {
        const std::vector<std::string> login = splitString(accounts->loginReply("10001"), "%");
        return login[7] + "/" + login[8] + " " + login[2] + " " + login[35];
    };
    EXPECT_EQ(account(), "38/50 1 0");
    askOf(peer, "user/creatbattle_pve1", {{"id", "10105"}});
    EXPECT_EQ(account(), "32/50 1 0");
    ASSERT_EQ(playToVictory(peer).substr(0, 2), "1#");
    EXPECT_EQ(account(), "42/51 2 0");
    askOf(peer, "user/creatbattle_pve1", {{"id", "30102"}});
    EXPECT_EQ(account(), "37/51 2 1");
}

// The server's counts of the sample login's daily tasks 3 (three stages cleared, from 1) and 4 (two event
// battles, from 0): a sweep and a won battle are stages cleared, and a week battle is an event battle as it
// starts, whether it is won or left.
TEST_F(BattlePeerTest, StagesClearedAndEventBattlesCountForTheirDailyTasks) {
    auto accounts = sampleAccounts();
    BattlePeer peer(std::string(GX_RES_DIR) + "/Data/", accounts);
    const auto tasks = [&accounts] { return splitString(accounts->loginReply("10001"), "%")[27]; };
    askOf(peer, "user/creatbattle_pve1", {{"id", "30101"}});
    askOf(peer, "user/cancelbattle1");
    EXPECT_EQ(tasks(), "1001;1,0#2,0#3,1#4,1#5,0") << "a week battle left";
    ASSERT_EQ(askOf(peer, "User/MopUp", {{"id", "10101"}, {"count", "1"}}).substr(0, 2), "1#");
    EXPECT_EQ(tasks(), "1001;1,0#2,0#3,2#4,1#5,0") << "a sweep";
    askOf(peer, "user/creatbattle_pve1", {{"id", "10105"}});
    ASSERT_EQ(playToVictory(peer).substr(0, 2), "1#");
    EXPECT_EQ(tasks(), "1001;1,0#2,0#3,3#4,1#5,0") << "a stage won";
    askOf(peer, "user/creatbattle_pve1", {{"id", "30101"}});
    EXPECT_EQ(tasks(), "1001;1,0#2,0#3,3#4,2#5,0") << "a week battle started";
}

// A week battle's merit credits the merit rewards of the current event ("user/GetActivity") that the
// account's total reaches from what it was, as the client's event result grants them; without a current
// event there are none. The sample login: no merit, twelve of 5001, none of 5002 and 5003; event 3 rewards
// 200, 500 and 1000 merit.
TEST_F(BattlePeerTest, AWeekBattlesMeritCreditsTheCurrentEventsRewardsItReaches) {
    struct Case {
        const char* name;
        std::string event;
        int merit;
        // The bag's 5001, 5002 and 5003 after the battle.
        const char* items;
    };
    const Case cases[] = {
        {"from nought", "1#3#20", 0, "14,2,1"},
        {"from 500: only the last", "1#3#20", 500, "12,0,1"},
        {"from 1000: none left", "1#3#20", 1000, "12,0,0"},
        {"no current event", "", 0, "12,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto accounts = sampleAccounts([&c](const std::string& action) {
            return action == "user/GetActivity" ? c.event : std::string();
        });
        accounts->update("10001", [&c](DemoAccounts::Account& account) {
            account.setNumber(21, c.merit);
            return 0;
        });
        BattlePeer peer(std::string(GX_RES_DIR) + "/Data/", accounts);
        askOf(peer, "user/creatbattle_pve1", {{"id", "30101"}});
        const std::string end = playToVictory(peer);
        const int won = stringToInt(splitString(end.substr(end.find("|6#")), "#")[2]);
        EXPECT_GE(won, 1000) << end;
        accounts->update("10001", [&](DemoAccounts::Account& account) {
            EXPECT_EQ(account.number(21), c.merit + won);
            EXPECT_EQ(std::to_string(account.itemCount(5001)) + "," +
                          std::to_string(account.itemCount(5002)) + "," +
                          std::to_string(account.itemCount(5003)),
                      c.items);
            return 0;
        });
    }
}

// Ten sweeps raise a level: the tenth battle's experience reaches level 2's 150, and the level adds its
// stamina as the client's account record does: 10, the maximum becoming 51.
TEST_F(BattlePeerTest, TenSweepsRaiseALevel) {
    std::vector<std::string> fields = splitString(sampleLogin(), "%");
    fields[7] = "100";
    std::string login;
    for (const std::string& field : fields) {
        login += (login.empty() ? "" : "%") + field;
    }
    BattlePeer peer{std::string(GX_RES_DIR) + "/Data/", [login](const std::string&) { return login; }};
    FakeGameRequest request;
    request.action = "User/MopUp";
    request.params = {{"userid", "10001"}, {"id", "10101"}, {"count", "10"}};
    const std::vector<std::string> pieces = splitString(peer.answer(request).body, "$");
    ASSERT_EQ(pieces.size(), 12u);
    EXPECT_EQ(pieces[10], "10|5#10#100#0|5#20#15#0|5#5001#2#0|5#5002#1#0");
    EXPECT_EQ(pieces[11], "2#0#50#26000");
}

}  // namespace
