#pragma once

#include "Classes/ui/PlaceholderWindow.h"

// The task window; opened without arguments. A stand-in until the screen is built: a titled window that
// closes on a tap and keeps what it was opened with.
class CLayerTask : public PlaceholderWindow {
public:
    // The window factory.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority) {
        return make<CLayerTask>("任务", args, touchPriority);
    }
};
