#pragma once

#include "Classes/ui/TapCover.h"

// The cover over the sign-in's new-card reveal: the tap that closes the card and shows the reward.
class CLayerCoverSignIn : public TapCover {
public:
    static CLayerCoverSignIn* create(int touchPriority, gx::GxCallFunc* action) {
        return make<CLayerCoverSignIn>(touchPriority, action);
    }
};
