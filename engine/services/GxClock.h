#pragma once

#include "engine/services/GxTime.h"

namespace gx {

// Where the director measures its frames and the frame driver paces its ticks. The system clock is the
// time of day; tests put a hand-stepped clock in its place, so no test waits for real time to pass.
// Main thread only.
class GxClock {
public:
    virtual ~GxClock() = default;

    virtual gxTimeval now() = 0;
    // Returns once now() has reached time (at once when it already has).
    virtual void sleepUntil(const gxTimeval& time) = 0;

    static GxClock* systemClock();
};

double gxTimevalToSeconds(const gxTimeval& time);
// Rounded to the nearest microsecond.
gxTimeval gxTimevalFromSeconds(double seconds);

}  // namespace gx
