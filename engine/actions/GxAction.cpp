/*
 * Supplies the defaults for actions: a copy carries the tag but not the targets, and update and
 * step do nothing until overridden.
 */
#include "engine/actions/GxAction.h"

namespace gx {

GxObject* GxAction::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxAction>(zone);
    copy->m_tag = m_tag;
    return copy;
}

void GxAction::update(float) {}

bool GxAction::isDone() {
    return true;
}

void GxAction::startWithTarget(GxNode* target) {
    m_startTarget = target;
    m_target = target;
}

void GxAction::stop() {
    m_target = nullptr;
}

void GxAction::step(float) {}

}  // namespace gx
