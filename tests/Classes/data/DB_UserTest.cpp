/*
 * Checks the account record against the sample data: its defaults, which setters post a notice,
 * the limits of its counters, the VIP climb, the running activity and the server clock. Logins are
 * parsed from sample text in which single fields are replaced by their index, so a test states
 * only the values it depends on. Expected VIP numbers are read from the loaded table and not
 * written out. The clock tests set the device time and an offset, then require the same server
 * time and weekday in each device zone.
 */
#include "Classes/data/DB_User.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "Classes/data/CVipLevel.h"
#include "Classes/quests/EveryDay.h"
#include "Classes/shell/TimeManager.h"
#include "tests/Classes/data/AccountRecordFixture.h"
#include "tests/support/GameServerFixture.h"
#include "tests/support/GeneralChangeRecorder.h"
#include "tests/support/GxTimeZone.h"
#include "tests/support/NotificationRecorder.h"

namespace gx::test {
namespace {

using Calls = std::vector<std::string>;

// The login reaches the daily sign-in's requests, which the demo account answers.
class DB_UserTest : public AccountRecordFixture<GameServerFixture> {
protected:
    void SetUp() override {
        AccountRecordFixture::SetUp();
        m_server.loadDemoReplies(std::string(GX_RES_DIR) + "/Server/");
    }

    // Logs in with the sample data, then with the VIP level and points given.
    void loginAtVip(int level, int points = 0) {
        ASSERT_TRUE(
            user()->parseUserInfo(loginWith({{28, std::to_string(level)}, {29, std::to_string(points)}})));
    }

    // The level must have a row, because the result of find is used without a check.
    static int needPoint(int level) { return VipLevelTable::getInstance()->find(level)->getNeedPoint(); }
};

TEST_F(DB_UserTest, BeforeTheFirstLogin) {
    EXPECT_EQ(user()->getName(), "");
    EXPECT_EQ(user()->getLevel(), 1);
    EXPECT_EQ(user()->getMaxLevel(), 1);
    EXPECT_EQ(user()->getExp(), 0);
    EXPECT_EQ(user()->getMoney(), 0);
    EXPECT_EQ(user()->getVipLevel(), 0);
    EXPECT_FALSE(user()->isRenamed());
    EXPECT_FALSE(user()->isGuideStepFinished(0));
    EXPECT_EQ(user()->getPokerPatternCount(0), -1);
    EXPECT_TRUE(user()->isPokerLongTouchEnabled());
    // Two calls must give the same object, so callers share one sign-in state.
    EXPECT_EQ(user()->getEveryDay(), user()->getEveryDay()) << "made once";
}

// Which operations tell the top bar.
TEST_F(DB_UserTest, TopBarValuesPostTheirChange) {
    struct Case {
        const char* name;
        std::function<void()> change;
        int posts;
    };
    // The rows run on one account and build on each other: setMoney(10) and then addMoney(5) give
    // the 15 checked at the end, and the gems likewise. Changing their order changes those totals.
    const Case cases[] = {
        {"setName", [] { user()->setName("新名"); }, 1},
        {"setLevel", [] { user()->setLevel(3); }, 1},
        {"setMoney", [] { user()->setMoney(10); }, 1},
        {"addMoney", [] { user()->addMoney(5); }, 1},
        {"setGem", [] { user()->setGem(10); }, 1},
        {"addGem", [] { user()->addGem(5); }, 1},
        {"addCappedCounter", [] { user()->addCappedCounter(10); }, 1},
        {"setExp", [] { user()->setExp(10); }, 0},
        {"setVipPoints", [] { user()->setVipPoints(10); }, 0},
        {"setMintCount", [] { user()->setMintCount(2); }, 0},
        {"setCurEventPoints", [] { user()->setCurEventPoints(2); }, 0},
        {"setWeekBattleCount", [] { user()->setWeekBattleCount(2); }, 0},
    };
    for (const Case& c : cases) {
        // A new counter in each pass, so it counts only the posts of this row.
        NotificationCounter posts(DB_User::kUserInfoChanged);
        c.change();
        EXPECT_EQ(posts.count(), c.posts) << c.name;
    }
    EXPECT_EQ(user()->getName(), "新名");
    EXPECT_TRUE(user()->isRenamed());
    EXPECT_EQ(user()->getLevel(), 3);
    EXPECT_EQ(user()->getMoney(), 15);
    EXPECT_EQ(user()->getGem(), 15);
}

TEST_F(DB_UserTest, CurrenciesHoldToTheRangeOfIntAndTheCounterToItsCap) {
    user()->setMoney(INT_MAX - 1);
    // INT_MAX - 1 + 5 would overflow, so the sum stops at INT_MAX; the same holds at the lower
    // end. Within that range a currency may go below zero, as the gems do.
    user()->addMoney(5);
    EXPECT_EQ(user()->getMoney(), INT_MAX);
    user()->setMoney(INT_MIN + 1);
    user()->addMoney(-5);
    EXPECT_EQ(user()->getMoney(), INT_MIN);
    EXPECT_EQ(user()->addGem(-3), -3);

    // Only the upper side is limited: adding 10 is cut to the cap of 0, while subtracting 4 goes
    // through to -4.
    user()->addCappedCounter(10);
    EXPECT_EQ(user()->getCappedCounter(), 0) << "the cap is 0";
    user()->addCappedCounter(-4);
    EXPECT_EQ(user()->getCappedCounter(), -4);
}

TEST_F(DB_UserTest, VipPointsRaiseTheLevelUpToFifteen) {
    struct Case {
        const char* name;
        int fromLevel;
        std::function<int()> points;
        int level;
    };
    // Reaching a level's need exactly is enough to leave it. With the need of level 2 the climb
    // passes 0, 1 and 2 and ends at 3. The points are functions, so the table is first read when
    // the row runs.
    const Case cases[] = {
        {"short of level 0's need", 0, [] { return needPoint(0) - 1; }, 0},
        {"level 0's need exactly", 0, [] { return needPoint(0); }, 1},
        {"several levels at once", 0, [] { return needPoint(2); }, 3},
        {"fewer points never lower it", 5, [] { return 0; }, 5},
        {"from 14 past every need", 14, [] { return INT_MAX; }, 15},
        {"15 stays", 15, [] { return INT_MAX; }, 15},
        {"a level without a row stops there", 20, [] { return INT_MAX; }, 20},
    };
    for (const Case& c : cases) {
        loginAtVip(c.fromLevel);
        const int points = c.points();
        user()->setVipPoints(points);
        EXPECT_EQ(user()->getVipLevel(), c.level) << c.name;
        // The points are stored even where the level does not follow them, as with 0 points at
        // level 5.
        EXPECT_EQ(user()->getVipPoints(), points) << c.name;
    }
}

TEST_F(DB_UserTest, VipPowerBuyLimitComesFromTheLevelsRow) {
    loginAtVip(3);
    EXPECT_EQ(user()->getVipPowerBuyLimit(), VipLevelTable::getInstance()->find(3)->getBuyEn());
    EXPECT_GT(user()->getVipPowerBuyLimit(), 0) << "the sample row allows some";
    loginAtVip(20);
    EXPECT_EQ(user()->getVipPowerBuyLimit(), 0) << "no row";
}

TEST_F(DB_UserTest, RunningActivity) {
    struct Case {
        const char* body;
        int id;
        int value;
    };
    // The second field is the id and the third the value; further ones are ignored. With fewer
    // than three, both become 0. A field that is no number counts as 0 by itself, so "1#x#3" still
    // sets the value to 3.
    for (const Case& c : {Case{"1#7#3", 7, 3}, Case{"1#7#3#9", 7, 3}, Case{"1#7", 0, 0}, Case{"", 0, 0},
                          Case{"1#x#3", 0, 3}}) {
        // Starts from 5 and 5, so that a short text is seen to clear the old activity and not
        // merely to leave a 0 that was there before.
        user()->setCurEventInfo("1#5#5");
        user()->setCurEventInfo(c.body);
        EXPECT_EQ(user()->getCurEventId(), c.id) << c.body;
        EXPECT_EQ(user()->getCurEventValue(), c.value) << c.body;
    }

    user()->setCurEventMyRank(5);
    EXPECT_EQ(user()->getCurEventMyRank(), 0) << "no points, no rank";
    // The points have to be set before the rank, since a rank that arrives while they are 0 is
    // dropped and not kept for later.
    user()->setCurEventPoints(30);
    user()->setCurEventMyRank(5);
    EXPECT_EQ(user()->getCurEventMyRank(), 5);
    user()->setCurEventRankList("a#b");
    EXPECT_EQ(user()->getCurEventRankList(), "a#b");
}

TEST_F(DB_UserTest, WeekBattleAttemptsRefuseNegativeCounts) {
    user()->setWeekBattleCount(2);
    user()->setWeekBattleCount(-1);
    EXPECT_EQ(user()->getWeekBattleCount(), 2);
    // A negative amount is refused as such, although 2 - 1 would still be a valid count. The count
    // of purchases below has no such check.
    user()->addWeekBattleCount(-1);
    EXPECT_EQ(user()->getWeekBattleCount(), 2);
    user()->addWeekBattleCount(3);
    EXPECT_EQ(user()->getWeekBattleCount(), 5);
    user()->setWeekBattleBuyCount(-2);
    EXPECT_EQ(user()->getWeekBattleBuyCount(), -2);
}

TEST_F(DB_UserTest, GeneralChangesReachTheGeneralInformation) {
    struct Case {
        const char* name;
        std::function<void()> notify;
        Calls calls;
    };
    // The bag holds the card of general 110001, which is what makes that general owned. No card
    // for the general of fragment 310002 is there, so its change reaches nobody.
    BagManager::getInstance()->init("110001,1#310001,3");
    const Case cases[] = {
        {"a general's card", [] { user()->notifyGeneralItemChange(110001); }, {"7 110001"}},
        {"a fragment of an owned general", [] { user()->notifyFragmentChange(310001); }, {"8 110001"}},
        {"a fragment of a general not owned", [] { user()->notifyFragmentChange(310002); }, {}},
        {"an item the table lacks", [] { user()->notifyFragmentChange(999); }, {}},
        {"every general", [] { user()->notifyGeneralsRefresh(); }, {"9 null"}},
    };
    GeneralChangeRecorder changes;
    for (const Case& c : cases) {
        changes.clear();
        c.notify();
        EXPECT_EQ(changes.texts({110001}), c.calls) << c.name;
    }
}

// The server's clock, as TimeManager shows it, with the device's clock at a chosen moment.
class DB_UserClockTest : public DB_UserTest {
protected:
    // Puts the device's clock at device seconds and the server at server seconds.
    void setClocks(int64_t device, int64_t server) {
        m_clock.set(gxTimevalFromSeconds(static_cast<double>(device)));
        // The offset is device minus server, so the server time is the device time minus the
        // offset. A device 3 hours ahead has an offset of 10800.
        user()->setServerOffset(device - server);
    }
};

TEST_F(DB_UserClockTest, ServerTimeAndWeekdayAreTheServersInEveryDeviceZone) {
    struct Moment {
        const char* server;  // the server's wall clock, UTC+8
        int64_t seconds;
        int weekday;
    };
    // New York's clocks go forward on 2024-03-10 at 15:00 server time, between these moments.
    const Moment moments[] = {
        {"Sunday 2024-03-10 00:00:00", 1710000000, 7}, {"Sunday 2024-03-10 23:59:59", 1710086399, 7},
        {"Monday 2024-03-11 00:00:00", 1710086400, 1}, {"Saturday 2024-03-16 23:59:59", 1710604799, 6},
        {"Thursday 1970-01-01 08:00:00", 0, 4},
    };
    for (const GxDeviceZone& zone : kGxDeviceZones) {
        GxTimeZone timeZone(zone.name);
        // The zone must have taken effect, or the case would prove nothing.
        ASSERT_EQ(GxTimeZone::utcOffsetAt(kGxBeforeNewYorkSwitch), zone.offsetBefore)
            << zone.name << " is not installed";
        ASSERT_EQ(GxTimeZone::utcOffsetAt(kGxAfterNewYorkSwitch), zone.offsetAfter) << zone.name;
        for (const Moment& moment : moments) {
            SCOPED_TRACE(std::string(zone.name) + ", " + moment.server);
            // A device clock 3 hours off the server's, as any device may be.
            setClocks(moment.seconds + 3 * 3600, moment.seconds);
            EXPECT_EQ(user()->getServerTime(), moment.seconds);
            EXPECT_EQ(user()->getWeekday(), moment.weekday);
        }
    }
}

TEST_F(DB_UserClockTest, TheLoginTakesTheOffsetFromTheDevicesClock) {
    GxTimeZone timeZone("America/New_York");
    // The clock has to be set before the login, because the offset is worked out at the moment the
    // reply is parsed.
    m_clock.set(gxTimevalFromSeconds(1710000000.0));
    // Field 14 is the server's time. It is 86399 s ahead of the device, which makes the offset
    // -86399.
    ASSERT_TRUE(user()->parseUserInfo(loginWith({{14, "1710086399"}})));
    EXPECT_EQ(user()->getServerOffset(), 1710000000 - 1710086399);
    EXPECT_EQ(user()->getServerTime(), 1710086399);
    EXPECT_EQ(user()->getWeekday(), 7);
    // One second takes the server from 23:59:59 on Sunday to midnight on Monday, while in New York
    // the device still shows late Saturday morning.
    m_clock.advance(1.0);
    EXPECT_EQ(user()->getWeekday(), 1) << "the server's midnight, not the device's";
    TimeFormat now;
    // TimeManager has to agree with the account record: day 11 and hour 0 are the server's date
    // and hour at UTC+8.
    TimeManager::getInstance()->getCurrentTime(now);
    EXPECT_EQ(now.day, 11);
    EXPECT_EQ(now.hour, 0);
}

}  // namespace
}  // namespace gx::test
