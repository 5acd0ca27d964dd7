#pragma once

#include "Classes/ui/PlaceholderWindow.h"

// The campaign's chapter map, where the player picks a chapter and its stages; opened without arguments. A
// stand-in until the screen is built: a titled window that closes on a tap and keeps what it was opened with.
class BattleMapSelectView : public PlaceholderWindow {
public:
    // The window factory.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority) {
        return make<BattleMapSelectView>("出征", args, touchPriority);
    }
};
