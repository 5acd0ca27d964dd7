#pragma once

#include <string>

#include "engine/base/GxTypes.h"

namespace gx {
class GxLabelTTF;
}

// The bold, outlined text drawn over pictures (an icon's count, a general's floating gains): centred both
// ways, a black stroke of one point and a shadow one point down and left, so it reads on any picture.
class OutlinedLabel {
public:
    // In "Arial-BoldMT" of the size.
    static gx::GxLabelTTF* create(const std::string& text, const gx::gxColor3B& fill, int size = 25);
};
