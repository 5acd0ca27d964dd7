/*
 * Turns dates and clock times into the text of the event pages. openingLine and closingLine differ
 * only in the record's getter and the suffix; both go through lineOf, which reads the moment and
 * gives it to momentLine, where date, weekday and clock are joined. The functions keep nothing
 * between calls.
 */
#include "Classes/quests/EventCalendar.h"

#include "Classes/base/TextUtils.h"
#include "Classes/data/EventBattlefieldRecord.h"
#include "Classes/shell/TimeManager.h"

namespace {

using Moment = bool (EventBattlefieldRecord::*)(int&, int&, int&, int&, int&) const;

std::string lineOf(const EventBattlefieldRecord& event, Moment moment, const std::string& suffix) {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    // The getter fills the five numbers through references. When it reports failure they are not
    // used, and the caller gets an empty line instead of a date of zeros.
    if (!(event.*moment)(year, month, day, hour, minute)) {
        return "";
    }
    return EventCalendar::momentLine(year, month, day, hour, minute, suffix);
}

}  // namespace

std::string EventCalendar::dateText(int year, int month, int day) {
    return intToString(year) + "/" + intToString(month) + "/" + intToString(day);
}

std::string EventCalendar::clockText(int hour, int minute) {
    // The blank keeps one-digit hours as long as two-digit ones: 9 becomes " 9", 14 stays "14".
    std::string text = hour > 9 ? intToString(hour) : " " + intToString(hour);
    if (minute == 0) {
        return text + ":00";
    }
    // Minute 5 gives ":0" and "5", so ":05"; minute 30 gives ":30".
    return text + (minute > 9 ? ":" : ":0") + intToString(minute);
}

std::string EventCalendar::weekdayName(int weekday) {
    static const char* const kNames[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    // The range is checked before the array is read, so -1 or 7 gives "" and not a read outside
    // the names.
    return weekday >= 0 && weekday < 7 ? kNames[weekday] : "";
}

// The remainder moves only Sunday: 7 % 7 is 0, the first name, while Thursday's 4 stays 4.
std::string EventCalendar::weekdayNameOf(int year, int month, int day) {
    // The clock counts Monday 1 to Sunday 7; the names start from Sunday.
    return weekdayName(TimeManager::weekdayOf(year, month, day) % 7);
}

std::string EventCalendar::momentLine(int year, int month, int day, int hour, int minute,
                                      const std::string& suffix) {
    return dateText(year, month, day) + " (" + weekdayNameOf(year, month, day) + ") " +
           clockText(hour, minute) + suffix;
}

std::string EventCalendar::openingLine(const EventBattlefieldRecord& event) {
    return lineOf(event, &EventBattlefieldRecord::getOpenTime, "开始");
}

std::string EventCalendar::closingLine(const EventBattlefieldRecord& event) {
    return lineOf(event, &EventBattlefieldRecord::getEndTime, "结束");
}
