#pragma once

#include "engine/nodes/GxNode.h"

namespace gx {

// The root node the director runs; it covers the director's window.
class GxScene : public GxNode {
public:
    static GxScene* create();

    // Takes the director's window size as its content size.
    bool init() override;
};

}  // namespace gx
