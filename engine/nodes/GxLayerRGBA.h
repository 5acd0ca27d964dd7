#pragma once

#include "engine/nodes/GxLayer.h"
#include "engine/nodes/GxRGBAMixin.h"

namespace gx {

// A layer with a colour and an opacity, cascading as in GxNodeRGBA. Created through its subclasses.
class GxLayerRGBA : public GxRGBAMixin<GxLayer> {
public:
    // The layer's defaults, then white, opaque and cascading off through the setters.
    bool init() override;

protected:
    GxLayerRGBA() = default;
};

}  // namespace gx
