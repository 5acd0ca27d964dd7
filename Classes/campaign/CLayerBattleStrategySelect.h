#pragma once

#include "Classes/ui/PlaceholderWindow.h"

// The battle's strategy selection window, which the strategy button opens without arguments. A stand-in
// until the screen is built: a titled window that closes on a tap and keeps what it was opened with.
class CLayerBattleStrategySelect : public PlaceholderWindow {
public:
    // The window factory.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority) {
        return make<CLayerBattleStrategySelect>("计策", args, touchPriority);
    }
};
