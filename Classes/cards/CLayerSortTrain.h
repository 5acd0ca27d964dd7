#pragma once

#include "Classes/ui/CLayerFilter.h"

// The sort menu of the general lists: a filter popup of eight orders, four keys each way, from "最近获得"
// (most recently obtained first) to "战力较低" (weakest first); the caller receives the order's index and
// sorts. Its panel is taller than the common one, for the third row.
class CLayerSortTrain : public CLayerFilter {
public:
    // The window factory: args [GxCallFuncO of the caller]; null for arguments that are not an array.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void initOptions() override;
    // A 708 x 415 panel at (120, 127.5).
    void initBackground() override;
};
