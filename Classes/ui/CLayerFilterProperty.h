#pragma once

#include "Classes/ui/CLayerFilter.h"

// The suit filter of the card screens: all, hearts, diamonds, clubs, spades.
class CLayerFilterProperty : public CLayerFilter {
public:
    // The window factory; null for arguments that are not an array.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);

    void initOptions() override;
};
