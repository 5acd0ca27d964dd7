/*
 * Reads the system clock into the engine's own time struct and measures the gap between two such
 * times.
 */
#include "engine/services/GxTime.h"

namespace gx {

int GxTime::getTimeOfDay(gxTimeval* value, struct timezone* zone) {
    timeval now{};
    ::gettimeofday(&now, zone);
    if (value) {
        value->tv_sec = now.tv_sec;
        value->tv_usec = now.tv_usec;
    }
    return 0;
}

// From 1 s 500000 us to 2 s 250000 us gives 2250 - 1500 = 750; an end before the start gives a
// negative result.
double GxTime::timersub(const gxTimeval* start, const gxTimeval* end) {
    if (!start || !end) {
        return 0.0;
    }
    const double startMs = start->tv_sec * 1000.0 + start->tv_usec / 1000.0;
    const double endMs = end->tv_sec * 1000.0 + end->tv_usec / 1000.0;
    return endMs - startMs;
}

}  // namespace gx
