#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/GxObject.h"
#include "engine/base/GxTypes.h"

namespace gx {

class GxTexture2D;

// Collects textured, coloured triangles of one texture at a time and draws them with one indexed draw
// call from client memory: the skeleton renderer hands it every attachment of a skeleton. Adding
// triangles of another texture, or more than the room left, draws what was collected first; flush draws
// the rest. Drawing uses the program, matrices and blending the caller has set. Main thread only, with
// the GL context current.
class GxTriangleBatch : public GxObject {
public:
    // Room for capacity vertices and capacity triangles; null when capacity is 0 or beyond what 16-bit
    // indices reach.
    static GxTriangleBatch* createWithCapacity(unsigned int capacity);

    bool initWithCapacity(unsigned int capacity);

    // Adds triangles over vertexCount vertices: x, y pairs in vertices and u, v pairs in uvs (2 x
    // vertexCount floats each), triangleIndexCount indices into them (3 per triangle), all in colour. The
    // texture is not retained: it must live until the next flush. More than the whole capacity at once
    // is refused with a log line.
    void add(GxTexture2D* texture, const float* vertices, const float* uvs, unsigned int vertexCount,
             const std::uint16_t* triangles, unsigned int triangleIndexCount, gxColor4B color);
    // Draws what was added, if anything, with the texture on unit 0.
    void flush();

    unsigned int getCapacity() const { return m_capacity; }

private:
    unsigned int m_capacity = 0;
    std::vector<gxV2F_C4B_T2F> m_vertices;
    std::vector<std::uint16_t> m_triangles;
    unsigned int m_vertexCount = 0;
    unsigned int m_triangleIndexCount = 0;
    GxTexture2D* m_texture = nullptr;
};

}  // namespace gx
