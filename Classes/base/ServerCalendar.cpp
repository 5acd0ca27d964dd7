#include "Classes/base/ServerCalendar.h"

namespace ServerCalendar {

namespace {

constexpr int64_t kDay = 24 * 3600;

int64_t floorDivide(int64_t value, int64_t divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

}  // namespace

int64_t dayAt(int64_t seconds) {
    // The offset is added to the time of day only, so that no moment overflows.
    int64_t utcDay = seconds / kDay;
    int64_t timeOfDay = seconds % kDay;
    if (timeOfDay < 0) {
        --utcDay;
        timeOfDay += kDay;
    }
    return utcDay + (timeOfDay + kUtcOffset) / kDay;
}

int64_t dateAt(int64_t seconds) {
    // Days to the proleptic Gregorian date, by eras of 400 years (146097 days) counted from 0000-03-01, so
    // that a leap day ends its year.
    const int64_t shifted = dayAt(seconds) + 719468;
    const int64_t era = floorDivide(shifted, 146097);
    const int64_t dayOfEra = shifted - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return year * 10000 + month * 100 + day;
}

int weekdayAt(int64_t seconds) {
    // 1970-01-01, day 0 of the server's calendar, was a Thursday (4).
    const int64_t fromMonday = ((dayAt(seconds) + 3) % 7 + 7) % 7;
    return static_cast<int>(fromMonday) + 1;
}

}  // namespace ServerCalendar
