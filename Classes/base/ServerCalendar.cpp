#include "Classes/base/ServerCalendar.h"

namespace ServerCalendar {

int weekdayAt(int64_t seconds) {
    constexpr int64_t kDay = 24 * 3600;
    // 1970-01-01, day 0 of the server's calendar, was a Thursday (4).
    const int64_t wallSeconds = seconds + kUtcOffset;
    const int64_t day = wallSeconds / kDay - (wallSeconds % kDay < 0 ? 1 : 0);
    const int64_t fromMonday = ((day + 3) % 7 + 7) % 7;
    return static_cast<int>(fromMonday) + 1;
}

}  // namespace ServerCalendar
