#pragma once

#include "engine/nodes/GxBlendProtocol.h"

namespace gx {

class GxTexture2D;

// A node that draws a texture with a blending pair of its own.
class GxTextureProtocol : public GxBlendProtocol {
public:
    virtual GxTexture2D* getTexture() = 0;
    virtual void setTexture(GxTexture2D* texture) = 0;
};

}  // namespace gx
