#pragma once

#include "Classes/ui/PlaceholderWindow.h"

// The week battle of the day; opened with a gx::GxInteger holding the day's week-battle ID. A stand-in until
// the screen is built: a titled window that closes on a tap and keeps what it was opened with.
class WeekBattleSelectView : public PlaceholderWindow {
public:
    // The window factory.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority) {
        return make<WeekBattleSelectView>("劫粮库", args, touchPriority);
    }
};
