#pragma once

#include "Classes/ui/CLayerFilter.h"

// The sort menu of the general lists: a filter popup of eight orders, "最近获得" to "战力较低", whose
// answer is the order's index. A stand-in until the card screens are built: the common filter popup with
// these options, on its own panel.
class CLayerSortTrain : public CLayerFilter {
public:
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void initOptions() override;
};
