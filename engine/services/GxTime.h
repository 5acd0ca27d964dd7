#pragma once

// <sys/time.h> defines timersub as a macro, which would swallow GxTime::timersub wherever both are
// seen; taking it in here first and dropping the macro keeps the order of includes irrelevant.
#include <sys/time.h>
#undef timersub

namespace gx {

// A time of day: whole seconds and microseconds since 1970 UTC.
struct gxTimeval {
    long tv_sec;
    long tv_usec;
};

// The time functions; any thread may call them.
class GxTime {
public:
    // Fills value (when not null) and zone (when not null) from the system clock; always answers 0.
    static int getTimeOfDay(gxTimeval* value, struct timezone* zone);
    // The milliseconds, with fractions, from start to end; 0 when either is missing.
    static double timersub(const gxTimeval* start, const gxTimeval* end);
};

}  // namespace gx
