#pragma once

#include "Classes/ui/PlaceholderWindow.h"
#include "engine/base/GxInteger.h"

// Where an item can be won: the stages that drop it, or how else it is obtained; opened with a
// gx::GxInteger holding the item id as the whole argument. A stand-in until the screen is built: a titled
// window that closes on a tap and keeps what it was opened with.
class CLayerGetItemBattleGuide : public PlaceholderWindow {
public:
    // The window factory: null for an argument that is no gx::GxInteger.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority) {
        if (!dynamic_cast<gx::GxInteger*>(args)) {
            return nullptr;
        }
        return make<CLayerGetItemBattleGuide>("获得途径", args, touchPriority);
    }
};
