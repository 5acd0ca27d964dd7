#pragma once

#include "Classes/ui/CLayerFilter.h"

// The troop-type filter of the card screens: all, spearmen, infantry, cavalry, special troops.
class CLayerFilterToopType : public CLayerFilter {
public:
    // The window factory; null for arguments that are not an array.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void initOptions() override;
};
