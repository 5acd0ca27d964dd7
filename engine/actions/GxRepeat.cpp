#include "engine/actions/GxRepeat.h"

#include <algorithm>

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
    m_runShare = m_innerAction->getDuration() / getDuration();
    m_nextDt = m_runShare;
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
    if (t >= m_nextDt) {
        // The last run is not restarted: it ends below, with the inner action at its end state.
        while (t > m_nextDt && m_total + 1 < m_times) {
            finishRunAndRestart();
        }
        if (t >= 1.0f && m_total < m_times) {
            ++m_total;
        }
        if (m_total == m_times) {
            m_innerAction->update(1.0f);
            m_innerAction->stop();
            return;
        }
    }
    // The time within the current run, measured from its start: at a run's end it is 1, not back at 0,
    // however the run boundaries round.
    const float runStart = m_nextDt - m_runShare;
    const float runT = m_runShare > 0.0f ? (t - runStart) / m_runShare : 1.0f;
    m_innerAction->update(std::clamp(runT, 0.0f, 1.0f));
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
    m_nextDt += m_runShare;
}

GxRepeat* GxRepeat::reverse() {
    GxFiniteTimeAction* reversed = m_innerAction->reverse();
    return reversed ? create(reversed, m_times) : nullptr;
}

}  // namespace gx
