#pragma once

#include <cstdint>

// The server's calendar: its wall clock runs this far ahead of UTC, whatever the device's time zone, and
// the account record and the clock's timers both count weekdays on it.
namespace ServerCalendar {

constexpr int64_t kUtcOffset = 8 * 3600;

// The weekday of the server's wall clock at seconds since 1970 UTC, 1 Monday to 7 Sunday.
int weekdayAt(int64_t seconds);

}  // namespace ServerCalendar
