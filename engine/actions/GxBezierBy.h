#pragma once

#include "engine/actions/GxActionInterval.h"
#include "engine/base/GxGeometry.h"

namespace gx {

// A cubic Bezier path from the node's position: every point relative to the start.
struct gxBezierConfig {
    GxPoint endPosition;
    GxPoint controlPoint1;
    GxPoint controlPoint2;
};

// Moves its node along a Bezier path relative to where it starts, carrying outside movement along as
// GxMoveBy does.
class GxBezierBy : public GxActionInterval {
public:
    static GxBezierBy* create(float duration, const gxBezierConfig& config);

    bool initWithDuration(float duration, const gxBezierConfig& config);

    // The same duration and path.
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    void update(float t) override;
    // The same path walked back from its end.
    GxBezierBy* reverse() override;

protected:
    gxBezierConfig m_config{};

private:
    GxPoint m_startPosition;
    GxPoint m_previousPosition;
};

}  // namespace gx
