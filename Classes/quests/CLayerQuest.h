#pragma once

#include "Classes/ui/PlaceholderWindow.h"

// The explore draws (the tavern); opened without arguments. A stand-in until the screen is built: a titled
// window that closes on a tap and keeps what it was opened with.
class CLayerQuest : public PlaceholderWindow {
public:
    // The window factory.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority) {
        return make<CLayerQuest>("酒馆", args, touchPriority);
    }
};
