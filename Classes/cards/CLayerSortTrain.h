#pragma once

#include "Classes/ui/CLayerFilter.h"

// The sort menu of the general lists: a filter popup of eight orders, "最近获得" to "战力较低", whose
// answer is the order's index. A stand-in until the card screens are built: the common filter popup with
// these options, on a panel a row taller.
class CLayerSortTrain : public CLayerFilter {
public:
    // The window factory; null for arguments that are not an array.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void initOptions() override;
    // The common panel, a row of options taller and moved down by as much, so it stays in the middle.
    void initBackground() override;
};
