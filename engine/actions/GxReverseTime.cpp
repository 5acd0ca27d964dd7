/*
 * Wraps another action and feeds it time running the other way, passing start and stop on to it so
 * that both share the node.
 */
#include "engine/actions/GxReverseTime.h"

#include "engine/actions/GxSequence.h"

namespace gx {

GxReverseTime* GxReverseTime::create(GxFiniteTimeAction* action) {
    auto* reverseTime = new GxReverseTime();
    return gxAutoreleaseIfInit(reverseTime, reverseTime->initWithAction(action));
}

GxReverseTime::~GxReverseTime() {
    gxReleaseNull(m_other);
}

bool GxReverseTime::initWithAction(GxFiniteTimeAction* action) {
    // Gives null for a null action, which fails the init before anything is retained.
    GxActionInterval* other = gxAsInterval(action);
    if (!other) {
        return false;
    }
    initWithDuration(action->getDuration());
    gxAssignRetained(m_other, other);
    return true;
}

GxObject* GxReverseTime::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxReverseTime>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    copy->initWithAction(gxAutoreleasedCopy(m_other));
    return copy;
}

void GxReverseTime::startWithTarget(GxNode* target) {
    GxActionInterval::startWithTarget(target);
    m_other->startWithTarget(target);
}

void GxReverseTime::stop() {
    m_other->stop();
    GxActionInterval::stop();
}

void GxReverseTime::update(float t) {
    // The other action begins at its end state: t of 0 updates it with 1, and t of 0.25 with 0.75.
    m_other->update(1.0f - t);
}

GxActionInterval* GxReverseTime::reverse() {
    // A copy, so the action handed out can run without disturbing the one held here.
    return gxAutoreleasedCopy(m_other);
}

}  // namespace gx
