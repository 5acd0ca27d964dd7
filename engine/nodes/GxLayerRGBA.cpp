/*
 * Sets a layer's starting colour state through virtual setters, so subclass overrides run during
 * init.
 */
#include "engine/nodes/GxLayerRGBA.h"

namespace gx {

bool GxLayerRGBA::init() {
    if (!GxLayer::init()) {
        return false;
    }
    setOpacity(255);
    setColor(gxColor3B{255, 255, 255});
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

}  // namespace gx
