#pragma once

#include "Classes/ui/PlaceholderWindow.h"

// The game events window; opened without arguments. A stand-in until the screen is built: a titled window
// that closes on a tap and keeps what it was opened with.
class CLayerGameEvents : public PlaceholderWindow {
public:
    // The window factory.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority) {
        return make<CLayerGameEvents>("精彩活动", args, touchPriority);
    }
};
