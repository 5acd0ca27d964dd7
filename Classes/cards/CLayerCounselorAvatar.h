#pragma once

#include "Classes/cards/StrategyPageAvatar.h"

// A counsellor's cell in the counsellor grid: centred at (47, 47) over an invisible frame that is still
// its hit area; its highlight follows the counsellor picked in the grid (kEventSelected). Main thread
// only.
class CLayerCounselorAvatar : public StrategyPageAvatar {
public:
    static constexpr int kEventSelected = 10078;

    static CLayerCounselorAvatar* create(int counselorId, int touchPriority, bool selected,
                                         gx::GxCallFuncO* action) {
        return make<CLayerCounselorAvatar>(counselorId, touchPriority, selected, action);
    }

    CLayerCounselorAvatar() : StrategyPageAvatar(Look{gx::GxPoint(47.0f, 47.0f), false, kEventSelected}) {}
};
