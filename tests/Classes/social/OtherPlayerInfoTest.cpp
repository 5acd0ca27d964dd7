#include "Classes/social/OtherPlayerInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Classes/data/DB_User.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

TEST(OtherPlayerInfoTest, NineFieldsInTheServersOrder) {
    const OtherPlayerInfo player("10042%白马义从%100%80%403%18%3%110001%1710000000%extra");
    EXPECT_EQ(player.getId(), 10042);
    EXPECT_EQ(player.getName(), "白马义从");
    EXPECT_EQ(player.getAttack(), 100);
    EXPECT_EQ(player.getDefence(), 80);
    EXPECT_EQ(player.getHitPoints(), 403);
    EXPECT_EQ(player.getLevel(), 18);
    EXPECT_EQ(player.getOfficeGrade(), 3);
    EXPECT_EQ(player.getAvatarId(), 110001);
    EXPECT_EQ(player.getLastOnlineTime(), 1710000000u);
    EXPECT_EQ(player.getBattlePower(), 280) << "100 + 80 + 403 / 4";
    EXPECT_EQ(player.getUnsentMail(), "");
}

TEST(OtherPlayerInfoTest, NumbersAreEachFieldsLeadingNumber) {
    const OtherPlayerInfo player("7x%%a%-5%%2%%%4000000000");
    EXPECT_EQ(player.getId(), 7);
    EXPECT_EQ(player.getName(), "");
    EXPECT_EQ(player.getAttack(), 0);
    EXPECT_EQ(player.getDefence(), -5);
    EXPECT_EQ(player.getLastOnlineTime(), 4000000000u) << "unsigned";
}

TEST(OtherPlayerInfoTest, ARecordWithoutNineFieldsChangesNothing) {
    OtherPlayerInfo player("5%五%1%1%1%1%1%1%1");
    player.setUnsentMail("留言");
    EXPECT_FALSE(player.parse("6%六%1%1%1%1%1%1"));
    EXPECT_EQ(player.getId(), 5);
    EXPECT_EQ(player.getUnsentMail(), "留言");
    EXPECT_EQ(OtherPlayerInfo("").getId(), 0);
}

TEST(OtherPlayerInfoTest, PowerDropsTheQuarterRemainder) {
    EXPECT_EQ(OtherPlayerInfo("1%a%10%20%3%1%1%1%1").getBattlePower(), 30) << "hit points 3 add nothing";
    EXPECT_EQ(OtherPlayerInfo("1%a%10%20%4%1%1%1%1").getBattlePower(), 31) << "hit points 4 add one";
    EXPECT_EQ(OtherPlayerInfo("1%a%2147483647%1%8%1%1%1%1").getBattlePower(), 2147483647) << "held to int";
}

TEST(OtherPlayerInfoTest, TheUnsentMailIsKeptUntilClearedOrParsedAgain) {
    OtherPlayerInfo player("5%五%1%1%1%1%1%1%1");
    player.setUnsentMail("");
    EXPECT_EQ(player.getUnsentMail(), "");
    player.setUnsentMail("明日再战");
    EXPECT_EQ(player.getUnsentMail(), "明日再战");
    player.clearUnsentMail();
    EXPECT_EQ(player.getUnsentMail(), "");
    player.setUnsentMail("明日再战");
    ASSERT_TRUE(player.parse("5%五%1%1%1%1%1%1%1"));
    EXPECT_EQ(player.getUnsentMail(), "");
}

struct LastOnlineCase {
    int64_t secondsAgo;
    const char* text;
};

class LastOnlineTextTest : public ::testing::TestWithParam<LastOnlineCase> {};

TEST_P(LastOnlineTextTest, HoursThenDaysThenNinetyNine) {
    EXPECT_EQ(OtherPlayerInfo::lastOnlineText(GetParam().secondsAgo), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, LastOnlineTextTest,
                         ::testing::Values(LastOnlineCase{-5, "0小时前"}, LastOnlineCase{0, "0小时前"},
                                           LastOnlineCase{3599, "0小时前"}, LastOnlineCase{3600, "1小时前"},
                                           LastOnlineCase{86400, "24小时前"}, LastOnlineCase{86401, "1天前"},
                                           LastOnlineCase{172799, "1天前"}, LastOnlineCase{8639999, "99天前"},
                                           LastOnlineCase{8640000, "99天"},
                                           LastOnlineCase{int64_t{1} << 40, "99天"}));

class OtherPlayerClockTest : public GameFixture {};

TEST_F(OtherPlayerClockTest, TheTextCountsOnTheServersClock) {
    DB_User::getInstance()->setServerOffset(static_cast<int64_t>(m_clock.seconds()) - 1710037815);
    EXPECT_EQ(OtherPlayerInfo("1%a%1%1%1%1%1%1%1710030615").getLastOnlineText(), "2小时前");
    EXPECT_EQ(OtherPlayerInfo("1%a%1%1%1%1%1%1%1710037915").getLastOnlineText(), "0小时前") << "ahead";
    EXPECT_EQ(OtherPlayerInfo("1%a%1%1%1%1%1%1%0").getLastOnlineText(), "99天");
}

}  // namespace
}  // namespace gx::test
