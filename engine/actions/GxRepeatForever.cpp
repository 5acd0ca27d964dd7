/*
 * Passes each step straight to the inner action and, once that is done, starts it again within the
 * same step. At most one restart happens per step. Start and stop are passed on as well, so both
 * actions hold the same node.
 */
#include "engine/actions/GxRepeatForever.h"

namespace gx {

GxRepeatForever* GxRepeatForever::create(GxActionInterval* inner) {
    auto* action = new GxRepeatForever();
    return gxAutoreleaseIfInit(action, action->initWithAction(inner));
}

GxRepeatForever::~GxRepeatForever() {
    gxReleaseNull(m_innerAction);
}

bool GxRepeatForever::initWithAction(GxActionInterval* inner) {
    if (!inner) {
        return false;
    }
    gxAssignRetained(m_innerAction, inner);
    return true;
}

GxObject* GxRepeatForever::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxRepeatForever>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    copy->initWithAction(gxAutoreleasedCopy(m_innerAction));
    return copy;
}

void GxRepeatForever::startWithTarget(GxNode* target) {
    GxActionInterval::startWithTarget(target);
    m_innerAction->startWithTarget(target);
}

void GxRepeatForever::stop() {
    m_innerAction->stop();
    GxActionInterval::stop();
}

void GxRepeatForever::step(float dt) {
    m_innerAction->step(dt);
    // A step that stopped this action (its node was cleaned up, say) must not start the inner one
    // again without a node.
    if (!getTarget() || !m_innerAction->isDone()) {
        return;
    }
    // Read before the restart, while the elapsed time is still that of the finished run: 1.25 s
    // elapsed of 1 s leaves 0.25 s for the next.
    const float overshoot = m_innerAction->getElapsed() - m_innerAction->getDuration();
    m_innerAction->startWithTarget(getTarget());
    // The first step after a start shows the start state, so it is given no time and the overshoot
    // counts in the second.
    m_innerAction->step(0.0f);
    m_innerAction->step(overshoot);
}

bool GxRepeatForever::isDone() {
    return false;
}

GxRepeatForever* GxRepeatForever::reverse() {
    GxActionInterval* reversed = m_innerAction->reverse();
    return reversed ? create(reversed) : nullptr;
}

}  // namespace gx
