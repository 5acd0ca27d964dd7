#include "engine/GxTimer.h"

#include "engine/GxScheduler.h"

namespace gx {

GxTimer::GxTimer(GxScheduler* scheduler, GxObject* target, GxSchedulerSelector selector, float interval,
                 unsigned int repeat, float delay)
    : m_target(target),
      m_runForever(repeat == kGxRepeatForever),
      m_useDelay(delay > 0.0f),
      m_repeat(repeat),
      m_delay(delay),
      m_interval(interval),
      m_selector(selector),
      m_scheduler(scheduler) {}

void GxTimer::update(float dt) {
    // The step that finds a new timer only starts its clock, so the frame it was scheduled in, however
    // long, never counts towards it.
    if (m_elapsed == -1.0f) {
        m_elapsed = 0.0f;
        m_timesExecuted = 0;
        return;
    }
    m_elapsed += dt;

    if (m_runForever && !m_useDelay) {
        if (m_elapsed >= m_interval) {
            fire();
            m_elapsed = 0.0f;
        }
        return;
    }

    if (m_elapsed < (m_useDelay ? m_delay : m_interval)) {
        return;
    }
    ++m_timesExecuted;
    // The last firing leaves the scheduler before its callback runs, so the callback may schedule the same
    // selector anew; the scheduler keeps this timer alive until the call returns.
    if (!m_runForever && m_timesExecuted > m_repeat) {
        m_scheduler->unscheduleSelector(m_selector, m_target);
    }
    fire();
    if (m_useDelay) {
        // The time beyond the delay counts towards the first interval.
        m_elapsed -= m_delay;
        m_useDelay = false;
    } else {
        m_elapsed = 0.0f;
    }
}

void GxTimer::fire() {
    if (m_target && m_selector) {
        (m_target->*m_selector)(m_elapsed);
    }
}

}  // namespace gx
