#pragma once

#include "engine/actions/GxScaleTo.h"

namespace gx {

// Multiplies its node's scale at start by factors.
class GxScaleBy : public GxScaleTo {
public:
    static GxScaleBy* create(float duration, float factor);
    static GxScaleBy* create(float duration, float factorX, float factorY);

    // The same duration and factors.
    GxObject* copyWithZone(GxZone* zone) override;
    void startWithTarget(GxNode* target) override;
    // A scale by the inverse factors.
    GxScaleBy* reverse() override;
};

}  // namespace gx
