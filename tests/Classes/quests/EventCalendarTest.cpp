/*
 * Pins down the texts the event calendar shows: padded clock times, dates, Chinese weekday names
 * and the opening and closing lines of a battlefield event. Weekdays are checked under each listed
 * device zone, because the server's calendar must decide them wherever the device is. The line
 * tests build event records from single XML rows and read both moments back as text.
 */
#include "Classes/quests/EventCalendar.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>
#include <string>

#include "Classes/base/TableRow.h"
#include "Classes/data/EventBattlefieldRecord.h"
#include "Classes/shell/TimeManager.h"
#include "tests/support/GxTimeZone.h"

namespace gx::test {
namespace {

// The row belongs to the local document, which is destroyed on return, so the record must keep
// nothing that points into it.
std::unique_ptr<EventBattlefieldRecord> eventWith(const std::string& open, const std::string& end) {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* row = document.NewElement("e");
    row->SetAttribute("ID", 1);
    row->SetAttribute("Time_Open", open.c_str());
    row->SetAttribute("Time_End", end.c_str());
    return EventBattlefieldRecord::create(TableRow(*row));
}

TEST(EventCalendarTest, ClockTextsPadTheMinuteAndBlankTheShortHour) {
    struct Case {
        int hour;
        int minute;
        const char* text;
    };
    // A one-digit hour gets a leading blank and a one-digit minute a leading zero, so the texts
    // here are five characters wide: 0 and 9 give " 0:09".
    const Case cases[] = {
        {9, 0, " 9:00"},  {9, 5, " 9:05"},   {9, 30, " 9:30"}, {14, 0, "14:00"},
        {14, 5, "14:05"}, {14, 30, "14:30"}, {0, 9, " 0:09"},  {10, 10, "10:10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventCalendar::clockText(c.hour, c.minute), c.text) << c.hour << ":" << c.minute;
    }
    EXPECT_EQ(EventCalendar::dateText(2014, 7, 3), "2014/7/3");
    EXPECT_EQ(EventCalendar::dateText(2024, 12, 31), "2024/12/31");
}

TEST(EventCalendarTest, WeekdaysAreTheServerCalendarsInEveryDeviceZone) {
    struct Case {
        int year;
        int month;
        int day;
        int weekday;  // 1 Monday to 7 Sunday
        const char* name;
    };
    const Case cases[] = {
        {2014, 7, 3, 4, "周四"},  {2024, 3, 10, 7, "周日"}, {2025, 12, 22, 1, "周一"},
        {2000, 2, 29, 2, "周二"}, {1970, 1, 1, 4, "周四"},  {2030, 12, 31, 2, "周二"},
        {2014, 10, 4, 6, "周六"}, {2014, 10, 3, 5, "周五"}, {2014, 10, 1, 3, "周三"},
    };
    for (const GxDeviceZone& zone : kGxDeviceZones) {
        GxTimeZone pinned(zone.name);
        for (const Case& c : cases) {
            EXPECT_EQ(TimeManager::weekdayOf(c.year, c.month, c.day), c.weekday)
                << zone.name << " " << c.year << "/" << c.month << "/" << c.day;
            EXPECT_EQ(EventCalendar::weekdayNameOf(c.year, c.month, c.day), c.name) << zone.name;
        }
        // Midnight at the server is still the day before in UTC: the server's date decides.
        EXPECT_EQ(TimeManager::weekdayAt(TimeManager::fromServerFields(TimeFormat{2014, 7, 3, 0, 0, 0})), 4)
            << zone.name;
    }
    // Names count from 0 for Sunday, so 7 is out of range here, although weekdayOf answers 7 for
    // Sunday.
    EXPECT_EQ(EventCalendar::weekdayName(-1), "");
    EXPECT_EQ(EventCalendar::weekdayName(7), "");
    EXPECT_EQ(EventCalendar::weekdayName(0), "周日");
}

TEST(EventCalendarTest, LinesTellTheDateWeekdayAndTimeOrNothingForAShortMoment) {
    GxTimeZone pinned("America/New_York");
    // The two blanks before 9:05 are the separator and the hour's padding; 14:30 below has the
    // separator alone.
    EXPECT_EQ(EventCalendar::momentLine(2014, 7, 3, 9, 5, "开始"), "2014/7/3 (周四)  9:05开始");
    const auto event = eventWith("2014/7/3/9/5", "2014/7/10/14/30");
    EXPECT_EQ(EventCalendar::openingLine(*event), "2014/7/3 (周四)  9:05开始");
    EXPECT_EQ(EventCalendar::closingLine(*event), "2014/7/10 (周四) 14:30结束");
    // Four numbers lack the minute, and an empty text lacks everything; both give an empty line,
    // not a partial one.
    const auto shortMoments = eventWith("2014/7/3/9", "");
    EXPECT_EQ(EventCalendar::openingLine(*shortMoments), "");
    EXPECT_EQ(EventCalendar::closingLine(*shortMoments), "");
}

}  // namespace
}  // namespace gx::test
