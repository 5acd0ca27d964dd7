#pragma once

#include "engine/base/GxTypes.h"

namespace gx {

// A node that blends what it draws with a blending pair of its own.
class GxBlendProtocol {
public:
    virtual ~GxBlendProtocol() = default;

    virtual void setBlendFunc(gxBlendFunc blendFunc) = 0;
    virtual gxBlendFunc getBlendFunc() = 0;
};

}  // namespace gx
