#pragma once

#include <string>

class EventBattlefieldRecord;

// The pursuit event's moments as its pages write them, on the server's calendar (UTC+8): the weekday of a
// date is the one the server's players see, whatever the device's time zone. No state; main thread only
// (as the pages that call it).
class EventCalendar {
public:
    // "2014/7/3": the numbers without leading zeros.
    static std::string dateText(int year, int month, int day);
    // " 9:05", "14:30", "10:00": a blank before an hour under 10, the minute in two digits.
    static std::string clockText(int hour, int minute);
    // 0 "周日", 1 "周一" ... 6 "周六"; any other number "".
    static std::string weekdayName(int weekday);
    // The name of the date's weekday on the server's calendar.
    static std::string weekdayNameOf(int year, int month, int day);
    // "2014/7/3 (周四)  9:05" followed by the suffix ("开始", "结束").
    static std::string momentLine(int year, int month, int day, int hour, int minute,
                                  const std::string& suffix);
    // The event's opening line ("…开始") and closing line ("…结束"); "" for a moment the record cannot read.
    static std::string openingLine(const EventBattlefieldRecord& event);
    static std::string closingLine(const EventBattlefieldRecord& event);
};
