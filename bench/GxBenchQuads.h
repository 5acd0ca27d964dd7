#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <vector>

#include "engine/gl/GxGLStateCache.h"

namespace gx::bench {

// The indices that draw count quads (four vertices each, at most 16,384) as two triangles each, in the
// texture atlas's order, for the hand-written floors of the benchmarks.
inline std::vector<GLushort> quadIndices(unsigned int count) {
    std::vector<GLushort> indices;
    indices.reserve(static_cast<std::size_t>(count) * 6);
    for (unsigned int i = 0; i < count; ++i) {
        const auto v = static_cast<GLushort>(i * 4);
        for (const int corner : {0, 1, 2, 3, 2, 1}) {
            indices.push_back(static_cast<GLushort>(v + corner));
        }
    }
    return indices;
}

// Fills buffer with quadIndices(count) as a static element buffer, with no vertex array object bound so
// that the binding stays the buffer's own; leaves no element buffer bound.
inline void uploadQuadIndices(GLuint buffer, unsigned int count) {
    const std::vector<GLushort> indices = quadIndices(count);
    gxGLBindVAO(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

}  // namespace gx::bench
