#include "Classes/shell/TimeManager.h"

#include <algorithm>
#include <array>
#include <climits>
#include <ctime>
#include <vector>

#include "Classes/base/ServerCalendar.h"
#include "Classes/base/TextUtils.h"
#include "Classes/data/DB_User.h"
#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"

namespace {

TimeManager* s_instance = nullptr;

// A pattern's fields from the second up to the year, the order the carry walk goes in.
using Fields = std::array<int64_t, 6>;
constexpr size_t kSecond = 0;
constexpr size_t kDay = 3;
constexpr size_t kMonth = 4;

Fields reversed(const TimeFormat& time) {
    return {time.second, time.minute, time.hour, time.day, time.month, time.year};
}

// The difference, held to the range of int.
int offsetField(int value, int base) {
    const int64_t field = static_cast<int64_t>(value) - base;
    return static_cast<int>(std::clamp<int64_t>(field, INT_MIN, INT_MAX));
}

// What an open field below a field that moved starts again from.
int64_t minimumOf(size_t position) {
    return position == kDay || position == kMonth ? 1 : 0;
}

}  // namespace

TimeManager* TimeManager::getInstance() {
    if (!s_instance) {
        s_instance = new TimeManager();
    }
    return s_instance;
}

TimeManager* TimeManager::getExistingInstance() {
    return s_instance;
}

void TimeManager::destroyInstance() {
    if (!s_instance) {
        return;
    }
    TimeManager* instance = s_instance;
    s_instance = nullptr;
    instance->m_timers.clear();
    if (instance->m_scheduler) {
        instance->m_scheduler->unscheduleUpdateForTarget(instance);
    }
    instance->release();
}

// Unscheduling releases the scheduler's hold on this object, so it only dies through destroyInstance.
TimeManager::~TimeManager() {
    if (m_scheduler) {
        m_scheduler->release();
    }
}

void TimeManager::start() {
    if (m_started) {
        return;
    }
    m_started = true;
    m_accumulator = 0.0f;
    m_timers.clear();
    m_scheduler = gx::GxDirector::sharedDirector()->getScheduler();
    m_scheduler->retain();
    m_scheduler->scheduleUpdateForTarget(this, 0, false);
}

void TimeManager::getCurrentTime(TimeFormat& time) const {
    time = toServerFields(DB_User::getInstance()->getServerTime());
}

int TimeManager::addTimer(Callback callback, int year, int month, int day, int hour, int minute, int second,
                          int mode, bool repeat) {
    if (!m_started) {
        return 0;
    }
    const int64_t now = DB_User::getInstance()->getServerTime();
    TimeFormat current;
    getCurrentTime(current);
    const TimeFormat pattern{year, month, day, hour, minute, second};
    const int64_t next = nextFireTime(mode, pattern, current, now);
    if (next == 0) {
        return 0;
    }
    const int id = ++m_lastTimerId;
    m_timers[id] = Timer{mode, pattern, next, repeat, std::move(callback)};
    return id;
}

void TimeManager::removeTimer(int id) {
    m_timers.erase(id);
}

void TimeManager::update(float dt) {
    if (!m_started) {
        return;
    }
    m_accumulator += dt;
    if (!(m_accumulator > 1.0f)) {
        return;
    }
    m_accumulator -= 1.0f;
    if (m_timers.empty()) {
        return;
    }
    const int64_t now = DB_User::getInstance()->getServerTime();
    const TimeFormat current = toServerFields(now);
    // The check examines the timers due at its start; those that callbacks add wait for the next one.
    std::vector<int> due;
    for (const auto& [id, timer] : m_timers) {
        if (timer.nextFireTime <= now) {
            due.push_back(id);
        }
    }
    for (const int id : due) {
        auto found = m_timers.find(id);
        // Removed by an earlier callback of this check: its owner may be gone.
        if (found == m_timers.end()) {
            continue;
        }
        const bool repeat = found->second.repeat;
        // A copy: the callback may remove its own timer.
        const Callback callback = found->second.callback;
        if (callback) {
            callback(current);
        }
        if (repeat) {
            rescheduleTimer(id, current, now);
        } else {
            removeTimer(id);
        }
    }
}

void TimeManager::rescheduleTimer(int id, const TimeFormat& current, int64_t now) {
    auto found = m_timers.find(id);
    if (found == m_timers.end()) {
        return;
    }
    Timer& timer = found->second;
    // A matching timer matches the second it has just fired in: it goes on from the second after.
    const int64_t next = timer.mode == kMatch
                             ? nextFireTime(timer.mode, timer.pattern, toServerFields(now + 1), now + 1)
                             : nextFireTime(timer.mode, timer.pattern, current, now);
    if (next == 0) {
        m_timers.erase(found);
    } else {
        timer.nextFireTime = next;
    }
}

int64_t TimeManager::nextFireTime(int mode, const TimeFormat& pattern, const TimeFormat& current,
                                  int64_t now) {
    if (mode == kNever) {
        return 0;
    }
    const Fields wanted = reversed(pattern);
    Fields w = reversed(current);
    if (mode == kInterval) {
        for (size_t p = 0; p < w.size(); ++p) {
            if (wanted[p] >= 1) {
                w[p] += wanted[p];
            }
        }
    } else if (mode == kMatch) {
        // From the second up: a fixed field below its value lets the open fields under it start again;
        // one past its value carries into the next open field above, which then moves on by one.
        bool carry = false;
        std::vector<size_t> open;
        const auto resetOpen = [&] {
            for (const size_t q : open) {
                w[q] = minimumOf(q);
            }
        };
        for (size_t p = 0; p < w.size(); ++p) {
            if (wanted[p] < 0) {
                if (carry) {
                    w[p] += 1;
                    resetOpen();
                }
                open.push_back(p);
                carry = false;
                continue;
            }
            if (w[p] > wanted[p]) {
                carry = true;
            } else if (w[p] < wanted[p]) {
                resetOpen();
                carry = false;
            }
            w[p] = wanted[p];
        }
    }
    for (const int64_t field : w) {
        if (field < INT_MIN / 2 || field > INT_MAX / 2) {
            return 0;
        }
    }
    const int64_t next = fromServerFields(TimeFormat{static_cast<int>(w[5]), static_cast<int>(w[4]),
                                                     static_cast<int>(w[3]), static_cast<int>(w[2]),
                                                     static_cast<int>(w[1]), static_cast<int>(w[kSecond])});
    return next < now ? 0 : next;
}

TimeFormat TimeManager::toServerFields(int64_t seconds) {
    const time_t wallClock = static_cast<time_t>(seconds + kServerUtcOffset);
    std::tm fields{};
    if (!gmtime_r(&wallClock, &fields)) {
        return TimeFormat{};
    }
    return TimeFormat{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                      fields.tm_hour,        fields.tm_min,     fields.tm_sec};
}

int64_t TimeManager::fromServerFields(const TimeFormat& time) {
    std::tm fields{};
    fields.tm_year = offsetField(time.year, 1900);
    fields.tm_mon = offsetField(time.month, 1);
    fields.tm_mday = time.day;
    fields.tm_hour = time.hour;
    fields.tm_min = time.minute;
    fields.tm_sec = time.second;
    // timegm: the fields as UTC, overflowing ones carried, whatever the process's time zone.
    return static_cast<int64_t>(timegm(&fields)) - kServerUtcOffset;
}

int64_t TimeManager::secondsUntilDailyReset(int64_t now) {
    TimeFormat reset = toServerFields(now);
    reset.hour = kDailyResetHour;
    reset.minute = 0;
    reset.second = 0;
    int64_t next = fromServerFields(reset);
    if (next <= now) {
        ++reset.day;
        next = fromServerFields(reset);
    }
    return next - now;
}

int TimeManager::weekdayAt(int64_t seconds) {
    return ServerCalendar::weekdayAt(seconds);
}

int TimeManager::weekdayOf(int year, int month, int day) {
    return weekdayAt(fromServerFields(TimeFormat{year, month, day, 0, 0, 0}));
}

std::string formatClockTime(int64_t seconds) {
    const TimeFormat fields = TimeManager::toServerFields(seconds);
    return formatSecondsHMS(fields.hour * 3600 + fields.minute * 60 + fields.second);
}
