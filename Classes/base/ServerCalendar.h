#pragma once

#include <cstdint>

// The server's calendar: its wall clock runs this far ahead of UTC, whatever the device's time zone, and
// the account record, the clock's timers and the local server all count days and weekdays on it.
namespace ServerCalendar {

constexpr int64_t kUtcOffset = 8 * 3600;

// The day of the server's wall clock at seconds since 1970 UTC, counted from its 1970-01-01 (day 0): two
// moments fall on different days exactly when a midnight of the server's wall clock lies between them.
int64_t dayAt(int64_t seconds);

// The date of that day as the number yyyymmdd (20240310 for 2024-03-10).
int64_t dateAt(int64_t seconds);

// The weekday of the server's wall clock at seconds since 1970 UTC, 1 Monday to 7 Sunday.
int weekdayAt(int64_t seconds);

}  // namespace ServerCalendar
