#pragma once

#include "engine/actions/GxBezierBy.h"

namespace gx {

// Moves its node along a Bezier path given in its parent's coordinates: the path relative to where the
// node is when the action starts.
class GxBezierTo : public GxBezierBy {
public:
    static GxBezierTo* create(float duration, const gxBezierConfig& config);

    bool initWithDuration(float duration, const gxBezierConfig& config);

    // The same duration and path.
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;

private:
    gxBezierConfig m_toConfig{};
};

}  // namespace gx
