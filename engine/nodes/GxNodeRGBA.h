#pragma once

#include "engine/nodes/GxNode.h"
#include "engine/nodes/GxRGBAMixin.h"

namespace gx {

// A node with a colour and an opacity that can cascade from parent to children (GxRGBAProtocol).
class GxNodeRGBA : public GxRGBAMixin<GxNode> {
public:
    static GxNodeRGBA* create();

    // White, opaque, cascading off.
    bool init() override;
};

}  // namespace gx
