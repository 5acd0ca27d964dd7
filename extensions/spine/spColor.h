#pragma once

namespace spine {

// A tint, each channel 0 to 1.
struct spColor {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
};

}  // namespace spine
