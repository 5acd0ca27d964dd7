/*
 * Makes, copies and reverses an action that adds no state of its own, so its reverse is simply a
 * new one.
 */
#include "engine/actions/ExtraAction.h"

namespace gx {

ExtraAction* ExtraAction::create() {
    auto* action = new ExtraAction();
    action->autorelease();
    return action;
}

GxObject* ExtraAction::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<ExtraAction>(zone);
    GxZone into(copy);
    GxFiniteTimeAction::copyWithZone(&into);
    return copy;
}

ExtraAction* ExtraAction::reverse() {
    return create();
}

}  // namespace gx
