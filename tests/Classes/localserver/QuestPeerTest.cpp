#include "Classes/localserver/QuestPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/quests/MintRules.h"

namespace {

// A login reply with the fields the peer reads: level 20, 25000 copper, the gems, stage 10101 won, daily
// tasks 3 (three stages) at 3, 4 (two event battles) at 1 and 5 (a mint) at 0, the recharge total, the VIP
// level, event task 101 (five stages) at 5, no mint made today, the pursuit attempts used today and none
// bought.
std::string loginWith(int gems, int vipLevel = 0, int attemptsUsed = 0, int recharged = 0) {
    std::vector<std::string> fields(40, "0");
    fields[2] = "20";
    fields[4] = "25000";
    fields[5] = std::to_string(gems);
    fields[12] = "10101";
    fields[27] = "1001;1,0#2,0#3,3#4,1#5,0";
    fields[28] = std::to_string(vipLevel);
    fields[30] = std::to_string(recharged);
    fields[32] = "1;101,5;";
    fields[35] = std::to_string(attemptsUsed);
    std::string reply = "1#";
    for (size_t i = 0; i < fields.size(); ++i) {
        reply += (i ? "%" : "") + fields[i];
    }
    return reply;
}

class QuestPeerTest : public ::testing::Test {
protected:
    QuestPeer m_peer{
        std::string(GX_RES_DIR) + "/Data/",
        [](const std::string& account) {
            if (account == "pursuer" || account == "pursuer-poor") {
                return loginWith(account == "pursuer" ? 1000 : 49, 2, 3);
            }
            if (account == "patron") {
                return loginWith(1000, 15, 1);
            }
            if (account == "recharged") {
                return loginWith(1000, 0, 0, 60);
            }
            return account == "poor" ? loginWith(25) : account == "none" ? std::string() : loginWith(1000);
        },
        [](const std::string& account) {
            if (account == "none") {
                return std::string();
            }
            // Kind 1: two prizes, 100 gems, one free draw; kind 2: 300 copper, free draws
            // used up; kind 3: no prizes.
            const std::string cooling = account == "cooling" ? std::to_string(kFarFuture) : "0";
            return "1#0,5001,3,1#0,110025,1,0%10,100%1,1%0,5002,1,0%10,300%2,1%%10,280%0,1$0$0," + cooling +
                   ",1#2,0,1#0,0,1";
        }};

    static constexpr long long kFarFuture = 4000000000LL;

    std::string draw(const char* action, const std::string& kind, const std::string& free,
                     const std::string& account = "rich") {
        FakeGameRequest request;
        request.action = action;
        request.params = {{"id", kind}, {"free", free}, {"userid", account}};
        return m_peer.answer(request).body;
    }

    std::string buyAttempt(const std::string& account) {
        FakeGameRequest request;
        request.action = "user/BuyWeekBattle";
        request.params = {{"userid", account}};
        return m_peer.answer(request).body;
    }

    std::string handIn(const char* action, const std::string& id, const std::string& account = "rich") {
        FakeGameRequest request;
        request.action = action;
        request.params = {{"id", id}, {"userid", account}};
        return m_peer.answer(request).body;
    }

    std::string mint(const std::string& count, const std::string& account = "rich") {
        FakeGameRequest request;
        request.action = "user/GoldToCash";
        request.params = {{"count", count}, {"userid", account}};
        return m_peer.answer(request).body;
    }
};

TEST_F(QuestPeerTest, MintsWithinTheVipLimitEveryThirdDoubled) {
    const int first = mintCopper(1, 20);
    EXPECT_EQ(mint("1"), "1#" + std::to_string(25000 + first) + "#990#1#" + std::to_string(first) + ",10,1");
    const int second = mintCopper(2, 20);
    const int third = 2 * mintCopper(3, 20);
    EXPECT_EQ(mint("2"), "1#" + std::to_string(25000 + first + second + third) + "#970#3#" +
                             std::to_string(second) + ",10,1%" + std::to_string(third) + ",10,2");
    EXPECT_EQ(mint("3"), "0#2") << "five a day at VIP 0";
    EXPECT_EQ(mint("2").substr(0, 2), "1#");
    EXPECT_EQ(mint("1"), "0#2");
}

TEST_F(QuestPeerTest, RefusesTooFewGemsAndCountsOutsideOneToTen) {
    EXPECT_EQ(mint("3", "poor"), "0#1") << "30 gems asked, 25 held";
    EXPECT_EQ(mint("2", "poor").substr(0, 2), "1#");
    for (const char* count : {"0", "11", "x", ""}) {
        EXPECT_EQ(mint(count), "0#0") << count;
    }
    EXPECT_EQ(mint("1", "none"), "0#1") << "an account without login data has no gems";
}

TEST_F(QuestPeerTest, DrawsGiveThePrizesInTurnAndTakeTheKindsCurrency) {
    EXPECT_EQ(draw("User/explore", "1", "0"), "1#900#25000#0|0#5001#3#0");
    EXPECT_EQ(draw("User/explore", "1", "0"), "1#800#25000#0|0#110025#1#0");
    EXPECT_EQ(draw("User/explore", "2", "0"), "1#800#24700#1|0#5002#1#0") << "kind 2 is paid in copper";
    const std::string ten = draw("User/explore10", "2", "1");
    EXPECT_EQ(ten.substr(0, 14), "1#800#21700#1|") << "ten draws always pay ten prices: " << ten;
    EXPECT_EQ(std::count(ten.begin(), ten.end(), '|'), 10);
    EXPECT_EQ(draw("User/explore10", "1", "0"), "0#1") << "1000 gems asked, 800 held";
    EXPECT_EQ(draw("User/explore", "3", "0"), "0#4") << "no prizes";
    EXPECT_EQ(draw("User/explore", "7", "0"), "0#4");
    EXPECT_EQ(draw("User/explore", "1", "0", "none"), "0#4") << "no explore data";
}

TEST_F(QuestPeerTest, AFreeDrawIsGivenWhileOneRemainsAndItsTimeHasCome) {
    EXPECT_EQ(draw("User/explore", "1", "1"), "1#1000#25000#0|0#5001#3#0") << "free: nothing paid";
    EXPECT_EQ(draw("User/explore", "1", "1"), "0#2") << "the one free draw is used";
    EXPECT_EQ(draw("User/explore", "2", "1"), "0#2");
    EXPECT_EQ(draw("User/explore", "1", "1", "cooling"), "0#3");
    EXPECT_EQ(draw("User/explore", "1", "0", "cooling"), "1#900#25000#0|0#5001#3#0");
}

TEST_F(QuestPeerTest, AnAttemptIsSoldWithinTheVipLevelsPurchasesForItsPrice) {
    EXPECT_EQ(buyAttempt("pursuer"), "1#2#950#1") << "one attempt back for 50 gems";
    EXPECT_EQ(buyAttempt("pursuer"), "0#2") << "one purchase a day at VIP 2";
    EXPECT_EQ(buyAttempt("rich"), "0#2") << "none at VIP 0";
    EXPECT_EQ(buyAttempt("pursuer-poor"), "0#1") << "49 gems";
    EXPECT_EQ(buyAttempt("none"), "0#2") << "an account without login data";

    // Seven a day at VIP 15, priced by their number; the used count stays at none.
    const std::vector<std::string> sold = {"1#0#950#1", "1#0#900#2", "1#0#800#3", "1#0#700#4",
                                           "1#0#600#5", "1#0#500#6", "1#0#300#7"};
    for (const std::string& reply : sold) {
        EXPECT_EQ(buyAttempt("patron"), reply);
    }
    EXPECT_EQ(buyAttempt("patron"), "0#2");
}

// An event task is taken once its progress reaches its target: 101 (five stages) at 5 of the login's
// progress, 103 (level 1) by the level, 102 (a general gained) at none.
TEST_F(QuestPeerTest, AnEventTaskIsAcceptedOncePerAccountWhenItIsDone) {
    EXPECT_EQ(handIn(QuestPeer::kEventTaskAction, "102"), "0#2") << "no general gained";
    EXPECT_EQ(handIn(QuestPeer::kEventTaskAction, "101"), "1#");
    EXPECT_EQ(handIn(QuestPeer::kEventTaskAction, "101"), "0#1") << "handed in";
    EXPECT_EQ(handIn(QuestPeer::kEventTaskAction, "101", "poor"), "1#") << "another account";
    EXPECT_EQ(handIn(QuestPeer::kEventTaskAction, "103"), "1#");
    EXPECT_EQ(handIn(QuestPeer::kEventTaskAction, "4040"), "0#2") << "no such task";
}

// A main task is taken once what it asks of the account holds: 1001 its stage 10101 won, 1003 level 5
// reached; 1002's stage 10103 is not won.
TEST_F(QuestPeerTest, AMainTaskIsAcceptedOncePerAccountWhenItIsDone) {
    EXPECT_EQ(handIn(QuestPeer::kMainTaskAction, "1002"), "0#1");
    EXPECT_EQ(handIn(QuestPeer::kMainTaskAction, "1001"), "1#1002") << "naming the next";
    EXPECT_EQ(handIn(QuestPeer::kMainTaskAction, "1001"), "0#0") << "handed in";
    EXPECT_EQ(handIn(QuestPeer::kMainTaskAction, "1003"), "1#0") << "the chain's end";
    EXPECT_EQ(handIn(QuestPeer::kMainTaskAction, "1004"), "0#0") << "no such task";
}

// A daily task is taken once a day when it is done by the rule of its type: the recharge total (task 1, 60),
// the server calendar's hour (task 2, from 12 to 14), the count the server keeps (3 at 3 of 3, 4 at 1 of 2,
// 5 at 0 of 1); one short of its target is refused with that count.
TEST_F(QuestPeerTest, ADailyTaskIsHandedInOnceADayWhenItIsDone) {
    // 10:00 and noon of the server's calendar (UTC+8) on a day whose next is another in any time zone.
    const int64_t midnight = 1800000000 - 1800000000 % 86400;
    const int64_t morning = midnight + 2 * 3600;
    const int64_t noon = midnight + 4 * 3600;
    struct Case {
        int64_t clock;
        const char* id;
        const char* account;
        const char* reply;
        const char* why;
    };
    const Case cases[] = {
        {morning, "1", "rich", "0#1,0", "no recharge"},
        {morning, "1", "recharged", "1#0", "60 recharged"},
        {morning, "2", "rich", "0#1,0", "before noon"},
        {morning, "4", "rich", "0#1,1", "one event battle of two"},
        {morning, "5", "rich", "0#1,0", "no mint"},
        {morning, "3", "rich", "1#0", "three stages"},
        {morning, "3", "rich", "0#0", "handed in today"},
        {morning, "404", "rich", "0#0", "no such task"},
        {noon, "2", "rich", "1#0", "noon"},
        {morning + 86400, "3", "rich", "0#1,0", "back the next day, counted from nought"},
    };
    for (const Case& c : cases) {
        FakeGameServer::setClock(c.clock);
        EXPECT_EQ(handIn(QuestPeer::kDailyTaskAction, c.id, c.account), c.reply) << c.id << ": " << c.why;
    }
    FakeGameServer::setClock(0);
}

}  // namespace
