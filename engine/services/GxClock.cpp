/*
 * Implements the system clock on the time of day and converts between gxTimeval and seconds as a
 * double.
 */
#include "engine/services/GxClock.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace gx {

namespace {

class SystemClock : public GxClock {
public:
    gxTimeval now() override {
        gxTimeval time{};
        GxTime::getTimeOfDay(&time, nullptr);
        return time;
    }

    void sleepUntil(const gxTimeval& time) override {
        // A time already past gives a negative wait and returns without sleeping.
        const double wait = gxTimevalToSeconds(time) - gxTimevalToSeconds(now());
        if (wait > 0.0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
};

}  // namespace

GxClock* GxClock::systemClock() {
    static SystemClock clock;
    return &clock;
}

double gxTimevalToSeconds(const gxTimeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1000000.0;
}

gxTimeval gxTimevalFromSeconds(double seconds) {
    const long long micros = std::llround(seconds * 1000000.0);
    long long whole = micros / 1000000;
    long long rest = micros % 1000000;
    // Division truncates toward zero, so negative times are adjusted to keep tv_usec in 0..999999:
    // -0.25 s becomes -1 s and 750000 microseconds.
    if (rest < 0) {
        rest += 1000000;
        --whole;
    }
    return gxTimeval{static_cast<long>(whole), static_cast<long>(rest)};
}

}  // namespace gx
