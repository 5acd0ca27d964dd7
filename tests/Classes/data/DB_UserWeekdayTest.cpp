#include <gtest/gtest.h>

#include <cstdint>

#include "Classes/data/DB_User.h"
#include "tests/support/GxDirectorFixture.h"

namespace gx::test {
namespace {

class DB_UserWeekdayTest : public GxDirectorFixture {
protected:
    void TearDown() override {
        DB_User::destroyInstance();
        GxDirectorFixture::TearDown();
    }

    // The weekday at that many seconds since 1970 on the server's clock.
    int weekdayAt(int64_t serverSeconds) {
        DB_User::getInstance()->setServerOffset(static_cast<int64_t>(m_clock.seconds()) - serverSeconds);
        return DB_User::getInstance()->getWeekday();
    }
};

TEST_F(DB_UserWeekdayTest, CountsFromMondayOnTheServersWallClock) {
    constexpr int64_t kHour = 3600;
    constexpr int64_t kDay = 24 * kHour;
    struct Case {
        int64_t seconds;
        int weekday;
    };
    const Case cases[] = {
        {0, 4},                      // Thursday 1 January 1970, 08:00 at the server
        {16 * kHour - 1, 4},         // 23:59:59 there
        {16 * kHour, 5},             // midnight there, still Thursday in UTC
        {3 * kDay + 12 * kHour, 7},  // Sunday
        {4 * kDay, 1},               // Monday
        {-9 * kHour, 3},             // before 1970: Wednesday 23:00 there
        {20444 * kDay + kHour, 1},   // Monday 22 December 2025
    };
    for (const Case& c : cases) {
        EXPECT_EQ(weekdayAt(c.seconds), c.weekday) << c.seconds;
    }
}

}  // namespace
}  // namespace gx::test
