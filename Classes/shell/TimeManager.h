#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "Classes/base/ServerCalendar.h"
#include "engine/base/GxObject.h"

namespace gx {
class GxScheduler;
}

// A moment on the server's wall clock (UTC+8): what every timer callback receives.
struct TimeFormat {
    int year = 0;    // four digits
    int month = 0;   // 1 to 12
    int day = 0;     // 1 to 31
    int hour = 0;    // 0 to 23
    int minute = 0;  // 0 to 59
    int second = 0;  // 0 to 59
};

// Timers on the game clock, the server's time as the account record keeps it (DB_User::getServerTime),
// so timed events happen at the server's times whatever the device's clock and time zone say. A timer is a
// six-field pattern with a callback, fired at the next moment that matches the pattern (kMatch) or after
// the interval the pattern gives (kInterval), once or repeatedly. The timers are examined once a second of
// scheduler time, after start.
//
// Times are whole seconds since 1970 UTC; the pattern's fields are the server's wall clock, UTC+8, turned
// to and from seconds without the device's time zone. Main thread only.
class TimeManager : public gx::GxObject {
public:
    using Callback = std::function<void(TimeFormat)>;

    // The modes of a pattern. kMatch: a negative field is open, 0 or more fixes it. kInterval: a field of
    // 1 or more is the interval in its unit; other values add nothing. kNever (0) never fires.
    static constexpr int kNever = 0;
    static constexpr int kMatch = 1;
    static constexpr int kInterval = 2;
    // The server's wall clock is this far ahead of UTC.
    static constexpr int64_t kServerUtcOffset = ServerCalendar::kUtcOffset;
    // The hour of the server's wall clock at which the daily counts start again.
    static constexpr int kDailyResetHour = 5;

    // Made on the first call; the game keeps it for the whole run.
    static TimeManager* getInstance();
    // The manager if made, else null: for timers' owners letting go after the close has let it go.
    static TimeManager* getExistingInstance();
    // For tests, which start each case from a fresh one.
    static void destroyInstance();

    // The first call drops every timer and schedules the once-a-second check on the director's scheduler
    // (priority 0); later calls do nothing.
    void start();
    bool isStarted() const { return m_started; }

    // The game clock now, as the server's wall-clock fields.
    void getCurrentTime(TimeFormat& time) const;

    // The new timer's id (1, 2, 3, ...), or 0, keeping nothing and using no id, before start or when the
    // pattern has no next fire time. repeat: rescheduled after each firing; otherwise removed.
    int addTimer(Callback callback, int year, int month, int day, int hour, int minute, int second, int mode,
                 bool repeat);
    // An id that is not there does nothing.
    void removeTimer(int id);
    // The timers waiting to fire.
    size_t getTimerCount() const { return m_timers.size(); }

    // The scheduler's per-frame call: a check on the first frame at which the gathered frame time exceeds
    // 1 s (the excess is kept; at most one check a frame). A check calls every timer due at its start, in
    // id order, with the check's time; a timer removed by an earlier callback of the same check does not
    // fire, and one added by a callback is first examined at the next check.
    void update(float dt) override;
    // Gives a fired repeating timer its next fire time, or removes it when its pattern has none.
    void rescheduleTimer(int id, const TimeFormat& current, int64_t now);

    // The next fire time, in seconds, of the pattern in mode from the current fields (the fields of now),
    // or 0 for never: a time before now. A match at the current second counts. Overflowing fields carry
    // into the next ones (second 60, day 32, month 13).
    static int64_t nextFireTime(int mode, const TimeFormat& pattern, const TimeFormat& current, int64_t now);

    // Seconds since 1970 UTC to the server's wall-clock fields, and back (overflowing fields carry).
    static TimeFormat toServerFields(int64_t seconds);
    static int64_t fromServerFields(const TimeFormat& fields);
    // Seconds from now to the next daily reset (kDailyResetHour:00:00 of the server's wall clock): 1 to
    // 86400, a whole day at the reset itself.
    static int64_t secondsUntilDailyReset(int64_t now);
    // The weekday of the server's wall clock at seconds since 1970 UTC, 1 Monday to 7 Sunday.
    static int weekdayAt(int64_t seconds);
    // The weekday of a date of the server's calendar, counted the same way (overflowing fields carry: the
    // 32nd of a month is the next month's first).
    static int weekdayOf(int year, int month, int day);

private:
    struct Timer {
        int mode = kNever;
        TimeFormat pattern;
        int64_t nextFireTime = 0;
        bool repeat = false;
        Callback callback;
    };

    TimeManager() = default;
    ~TimeManager() override;

    bool m_started = false;
    int m_lastTimerId = 0;
    float m_accumulator = 0.0f;
    std::map<int, Timer> m_timers;
    gx::GxScheduler* m_scheduler = nullptr;  // retained while the check is scheduled
};

// The time of day of the server's wall clock (UTC+8) at seconds since 1970 UTC, "HH:MM:SS": what every
// clock text of the game shows, whatever the device's time zone.
std::string formatClockTime(int64_t seconds);
