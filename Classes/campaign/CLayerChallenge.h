#pragma once

#include "Classes/ui/PlaceholderWindow.h"

// The famous-generals trial, the daily challenge window; opened without arguments. A stand-in until the
// screen is built: a titled window that closes on a tap and keeps what it was opened with.
class CLayerChallenge : public PlaceholderWindow {
public:
    // The window factory.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority) {
        return make<CLayerChallenge>("名将试炼", args, touchPriority);
    }
};
