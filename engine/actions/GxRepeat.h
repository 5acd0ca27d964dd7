#pragma once

#include "engine/actions/GxActionInterval.h"

namespace gx {

// Runs an inner action a number of times in a row. Each run ends with the inner action at its end
// state (updated with 1 and stopped) before the next run starts it again, also when one frame jumps
// over several runs, up to kMaxRunsPerUpdate of them; when more are due at once (runs far shorter than
// a frame, such as millions of runs of an action of no duration), the current run's end state shows
// once and the count jumps to the run under way, so no frame stalls. An instant inner action runs all
// its times in the repeat's second step (its first shows the start). A count of 0 runs nothing and is
// done at once.
class GxRepeat : public GxActionInterval {
public:
    static constexpr unsigned int kMaxRunsPerUpdate = 16;

    // Null when inner is.
    static GxRepeat* create(GxFiniteTimeAction* inner, unsigned int times);

    ~GxRepeat() override;

    bool initWithAction(GxFiniteTimeAction* inner, unsigned int times);

    // A repeat of a copy of the inner action, as often.
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() override;
    // A repeat of the inner action's reverse, as often; null when the inner action has none.
    GxRepeat* reverse() override;

private:
    // Where a run starts in the repeat's normalised time.
    float runStart(unsigned int run) const;
    void runInstants(float t);
    void finishRunAndRestart();

    unsigned int m_times = 0;
    // Completed runs.
    unsigned int m_total = 0;
    bool m_actionInstant = false;
    GxFiniteTimeAction* m_innerAction = nullptr;  // retained
};

}  // namespace gx
