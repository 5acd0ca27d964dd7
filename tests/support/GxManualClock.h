#pragma once

#include "engine/services/GxClock.h"

namespace gx::test {

// A clock that moves only when told: sleeping jumps it to the wake-up time at once, so a run loop on it
// advances exactly one refresh per pass and the director measures exact frame times.
class GxManualClock : public GxClock {
public:
    explicit GxManualClock(double startSeconds = 1000.0) : m_now(gxTimevalFromSeconds(startSeconds)) {}

    gxTimeval now() override { return m_now; }
    void sleepUntil(const gxTimeval& time) override {
        if (gxTimevalToSeconds(time) > gxTimevalToSeconds(m_now)) {
            m_now = time;
        }
    }

    void set(const gxTimeval& time) { m_now = time; }
    void advance(double seconds) { m_now = gxTimevalFromSeconds(gxTimevalToSeconds(m_now) + seconds); }
    double seconds() const { return gxTimevalToSeconds(m_now); }

private:
    gxTimeval m_now;
};

}  // namespace gx::test
