/*
 * Checks that day numbers, dates and weekdays come from a fixed offset to UTC, whatever zone the
 * device is set to.
 */
#include "Classes/base/ServerCalendar.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/GxTimeZone.h"

namespace gx::test {
namespace {

// Moments around midnights of the server's wall clock (16:00 UTC of the day before), leap days among them.
TEST(ServerCalendarTest, DaysAndDatesTurnAtTheServersMidnightInEveryDeviceZone) {
    struct Case {
        int64_t seconds;
        int64_t day;
        int64_t date;
    };
    constexpr int64_t kOffset = ServerCalendar::kUtcOffset;
    // Each midnight is paired with the second before it. For example, 1710086400 plus the eight
    // hours of offset is 1710115200, exactly 19793 days. Times before day 0 must round down: one
    // second earlier is day -1, not 0.
    const Case cases[] = {
        {-kOffset - 1, -1, 19691231},      {-kOffset, 0, 19700101},       {0, 0, 19700101},
        {1710086400 - 1, 19792, 20240310}, {1710086400, 19793, 20240311}, {951753600 - 1, 11015, 20000228},
        {951753600, 11016, 20000229},      {951840000, 11017, 20000301},  {4107513600 - 1, 47540, 21000228},
        {4107513600, 47541, 21000301},
    };
    for (const GxDeviceZone& zone : kGxDeviceZones) {
        // Switches the device zone for this pass of the loop.
        GxTimeZone pinned(zone.name);
        for (const Case& c : cases) {
            EXPECT_EQ(ServerCalendar::dayAt(c.seconds), c.day) << zone.name << " " << c.seconds;
            EXPECT_EQ(ServerCalendar::dateAt(c.seconds), c.date) << zone.name << " " << c.seconds;
        }
    }
    // Adding the offset to INT64_MAX first would overflow.
    EXPECT_EQ(ServerCalendar::dayAt(INT64_MAX), INT64_MAX / 86400) << "no overflow at either end of time";
    // Division truncates towards zero, so the negative end needs one day less.
    EXPECT_EQ(ServerCalendar::dayAt(INT64_MIN), INT64_MIN / 86400 - 1);
    EXPECT_EQ(ServerCalendar::weekdayAt(1710086400), 1) << "2024-03-11, a Monday";
}

}  // namespace
}  // namespace gx::test
