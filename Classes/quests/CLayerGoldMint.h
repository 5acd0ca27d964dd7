#pragma once

#include "Classes/ui/PlaceholderWindow.h"

// The gold mint; opened without arguments. A stand-in until the screen is built: a titled window that closes
// on a tap and keeps what it was opened with.
class CLayerGoldMint : public PlaceholderWindow {
public:
    // The window factory.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority) {
        return make<CLayerGoldMint>("铸币坊", args, touchPriority);
    }
};
