#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace gx::test {

// For its lifetime the process's local time is the named zone ("UTC", "America/New_York", ...); the
// previous TZ comes back at the end. utcOffsetAt tells whether the zone took effect (a zone the system
// lacks reads as UTC).
class GxTimeZone {
public:
    explicit GxTimeZone(const std::string& zone) {
        if (const char* previous = std::getenv("TZ")) {
            m_previous = previous;
        }
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }
    ~GxTimeZone() {
        if (m_previous) {
            ::setenv("TZ", m_previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    GxTimeZone(const GxTimeZone&) = delete;
    GxTimeZone& operator=(const GxTimeZone&) = delete;

    // Seconds east of UTC of local time at the moment (seconds since 1970 UTC).
    static long utcOffsetAt(time_t moment) {
        std::tm local{};
        if (!localtime_r(&moment, &local)) {
            return 0;
        }
        return local.tm_gmtoff;
    }

private:
    std::optional<std::string> m_previous;
};

// Device zones for code that must not depend on the device's zone: UTC, one at the server's UTC+8, and
// New York, whose clocks go forward on 2024-03-10 at 07:00 UTC, between the two moments below.
struct GxDeviceZone {
    const char* name;
    long offsetBefore;  // seconds east of UTC at kGxBeforeNewYorkSwitch
    long offsetAfter;   // at kGxAfterNewYorkSwitch
};
inline constexpr time_t kGxBeforeNewYorkSwitch = 1710050400;  // 2024-03-10 06:00 UTC
inline constexpr time_t kGxAfterNewYorkSwitch = 1710057600;   // 2024-03-10 08:00 UTC
inline constexpr GxDeviceZone kGxDeviceZones[] = {
    {"UTC", 0, 0},
    {"Asia/Shanghai", 8 * 3600, 8 * 3600},
    {"America/New_York", -5 * 3600, -4 * 3600},
};

}  // namespace gx::test
