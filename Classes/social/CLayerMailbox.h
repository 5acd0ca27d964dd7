#pragma once

#include "Classes/ui/PlaceholderWindow.h"

// The mailbox window, opened from the main menu. A stand-in until the screen is built: a titled window
// that closes on a tap and keeps what it was opened with.
class CLayerMailbox : public PlaceholderWindow {
public:
    // The window factory.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority) {
        return make<CLayerMailbox>("邮箱", args, touchPriority);
    }
};
