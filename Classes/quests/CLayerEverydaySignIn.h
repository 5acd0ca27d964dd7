#pragma once

#include "Classes/ui/PlaceholderWindow.h"

// The daily sign-in window; opened without arguments. A stand-in until the screen is built: a titled window
// that closes on a tap and keeps what it was opened with.
class CLayerEverydaySignIn : public PlaceholderWindow {
public:
    // The window factory.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority) {
        return make<CLayerEverydaySignIn>("每日签到", args, touchPriority);
    }
};
