#pragma once

#include "engine/actions/GxActionInterval.h"

namespace gx {

// The base of the actions that move the eye of their node's own camera (GxNode::getCamera), so that
// the node seems to turn in depth around its centre. They set only the eye; its distance is measured
// in GxCamera::getZEye.
class GxActionCamera : public GxActionInterval {
public:
    GxObject* copyWithZone(GxZone* zone) override;
    // A GxReverseTime of this action.
    GxActionInterval* reverse() override;

protected:
    // The single-precision factors the camera actions turn their angles with.
    static constexpr float kRadiansPerDegree = 0.017453292f;
    static constexpr float kDegreesPerRadian = 57.29578f;
};

}  // namespace gx
