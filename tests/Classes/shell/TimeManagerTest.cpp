/*
 * Checks when timers fall due and how the manager fires them, with wall-clock times given in the
 * server's zone, UTC+8. The clock tests call the static conversions and nextFireTime directly, and
 * repeat them under several device zones to show that the zone has no influence. The manager tests
 * run real timers: a frame advances the device clock and then the scheduler, the manager gathers
 * frame time until it exceeds a second, and a check then fires what is due. Callbacks write to a
 * log that the tests compare. Timers can be added only after start.
 */
#include "Classes/shell/TimeManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxTimeZone.h"

namespace gx::test {
namespace {

// In a match pattern this leaves the field open, so any value fits. In an interval it adds
// nothing, the same as 0, as the case IntervalOfNothingIsNow shows by mixing the two.
constexpr int kAny = -1;

TimeFormat at(int year, int month, int day, int hour, int minute, int second) {
    return TimeFormat{year, month, day, hour, minute, second};
}

// Zero-padded and from year to second, so that a whole moment can be compared as one string and a
// failure prints readable times.
std::string show(const TimeFormat& time) {
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day,
                  time.hour, time.minute, time.second);
    return text;
}

// The next fire time as the server's wall clock, or "never".
std::string nextFire(int mode, const TimeFormat& pattern, const TimeFormat& now) {
    // The function takes the current moment twice, as fields and as seconds. Both come from this
    // one value, so they cannot disagree.
    const int64_t seconds = TimeManager::fromServerFields(now);
    const int64_t next =
        TimeManager::nextFireTime(mode, pattern, TimeManager::toServerFields(seconds), seconds);
    // 0 stands for "no fire time", which is also what makes addTimer refuse a timer.
    return next == 0 ? "never" : show(TimeManager::toServerFields(next));
}

// One row of the table: a pattern, the moment it is asked at and the expected answer. The mode is
// a plain int so that a row can pass a value outside the named modes.
struct NextFireCase {
    const char* name;
    int mode;
    TimeFormat pattern;
    TimeFormat now;
    const char* next;
};

// New York's clocks go forward on 2024-03-10 at 15:00 server time, between the first case's now and its
// fire time.
const NextFireCase kNextFireCases[] = {
    {"At18FromTheMorning", TimeManager::kMatch, at(kAny, kAny, kAny, 18, 0, 0), at(2024, 3, 10, 10, 30, 15),
     "2024-03-10 18:00:00"},
    {"At18AtThatSecond", TimeManager::kMatch, at(kAny, kAny, kAny, 18, 0, 0), at(2024, 3, 10, 18, 0, 0),
     "2024-03-10 18:00:00"},
    {"At18AfterIt", TimeManager::kMatch, at(kAny, kAny, kAny, 18, 0, 0), at(2024, 3, 10, 18, 30, 0),
     "2024-03-11 18:00:00"},
    {"At18LastDayOfTheYear", TimeManager::kMatch, at(kAny, kAny, kAny, 18, 0, 0), at(2024, 12, 31, 19, 0, 0),
     "2025-01-01 18:00:00"},
    {"FullHour", TimeManager::kMatch, at(kAny, kAny, kAny, kAny, 0, 0), at(2024, 3, 10, 10, 30, 15),
     "2024-03-10 11:00:00"},
    {"FullHourAtMidnight", TimeManager::kMatch, at(kAny, kAny, kAny, kAny, 0, 0), at(2024, 2, 29, 23, 30, 0),
     "2024-03-01 00:00:00"},
    {"AllFixedInThePast", TimeManager::kMatch, at(2024, 3, 10, 9, 0, 0), at(2024, 3, 10, 10, 30, 15),
     "never"},
    {"AllFixedAhead", TimeManager::kMatch, at(2024, 3, 10, 10, 30, 16), at(2024, 3, 10, 10, 30, 15),
     "2024-03-10 10:30:16"},
    {"Day31OfA30DayMonth", TimeManager::kMatch, at(kAny, kAny, 31, 0, 0, 0), at(2024, 4, 15, 10, 30, 15),
     "2024-05-01 00:00:00"},
    {"LaterYearStartsTheOpenFieldsAgain", TimeManager::kMatch, at(2025, kAny, kAny, kAny, kAny, kAny),
     at(2024, 3, 10, 10, 30, 15), "2025-01-01 00:00:00"},
    {"PassedMonthCarriesIntoTheYear", TimeManager::kMatch, at(kAny, 2, kAny, kAny, kAny, kAny),
     at(2024, 3, 10, 10, 30, 15), "2025-02-01 00:00:00"},
    {"EveryFieldOpen", TimeManager::kMatch, at(kAny, kAny, kAny, kAny, kAny, kAny),
     at(2024, 3, 10, 10, 30, 15), "2024-03-10 10:30:15"},
    {"IntervalOfASecond", TimeManager::kInterval, at(kAny, kAny, kAny, kAny, kAny, 1),
     at(2024, 3, 10, 10, 30, 15), "2024-03-10 10:30:16"},
    {"IntervalSecondSixtyCarries", TimeManager::kInterval, at(kAny, kAny, kAny, kAny, kAny, 1),
     at(2024, 12, 31, 23, 59, 59), "2025-01-01 00:00:00"},
    {"IntervalDaySumsAcrossTheMonth", TimeManager::kInterval, at(0, 0, 2, 1, 0, 0),
     at(2024, 1, 30, 23, 30, 0), "2024-02-02 00:30:00"},
    {"IntervalMonthThirteenIsNextJanuary", TimeManager::kInterval, at(kAny, 1, kAny, kAny, kAny, kAny),
     at(2024, 12, 15, 8, 0, 0), "2025-01-15 08:00:00"},
    {"IntervalOfNothingIsNow", TimeManager::kInterval, at(0, kAny, 0, kAny, 0, kAny),
     at(2024, 3, 10, 10, 30, 15), "2024-03-10 10:30:15"},
    {"ModeNever", TimeManager::kNever, at(kAny, kAny, kAny, 18, 0, 0), at(2024, 3, 10, 10, 30, 15), "never"},
    {"UnknownModeIsNow", 3, at(kAny, kAny, kAny, 18, 0, 0), at(2024, 3, 10, 10, 30, 15),
     "2024-03-10 10:30:15"},
};

// Kept apart from the tests because it runs twice: once in the device's own zone and again under
// each zone of the list.
void expectTheNextFireTimes() {
    for (const NextFireCase& c : kNextFireCases) {
        EXPECT_EQ(nextFire(c.mode, c.pattern, c.now), c.next) << c.name;
    }
}

TEST(TimeManagerClockTest, ServerFieldsAreUtcPlusEight) {
    // 2024-03-10 10:00:00 UTC.
    constexpr int64_t kMoment = 1710064800;
    // 10:00 UTC plus eight hours is 18:00 on the same date, and the line after takes the fields
    // back to the same second.
    EXPECT_EQ(show(TimeManager::toServerFields(kMoment)), "2024-03-10 18:00:00");
    EXPECT_EQ(TimeManager::fromServerFields(at(2024, 3, 10, 18, 0, 0)), kMoment);
    // 17:59:60 is 18:00:00. Fields beyond their range are carried and not refused, which interval
    // sums such as 59 + 1 seconds depend on.
    EXPECT_EQ(TimeManager::fromServerFields(at(2024, 3, 10, 17, 59, 60)), kMoment) << "second 60 carries";
}

// A clock text shows the server's time of day in any device zone, also across the zone's own switch.
TEST(TimeManagerClockTest, ClockTextsShowTheServersTimeOfDay) {
    // 2024-03-10 10:00:00 UTC is 18:00:00 on the server.
    constexpr int64_t kMoment = 1710064800;
    // Lord Howe is in the list because its daylight saving moves the clock by half an hour, which
    // would expose code that assumes whole hours.
    for (const char* zone : {"UTC", "America/New_York", "Asia/Shanghai", "Australia/Lord_Howe"}) {
        GxTimeZone timeZone(zone);
        EXPECT_EQ(formatClockTime(kMoment), "18:00:00") << zone;
        // 18:00:00 plus 6:05:09 passes midnight and wraps to 00:05:09, since the text carries no
        // date.
        EXPECT_EQ(formatClockTime(kMoment + 6 * 3600 + 5 * 60 + 9), "00:05:09") << zone;
        // These two moments lie an hour before and an hour after New York's switch at 15:00 server
        // time. They are two real hours apart, and the texts must show that in all zones.
        EXPECT_EQ(formatClockTime(kGxBeforeNewYorkSwitch), "14:00:00") << zone;
        EXPECT_EQ(formatClockTime(kGxAfterNewYorkSwitch), "16:00:00") << zone;
    }
}

// The daily reset at 05:00 of the server's clock, whatever the device's zone (New York's switch lies
// between the two last moments): the countdown texts the pursuit event shows.
TEST(TimeManagerClockTest, TheDailyResetComesAtFiveOnTheServersClock) {
    struct Case {
        TimeFormat now;
        const char* countdown;
    };
    // At 04:59:59 one second is left, but at exactly 05:00:00 the count is a full day and not
    // zero. Later in the day it runs to the next morning: from 10:20:30 there are 13:39:30 to
    // midnight and 5 hours more, which gives 18:39:30.
    const Case cases[] = {
        {at(2024, 3, 10, 4, 59, 59), "00:00:01"},  {at(2024, 3, 10, 5, 0, 0), "24:00:00"},
        {at(2024, 3, 10, 10, 20, 30), "18:39:30"}, {at(2024, 2, 29, 23, 0, 0), "06:00:00"},
        {at(2024, 12, 31, 5, 0, 1), "23:59:59"},   {at(2024, 3, 10, 14, 0, 0), "15:00:00"},
        {at(2024, 3, 10, 16, 0, 0), "13:00:00"},
    };
    // The zone object lives for one pass of the loop, so the conversions and the countdown below
    // run while that zone is set.
    for (const char* zone : {"UTC", "America/New_York", "Asia/Shanghai"}) {
        GxTimeZone timeZone(zone);
        for (const Case& c : cases) {
            const int64_t now = TimeManager::fromServerFields(c.now);
            EXPECT_EQ(formatCountdown(static_cast<int>(TimeManager::secondsUntilDailyReset(now))),
                      c.countdown)
                << show(c.now) << " in " << zone;
        }
    }
}

TEST(TimeManagerClockTest, NextFireTimes) {
    expectTheNextFireTimes();
}

TEST(TimeManagerClockTest, NoDeviceTimeZoneMovesATimer) {
    // Each zone must have taken effect, or the test would prove nothing: New York's offset differs on the
    // two sides of its change.
    for (const GxDeviceZone& zone : kGxDeviceZones) {
        SCOPED_TRACE(zone.name);
        GxTimeZone timeZone(zone.name);
        // An assertion and not an expectation: if the zone did not take effect, the checks below
        // would pass without testing anything, so the test ends here.
        ASSERT_EQ(GxTimeZone::utcOffsetAt(kGxBeforeNewYorkSwitch), zone.offsetBefore)
            << "the zone is not installed";
        ASSERT_EQ(GxTimeZone::utcOffsetAt(kGxAfterNewYorkSwitch), zone.offsetAfter);
        expectTheNextFireTimes();
        // The plain conversion is repeated under the zone too, so a fault there can be told from
        // one in the search for the next fire time.
        EXPECT_EQ(show(TimeManager::toServerFields(1710064800)), "2024-03-10 18:00:00");
    }
}

// The manager on the director's scheduler, with the game clock at a chosen server time. Frames move the
// device clock and the scheduler together.
class TimeManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The server offset lives in this singleton. Destroying it before and after a test keeps a
        // clock set by one test from reaching the next.
        DB_User::destroyInstance();
    }

    void TearDown() override {
        DB_User::destroyInstance();
        GameFixture::TearDown();
    }

    void setServerNow(const TimeFormat& time) {
        // The offset is device time minus server time, so a device clock at 1000 and a wanted
        // moment of 400 give 600. It is fixed at this call, and later frames move the game clock
        // on from the chosen moment.
        DB_User::getInstance()->setServerOffset(m_clock.now().tv_sec - TimeManager::fromServerFields(time));
    }

    void frame(float dt) {
        // The clock moves first so that a check run by the update sees the time at the end of the
        // frame. A frame of 1.01 s from 17:59:59 is therefore checked at 18:00:00.
        m_clock.advance(dt);
        director()->getScheduler()->update(dt);
    }

    // A check: 1.5 s in three frames (1.0 s alone would not exceed the second).
    void check() {
        // Half seconds are exact in binary floating point, so two of them make exactly 1.0 and the
        // third is sure to be the one that passes the limit.
        frame(0.5f);
        frame(0.5f);
        frame(0.5f);
    }

    // Adds a timer whose callback logs "name@time" and then runs then, when given.
    int add(const std::string& name, const TimeFormat& pattern, int mode, bool repeat,
            std::function<void()> then = nullptr) {
        // Returns the manager's id for the timer, or 0 when it is refused. The callback holds
        // copies of name and then, so both outlive this call.
        return timers()->addTimer(
            [this, name, then](TimeFormat time) {
                // Logged before then runs, so the entry is there even when the callback removes
                // its own timer.
                m_log.push_back(name + "@" + show(time));
                if (then) {
                    then();
                }
            },
            pattern.year, pattern.month, pattern.day, pattern.hour, pattern.minute, pattern.second, mode,
            repeat);
    }

    // Fires at every check.
    int addEveryCheck(const std::string& name, std::function<void()> then = nullptr) {
        // An interval of zeros is due at the very moment it is reckoned from. It is therefore due
        // again at the next check, but it does not fire twice within one.
        return add(name, at(0, 0, 0, 0, 0, 0), TimeManager::kInterval, true, std::move(then));
    }

    static TimeManager* timers() { return TimeManager::getInstance(); }

    std::vector<std::string> m_log;
};

TEST_F(TimeManagerTest, NothingIsAddedOrCheckedBeforeStart) {
    setServerNow(at(2024, 3, 10, 10, 30, 15));
    // Before start the answer is 0, the same as for a timer that can never fire, and the timer is
    // not kept for later.
    EXPECT_EQ(addEveryCheck("early"), 0);
    check();
    EXPECT_TRUE(m_log.empty());
    EXPECT_FALSE(timers()->isStarted());
}

TEST_F(TimeManagerTest, IdsCountFromOneAndARefusedTimerUsesNone) {
    setServerNow(at(2024, 3, 10, 10, 30, 15));
    timers()->start();
    // Both refusals have no next fire time: the first pattern is fixed in the past and the second
    // has the mode that never fires. Neither uses up an id, so the next timer gets 1.
    EXPECT_EQ(add("past", at(2024, 3, 10, 9, 0, 0), TimeManager::kMatch, false), 0);
    EXPECT_EQ(add("never", at(kAny, kAny, kAny, 18, 0, 0), TimeManager::kNever, false), 0);
    EXPECT_EQ(add("first", at(kAny, kAny, kAny, 18, 0, 0), TimeManager::kMatch, false), 1);
    EXPECT_EQ(add("second", at(kAny, kAny, kAny, 18, 0, 0), TimeManager::kMatch, false), 2);
    timers()->start();
    EXPECT_EQ(addEveryCheck("third"), 3) << "a later start keeps the timers and their ids";
    check();
    // 1.5 s after 10:30:15 the clock reads 10:30:16. The two timers set for 18:00 are still
    // waiting, so the log holds one entry.
    EXPECT_EQ(m_log, std::vector<std::string>{"third@2024-03-10 10:30:16"});
}

TEST_F(TimeManagerTest, ACheckComesWhenTheFrameTimeExceedsASecondAndKeepsTheExcess) {
    setServerNow(at(2024, 3, 10, 10, 30, 15));
    timers()->start();
    addEveryCheck("tick");
    // The second column is the running total of checks, not those of the one frame. The gathered
    // time runs 0.5, 1.0, 1.5 (check, 0.5 left), 0.9, 1.1 (check, 0.1 left), 3.3 (check, 2.3
    // left), 2.3 (check, 1.3 left), 1.3 (check, 0.3 left) and 0.3.
    const struct {
        float dt;
        size_t checks;
    } frames[] = {
        {0.5f, 0}, {0.5f, 0},  // exactly 1.0 s: not yet
        {0.5f, 1},             // 1.5 s: a check, 0.5 s kept
        {0.4f, 1}, {0.2f, 2},  // 1.1 s
        {3.2f, 3},             // one check a frame, however long: 2.3 s kept
        {0.0f, 4}, {0.0f, 5},  // the excess goes on giving a check a frame while it exceeds a second
        {0.0f, 5},
    };
    for (const auto& f : frames) {
        frame(f.dt);
        EXPECT_EQ(m_log.size(), f.checks) << "after a frame of " << f.dt;
    }
}

TEST_F(TimeManagerTest, DueTimersFireInIdOrderWithTheTimeOfTheCheck) {
    setServerNow(at(2024, 3, 10, 17, 59, 58));
    timers()->start();
    add("six", at(kAny, kAny, kAny, 18, 0, 0), TimeManager::kMatch, false);
    add("inTwo", at(kAny, kAny, kAny, kAny, kAny, 2), TimeManager::kInterval, false);
    add("later", at(kAny, kAny, kAny, 18, 0, 5), TimeManager::kMatch, false);
    check();
    EXPECT_TRUE(m_log.empty()) << "17:59:59 is before both";
    // Now 4.5 s have passed since 17:59:58, so this single check comes at 18:00:02. Both timers
    // were due at 18:00:00, yet the callbacks receive the time of the check.
    frame(3.0f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"six@2024-03-10 18:00:02", "inTwo@2024-03-10 18:00:02"}))
        << "the check's time, not the timers' due time";
    // The long frame left 2.5 s over, so the next four half-second frames give a check each, up to
    // 18:00:04. The sixth frame gives the one at 18:00:05 that fires "later". The remaining frames
    // show that nothing fires a second time.
    for (int i = 0; i < 6; ++i) {
        check();
    }
    ASSERT_EQ(m_log.size(), 3u) << "one-shot timers go after firing";
    EXPECT_EQ(m_log[2], "later@2024-03-10 18:00:05");
}

TEST_F(TimeManagerTest, RepeatingTimersAreRescheduledFromTheirFiring) {
    setServerNow(at(2024, 3, 10, 17, 59, 59));
    timers()->start();
    // Added first and so given the lower id, which decides the order when both are due in the same
    // check further down.
    add("every3", at(kAny, kAny, kAny, kAny, kAny, 3), TimeManager::kInterval, true);
    add("daily", at(kAny, kAny, kAny, 18, 0, 0), TimeManager::kMatch, true);
    // Each frame is just over a second and so gives one check. The interval timer, added at
    // 17:59:59, is due at 18:00:02, and its next firing is counted from there: 18:00:05.
    for (int i = 0; i < 6; ++i) {
        frame(1.01f);
    }
    // Checks at 18:00:00 to 18:00:05.
    EXPECT_EQ(m_log, (std::vector<std::string>{"daily@2024-03-10 18:00:00", "every3@2024-03-10 18:00:02",
                                               "every3@2024-03-10 18:00:05"}))
        << "a daily timer fires once, not again in the second after the one it matched";
    m_log.clear();
    // The game clock jumps almost a day. The interval timer has been due since 18:00:08 of the day
    // before, but it fires once and does not make up for the firings it missed.
    setServerNow(at(2024, 3, 11, 17, 59, 59));
    frame(1.01f);
    EXPECT_EQ(m_log, (std::vector<std::string>{"every3@2024-03-11 18:00:00", "daily@2024-03-11 18:00:00"}))
        << "due in the same check: id order";
}

TEST_F(TimeManagerTest, CallbacksMayAddAndRemoveTimers) {
    setServerNow(at(2024, 3, 10, 10, 30, 15));
    timers()->start();
    int own = 0;
    int victim = 0;
    bool added = false;
    addEveryCheck("adder", [this, &added] {
        // The adder fires at each check, so without this flag it would add another timer every
        // time and the second log would grow.
        if (!added) {
            added = true;
            addEveryCheck("added");
        }
    });
    // The id is known only after the timer is added, so the callback captures the variable by
    // reference and reads it when it fires. The remover below does the same with victim.
    own = addEveryCheck("selfRemover", [&own] { timers()->removeTimer(own); });
    addEveryCheck("remover", [&victim] { timers()->removeTimer(victim); });
    victim = addEveryCheck("victim");
    // No timer has this id, and the expected logs show that removing it disturbs none of the
    // others.
    timers()->removeTimer(99);

    // The timers are walked in id order. The remover has id 3 and the victim 4, so the victim is
    // taken out in the same check before its turn comes. "added" gets id 5 during the walk but is
    // left for the next check.
    check();
    EXPECT_EQ(m_log, (std::vector<std::string>{"adder@2024-03-10 10:30:16", "selfRemover@2024-03-10 10:30:16",
                                               "remover@2024-03-10 10:30:16"}))
        << "the added timer waits for the next check; the removed one, though due, does not fire";
    m_log.clear();
    // The first call left 0.5 s over, so this one passes a second on its second frame, 2.5 s after
    // the start, which is 10:30:17. The third frame brings the gathered time to exactly 1.0 s and
    // gives no further check.
    check();
    EXPECT_EQ(m_log, (std::vector<std::string>{"adder@2024-03-10 10:30:17", "remover@2024-03-10 10:30:17",
                                               "added@2024-03-10 10:30:17"}));
}

}  // namespace
}  // namespace gx::test
