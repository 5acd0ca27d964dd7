/*
 * Keeps a path in absolute points and converts it at each start into the relative path that the
 * inherited update and reverse use.
 */
#include "engine/actions/GxBezierTo.h"

#include "engine/nodes/GxNode.h"

namespace gx {

GxBezierTo* GxBezierTo::create(float duration, const gxBezierConfig& config) {
    auto* action = new GxBezierTo();
    return gxAutoreleaseIfInit(action, action->initWithDuration(duration, config));
}

bool GxBezierTo::initWithDuration(float duration, const gxBezierConfig& config) {
    m_toConfig = config;
    // The relative path is known only at start; until then the reverse is a path of nothing.
    return GxBezierBy::initWithDuration(duration, gxBezierConfig{});
}

GxObject* GxBezierTo::copyWithZone(GxZone* zone) {
    auto* copy = gxCopyTarget<GxBezierTo>(zone);
    GxZone into(copy);
    GxBezierBy::copyWithZone(&into);
    copy->GxBezierTo::initWithDuration(getDuration(), m_toConfig);
    return copy;
}

void GxBezierTo::startWithTarget(GxNode* target) {
    GxBezierBy::startWithTarget(target);
    if (target) {
        const GxPoint start = target->getPosition();
        // Computed from m_toConfig, which stays unchanged, so a restart elsewhere still leads to
        // the same end. From (100, 50), an end of (130, 50) becomes the offset (30, 0).
        m_config = gxBezierConfig{m_toConfig.endPosition - start, m_toConfig.controlPoint1 - start,
                                  m_toConfig.controlPoint2 - start};
    }
}

}  // namespace gx
