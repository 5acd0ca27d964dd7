/*
 * Sets a node's opacity from the progress of the action, through the colour interface that
 * startWithTarget looks up.
 */
#include "engine/actions/GxFadeIn.h"

#include "engine/actions/GxFadeOut.h"
#include "engine/nodes/GxNode.h"
#include "engine/nodes/GxRGBAProtocol.h"

namespace gx {

GxFadeIn* GxFadeIn::create(float duration) {
    auto* action = new GxFadeIn();
    return gxAutoreleaseIfInit(action, action->initWithDuration(duration));
}

GxObject* GxFadeIn::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxFadeIn>(zone);
    GxZone into(copy);
    GxActionInterval::copyWithZone(&into);
    return copy;
}

void GxFadeIn::startWithTarget(GxNode* target) {
    GxActionInterval::startWithTarget(target);
    // Null when the node does not implement the interface; update then skips it.
    m_rgba = dynamic_cast<GxRGBAProtocol*>(target);
}

void GxFadeIn::update(float t) {
    if (getTarget() && m_rgba) {
        // The fraction is cut off: t = 0.5 gives 127.5, which is set as 127.
        m_rgba->setOpacity(gxTruncateToByte(255.0f * t));
    }
}

GxActionInterval* GxFadeIn::reverse() {
    return GxFadeOut::create(getDuration());
}

}  // namespace gx
