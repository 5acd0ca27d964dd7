#pragma once

#include "Classes/ui/PlaceholderWindow.h"

// The events' main page with their selector (the pursuit battles); opened without arguments. A stand-in until
// the screen is built: a titled window that closes on a tap and keeps what it was opened with.
class CLayerEventMainPageAndSelector : public PlaceholderWindow {
public:
    // The window factory.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority) {
        return make<CLayerEventMainPageAndSelector>("追击战", args, touchPriority);
    }
};
