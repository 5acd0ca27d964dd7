#pragma once

#include "Classes/ui/TapCover.h"

// The cover over the handbook's new-card reveal: the tap that closes the card and opens the summoned
// general's training page.
class CLayerCoverHandbook : public TapCover {
public:
    static CLayerCoverHandbook* create(int touchPriority, gx::GxCallFunc* action) {
        return make<CLayerCoverHandbook>(touchPriority, action);
    }
};
