/*
 * Creates colour nodes; init resets only the colour state, without calling GxNode::init.
 */
#include "engine/nodes/GxNodeRGBA.h"

namespace gx {

GxNodeRGBA* GxNodeRGBA::create() {
    auto* node = new GxNodeRGBA();
    return gxAutoreleaseIfInit(node, node->init());
}

bool GxNodeRGBA::init() {
    resetColors();
    return true;
}

}  // namespace gx
