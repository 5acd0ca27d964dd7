#include "engine/actions/GxRepeat.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/GxActionInstant.h"

namespace gx {

GxRepeat* GxRepeat::create(GxFiniteTimeAction* inner, unsigned int times) {
    auto* action = new GxRepeat();
    return gxAutoreleaseIfInit(action, action->initWithAction(inner, times));
}

GxRepeat::~GxRepeat() {
    gxReleaseNull(m_innerAction);
}

bool GxRepeat::initWithAction(GxFiniteTimeAction* inner, unsigned int times) {
    if (!inner) {
        return false;
    }
    initWithDuration(inner->getDuration() * static_cast<float>(times));
    m_times = times;
    m_total = 0;
    m_actionInstant = dynamic_cast<GxActionInstant*>(inner) != nullptr;
    gxAssignRetained(m_innerAction, inner);
    return true;
}

GxObject* GxRepeat::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxRepeat>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    copy->initWithAction(gxAutoreleasedCopy(m_innerAction), m_times);
    return copy;
}

void GxRepeat::startWithTarget(GxNode* target) {
    m_total = 0;
    GxActionInterval::startWithTarget(target);
    m_innerAction->startWithTarget(target);
}

void GxRepeat::stop() {
    m_innerAction->stop();
    GxActionInterval::stop();
}

bool GxRepeat::isDone() {
    return m_total == m_times;
}

void GxRepeat::update(float t) {
    if (m_times == 0) {
        return;
    }
    if (m_actionInstant) {
        runInstants(t);
        return;
    }
    // The runs that end strictly before t; the last run is not restarted, it ends below at t >= 1.
    // Counted from t in double: a float sum of run shares stops growing long before billions of runs
    // of a tiny inner action are counted. The boundaries t is compared with are those floats, so a step
    // landing on a boundary shows the run's end before the next run starts.
    const unsigned int last = m_times - 1;
    unsigned int due = last;
    if (t < 1.0f) {
        due = static_cast<unsigned int>(
            std::clamp(std::ceil(static_cast<double>(t) * m_times) - 1.0, 0.0, static_cast<double>(last)));
        while (due > 0 && runStart(due) >= t) {
            --due;
        }
        while (due < last && runStart(due + 1) < t) {
            ++due;
        }
    }
    if (due > m_total) {
        if (due - m_total <= kMaxRunsPerUpdate) {
            while (m_total < due) {
                finishRunAndRestart();
            }
        } else {
            // Runs far shorter than a frame: their end state shows once, and the count moves on.
            finishRunAndRestart();
            m_total = due;
        }
    }
    if (t >= 1.0f) {
        m_total = m_times;
        m_innerAction->update(1.0f);
        m_innerAction->stop();
        return;
    }
    // The time within the current run, measured from its start: at a run's end it is 1, not back at 0,
    // however the run boundaries round.
    const double runT = (static_cast<double>(t) - runStart(m_total)) * m_times;
    m_innerAction->update(static_cast<float>(std::clamp(runT, 0.0, 1.0)));
}

float GxRepeat::runStart(unsigned int run) const {
    return static_cast<float>(static_cast<double>(run) / m_times);
}

void GxRepeat::runInstants(float t) {
    // An instant takes no time, so its runs have no place in the repeat's time: all of them happen
    // as soon as the repeat is under way.
    if (t <= 0.0f) {
        return;
    }
    while (m_total < m_times) {
        finishRunAndRestart();
    }
}

void GxRepeat::finishRunAndRestart() {
    m_innerAction->update(1.0f);
    ++m_total;
    m_innerAction->stop();
    m_innerAction->startWithTarget(getTarget());
}

GxRepeat* GxRepeat::reverse() {
    GxFiniteTimeAction* reversed = m_innerAction->reverse();
    return reversed ? create(reversed, m_times) : nullptr;
}

}  // namespace gx
