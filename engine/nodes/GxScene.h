#pragma once

#include "engine/nodes/GxNode.h"

namespace gx {

// The root node the director runs; it covers the director's window, and its position places its
// bottom-left corner.
class GxScene : public GxNode {
public:
    static GxScene* create();

    GxScene();

    // Takes the director's window size as its content size.
    bool init() override;
};

}  // namespace gx
