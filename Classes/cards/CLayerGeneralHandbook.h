#pragma once

#include "Classes/ui/PlaceholderWindow.h"

// The generals' handbook, opened from the main menu. A stand-in until the screen is built: a titled window
// that closes on a tap and keeps what it was opened with.
class CLayerGeneralHandbook : public PlaceholderWindow {
public:
    // The window factory.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority) {
        return make<CLayerGeneralHandbook>("武将图鉴", args, touchPriority);
    }
};
