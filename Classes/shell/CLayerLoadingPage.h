#pragma once

#include "engine/nodes/GxLayer.h"

// The full-screen picture shown while the game switches between its main and battle pages: it takes
// every touch at priority 0. Its background, tip and running dots are not drawn yet.
class CLayerLoadingPage : public gx::GxLayer {
public:
    static CLayerLoadingPage* create();

    bool init() override;
};
