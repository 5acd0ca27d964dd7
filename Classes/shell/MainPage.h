#pragma once

#include "engine/nodes/GxLayer.h"

// The town's main window, the bottom window of the main page. A stand-in until the town is built: an
// empty layer.
class MainPage : public gx::GxLayer {
public:
    // The window factory; the town takes no arguments.
    static gx::GxLayer* create(gx::GxObject* args, int touchPriority);
};
