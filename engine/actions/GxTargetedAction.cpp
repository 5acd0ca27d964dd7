/*
 * Passes start, update and stop through to an inner action, but starts it on the forced target.
 * The node given to startWithTarget goes to the base class and is not shown to the inner action.
 * The forced target is read at start, so setting another one during a run takes effect at the next
 * start.
 */
#include "engine/actions/GxTargetedAction.h"

#include "engine/actions/GxSequence.h"
#include "engine/nodes/GxNode.h"

namespace gx {

GxTargetedAction* GxTargetedAction::create(GxNode* forcedTarget, GxFiniteTimeAction* action) {
    auto* targeted = new GxTargetedAction();
    return gxAutoreleaseIfInit(targeted, targeted->initWithTarget(forcedTarget, action));
}

GxTargetedAction::~GxTargetedAction() {
    gxReleaseNull(m_forcedTarget);
    gxReleaseNull(m_action);
}

bool GxTargetedAction::initWithTarget(GxNode* forcedTarget, GxFiniteTimeAction* action) {
    // A null action comes back as null, so this test also guards the getDuration call below.
    GxActionInterval* held = gxAsInterval(action);
    if (!held) {
        return false;
    }
    initWithDuration(action->getDuration());
    setForcedTarget(forcedTarget);
    gxAssignRetained(m_action, held);
    return true;
}

GxObject* GxTargetedAction::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxTargetedAction>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    // The node is shared with the copy, while the action is copied so that each has its own
    // progress.
    copy->initWithTarget(m_forcedTarget, gxAutoreleasedCopy(m_action));
    return copy;
}

void GxTargetedAction::startWithTarget(GxNode* target) {
    GxActionInterval::startWithTarget(target);
    m_action->startWithTarget(m_forcedTarget);
}

void GxTargetedAction::stop() {
    m_action->stop();
    // Cleared too, so a finished targeted action keeps no pointer to the node it ran on.
    GxActionInterval::stop();
}

void GxTargetedAction::update(float t) {
    m_action->update(t);
}

GxNode* GxTargetedAction::getForcedTarget() {
    return m_forcedTarget;
}

void GxTargetedAction::setForcedTarget(GxNode* forcedTarget) {
    gxAssignRetained(m_forcedTarget, forcedTarget);
}

}  // namespace gx
