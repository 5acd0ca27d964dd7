#pragma once

#include <cmath>

namespace spine {

// Files give angles in degrees, counter-clockwise.
inline void spCosSin(float degrees, float* cosine, float* sine) {
    const float radians = degrees * static_cast<float>(M_PI / 180);
    *cosine = std::cos(radians);
    *sine = std::sin(radians);
}

}  // namespace spine
