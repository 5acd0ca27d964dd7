#include "Classes/localserver/QuestPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/quests/MintRules.h"

namespace {

// A login reply with the fields the peer reads: level 20, 25000 copper, the gems, the VIP level, no mint
// made today, the pursuit attempts used today and none bought.
std::string loginWith(int gems, int vipLevel = 0, int attemptsUsed = 0) {
    std::vector<std::string> fields(40, "0");
    fields[2] = "20";
    fields[4] = "25000";
    fields[5] = std::to_string(gems);
    fields[28] = std::to_string(vipLevel);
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

TEST_F(QuestPeerTest, AnEventTaskIsAcceptedOncePerAccount) {
    const auto handIn = [this](const std::string& id, const std::string& account) {
        FakeGameRequest request;
        request.action = "user/eventcompleted";
        request.params = {{"id", id}, {"userid", account}};
        return m_peer.answer(request).body;
    };
    EXPECT_EQ(handIn("101", "rich"), "1#");
    EXPECT_EQ(handIn("101", "rich"), "0#1") << "handed in";
    EXPECT_EQ(handIn("101", "poor"), "1#") << "another account";
    EXPECT_EQ(handIn("4040", "rich"), "0#2") << "no such task";
}

TEST_F(QuestPeerTest, ADailyTaskIsHandedInOnceADay) {
    const auto handIn = [this] {
        FakeGameRequest request;
        request.action = QuestPeer::kDailyTaskAction;
        request.params = {{"id", "1"}, {"userid", "rich"}};
        return m_peer.answer(request).body;
    };
    // Noon, so that a day later is another day in any time zone's local time.
    const int64_t noon = 1800000000 - 1800000000 % 86400 + 43200;
    FakeGameServer::setClock(noon);
    EXPECT_EQ(handIn(), "1#0");
    EXPECT_EQ(handIn(), "0#0") << "handed in today";
    FakeGameServer::setClock(noon + 86400);
    EXPECT_EQ(handIn(), "1#0") << "back the next day";
    FakeGameServer::setClock(0);
}

}  // namespace
