#pragma once

#include <cstdint>

namespace gx {

// Colours are plain values passed by copy; aggregate initialisation ({255, 255, 255}) builds them.
struct gxColor3B {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

struct gxColor4B {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    std::uint8_t a;
};

// Channels in 0..1.
struct gxColor4F {
    float r;
    float g;
    float b;
    float a;
};

// A blending pair as glBlendFunc takes it: the source and the destination factor (GL enum values).
struct gxBlendFunc {
    unsigned int src;
    unsigned int dst;
};

}  // namespace gx
