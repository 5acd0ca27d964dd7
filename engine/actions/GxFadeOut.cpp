/*
 * Lowers a node's opacity from 255 to 0 as the action progresses, whatever the opacity was at
 * start.
 */
#include "engine/actions/GxFadeOut.h"

#include "engine/actions/GxFadeIn.h"
#include "engine/nodes/GxNode.h"
#include "engine/nodes/GxRGBAProtocol.h"

namespace gx {

GxFadeOut* GxFadeOut::create(float duration) {
    auto* action = new GxFadeOut();
    return gxAutoreleaseIfInit(action, action->initWithDuration(duration));
}

GxObject* GxFadeOut::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxFadeOut>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    return copy;
}

void GxFadeOut::startWithTarget(GxNode* target) {
    GxActionInterval::startWithTarget(target);
    // Looked up once per start, so update needs no cast; null for a node without the interface.
    m_rgba = dynamic_cast<GxRGBAProtocol*>(target);
}

void GxFadeOut::update(float t) {
    if (getTarget() && m_rgba) {
        // At t = 0.25 this is 191.25, set as 191.
        m_rgba->setOpacity(gxTruncateToByte(255.0f * (1.0f - t)));
    }
}

GxActionInterval* GxFadeOut::reverse() {
    return GxFadeIn::create(getDuration());
}

}  // namespace gx
