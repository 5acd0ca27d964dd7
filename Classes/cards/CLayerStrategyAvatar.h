#pragma once

#include "Classes/cards/StrategyPageAvatar.h"

// A strategy's cell in the strategy row of a slot: 98 x 98, its visible frame centred at (49, 49); its
// highlight follows the strategy picked in the row (kEventSelected). Main thread only.
class CLayerStrategyAvatar : public StrategyPageAvatar {
public:
    static constexpr int kEventSelected = 10077;

    static CLayerStrategyAvatar* create(int strategyId, int touchPriority, bool selected,
                                        gx::GxCallFuncO* action) {
        return make<CLayerStrategyAvatar>(strategyId, touchPriority, selected, action);
    }

    CLayerStrategyAvatar() : StrategyPageAvatar(Look{gx::GxPoint(49.0f, 49.0f), true, kEventSelected}) {}
};
