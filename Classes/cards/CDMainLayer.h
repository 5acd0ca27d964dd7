#pragma once

#include "engine/nodes/GxLayer.h"

// One general's large card picture, for the training screen's portrait tab: the card stands 32 points
// below the layer's origin. It takes no touches. Main thread only.
class CDMainLayer : public gx::GxLayer {
public:
    static constexpr float kPictureY = -32.0f;

    // Null when the layer cannot be made.
    static CDMainLayer* create(int generalId);
    bool initWithGeneral(int generalId);
};
