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

struct gxVertex3F {
    float x;
    float y;
    float z;
};

struct gxTex2F {
    float u;
    float v;
};

// One vertex as the textured-quad programs read it from a vertex buffer: 24 bytes, position at 0, colour
// at 12, texture coordinate at 16.
struct gxV3F_C4B_T2F {
    gxVertex3F vertices;
    gxColor4B colors;
    gxTex2F texCoords;
};

struct gxVertex2F {
    float x;
    float y;
};

// One vertex of the nodes that build their own triangles (progress timers, draw nodes, the triangle batch
// of skeletons): 20 bytes, position at 0, colour at 8, texture coordinate at 12.
struct gxV2F_C4B_T2F {
    gxVertex2F vertices;
    gxColor4B colors;
    gxTex2F texCoords;
};

// The textured quad of sprites, batch nodes, atlas nodes and texture atlases. Drawn as the two triangles
// (tl, bl, tr) and (br, tr, bl).
struct gxV3F_C4B_T2F_Quad {
    gxV3F_C4B_T2F tl;
    gxV3F_C4B_T2F bl;
    gxV3F_C4B_T2F tr;
    gxV3F_C4B_T2F br;
};

static_assert(sizeof(gxV3F_C4B_T2F) == 24, "vertex buffers hold 24-byte vertices");
static_assert(sizeof(gxV2F_C4B_T2F) == 20, "progress timers and draw nodes hand GL 20-byte vertices");
static_assert(sizeof(gxV3F_C4B_T2F_Quad) == 96, "vertex buffers hold 96-byte quads");

}  // namespace gx
