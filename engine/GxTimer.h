#pragma once

#include "engine/base/GxObject.h"
#include "engine/base/GxSelectors.h"

namespace gx {

class GxScheduler;

// A repeat count with no end.
constexpr unsigned int kGxRepeatForever = 0xFFFFFFFEu;

// One member-function timer of a target. Made and owned by a GxScheduler, which advances it once per
// step; it calls the target's selector with the time since its last firing. Neither the target nor the
// scheduler is retained: the scheduler's timer element keeps the target alive, and the scheduler
// outlives the timers in its table.
class GxTimer final : public GxObject {
public:
    GxTimer(GxScheduler* scheduler, GxObject* target, GxSchedulerSelector selector, float interval,
            unsigned int repeat, float delay);

    void update(float dt) override;

    GxObject* getTarget() const { return m_target; }
    GxSchedulerSelector getSelector() const { return m_selector; }
    float getInterval() const { return m_interval; }
    void setInterval(float interval) { m_interval = interval; }

private:
    void fire();

    GxObject* m_target;
    float m_elapsed = -1.0f;  // -1: the clock has not started
    bool m_runForever;
    bool m_useDelay;
    unsigned int m_timesExecuted = 0;
    unsigned int m_repeat;
    float m_delay;
    float m_interval;
    GxSchedulerSelector m_selector;
    GxScheduler* m_scheduler;
};

}  // namespace gx
