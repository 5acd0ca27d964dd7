/*
 * Maps one t over the joint duration onto two child actions. startWithTarget works out the first
 * one's share and forgets what ran before; update then picks a child, finishes or rewinds the
 * other when the switch is crossed, and starts the chosen one just before its first step. The
 * children are not started together, so the second begins from the state the first has left.
 */
#include "engine/actions/GxSequence.h"

#include "engine/actions/ExtraAction.h"

namespace gx {

GxSequence* GxSequence::createWithTwoActions(GxFiniteTimeAction* first, GxFiniteTimeAction* second) {
    auto* action = new GxSequence();
    return gxAutoreleaseIfInit(action, action->initWithTwoActions(first, second));
}

GxSequence* GxSequence::create(GxArray* actions) {
    return gxPairActions(actions, &GxSequence::createWithTwoActions);
}

GxSequence::~GxSequence() {
    gxReleaseNull(m_actions[0]);
    gxReleaseNull(m_actions[1]);
}

bool GxSequence::initWithTwoActions(GxFiniteTimeAction* first, GxFiniteTimeAction* second) {
    if (!first || !second) {
        return false;
    }
    initWithDuration(first->getDuration() + second->getDuration());
    gxAssignRetained(m_actions[0], first);
    gxAssignRetained(m_actions[1], second);
    return true;
}

GxObject* GxSequence::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxSequence>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    copy->initWithTwoActions(gxAutoreleasedCopy(m_actions[0]), gxAutoreleasedCopy(m_actions[1]));
    return copy;
}

void GxSequence::startWithTarget(GxNode* target) {
    GxActionInterval::startWithTarget(target);
    // Durations of 1 and 3 give 0.25. At t = 0.5 the second action then gets (0.5 - 0.25) / 0.75,
    // about 0.33.
    m_split = m_actions[0]->getDuration() / getDuration();
    m_last = -1;
}

void GxSequence::stop() {
    if (m_last != -1) {
        m_actions[m_last]->stop();
    }
    GxActionInterval::stop();
}

void GxSequence::update(float t) {
    int found = 0;
    float innerT = 0.0f;
    if (t < m_split) {
        // A zero split gets here only for a negative t; the fixed 1 avoids dividing by zero.
        innerT = m_split != 0.0f ? t / m_split : 1.0f;
        if (m_last == 1) {
            // Played backwards past the switch: the second goes back to its start first.
            m_actions[1]->update(0.0f);
            m_actions[1]->stop();
        }
    } else {
        found = 1;
        // A split of 1 leaves the second action no time, so it goes straight to its end.
        innerT = m_split == 1.0f ? 1.0f : (t - m_split) / (1.0f - m_split);
        if (m_last == -1) {
            // The first action was skipped entirely: it still runs, to its end.
            m_actions[0]->startWithTarget(getTarget());
            m_actions[0]->update(1.0f);
            m_actions[0]->stop();
        } else if (m_last == 0) {
            m_actions[0]->update(1.0f);
            m_actions[0]->stop();
        }
    }
    GxFiniteTimeAction* action = m_actions[found];
    if (found == m_last && action->isDone()) {
        return;
    }
    // m_last still names the previous child here, so a switch in either direction starts the new
    // one afresh.
    if (found != m_last) {
        action->startWithTarget(getTarget());
    }
    action->update(innerT);
    m_last = found;
}

GxSequence* GxSequence::reverse() {
    GxFiniteTimeAction* second = m_actions[1]->reverse();
    GxFiniteTimeAction* first = m_actions[0]->reverse();
    if (!second || !first) {
        return nullptr;
    }
    return createWithTwoActions(second, first);
}

GxActionInterval* gxAsInterval(GxFiniteTimeAction* action) {
    if (!action) {
        return nullptr;
    }
    if (auto* interval = dynamic_cast<GxActionInterval*>(action)) {
        return interval;
    }
    return GxSequence::createWithTwoActions(action, ExtraAction::create());
}

}  // namespace gx
