/*
 * Gathers triangles in two arrays sized once and turns them into one glDrawElements call per run
 * of a texture. add() appends at two counters that mark how much of each array is in use; flush()
 * draws up to them and sets them back to 0. add() flushes by itself when the texture changes or
 * room runs out, so the caller owes one last flush().
 */
#include "engine/textures/GxTriangleBatch.h"

#include <GLES2/gl2.h>

#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/textures/GxTexture2D.h"

namespace gx {

namespace {

// 16-bit indices reach this many vertices.
constexpr unsigned int kMaxVertices = 65536;
constexpr GLsizei kVertexStride = sizeof(gxV2F_C4B_T2F);

}  // namespace

GxTriangleBatch* GxTriangleBatch::createWithCapacity(unsigned int capacity) {
    auto* batch = new GxTriangleBatch();
    return gxAutoreleaseIfInit(batch, batch->initWithCapacity(capacity));
}

bool GxTriangleBatch::initWithCapacity(unsigned int capacity) {
    if (capacity == 0 || capacity > kMaxVertices) {
        GxLog("GxTriangleBatch: a capacity of %u vertices is outside 1 to %u", capacity, kMaxVertices);
        return false;
    }
    m_capacity = capacity;
    m_vertices.resize(capacity);
    // Three indices per vertex of capacity: 100 vertices leave room for 300 indices, which is 100
    // triangles.
    m_triangles.resize(static_cast<size_t>(capacity) * 3);
    return true;
}

void GxTriangleBatch::add(GxTexture2D* texture, const float* vertices, const float* uvs,
                          unsigned int vertexCount, const std::uint16_t* triangles,
                          unsigned int triangleIndexCount, gxColor4B color) {
    if (vertexCount > m_capacity || triangleIndexCount > m_triangles.size()) {
        GxLog("GxTriangleBatch: %u vertices and %u indices do not fit a capacity of %u", vertexCount,
              triangleIndexCount, m_capacity);
        return;
    }
    // Neither counter passes its array's size, so these unsigned subtractions cannot wrap. With a
    // capacity of 100 and 90 vertices held, 11 more cause a flush.
    if (texture != m_texture || vertexCount > m_capacity - m_vertexCount ||
        triangleIndexCount > m_triangles.size() - m_triangleIndexCount) {
        flush();
        m_texture = texture;
    }

    // The caller's indices count from 0 within its own vertices, so they are shifted past those
    // already held: with 4 held, 0, 1, 2 become 4, 5, 6.
    const auto first = static_cast<std::uint16_t>(m_vertexCount);
    std::uint16_t* indices = &m_triangles[m_triangleIndexCount];
    for (unsigned int i = 0; i < triangleIndexCount; ++i) {
        indices[i] = static_cast<std::uint16_t>(first + triangles[i]);
    }
    m_triangleIndexCount += triangleIndexCount;

    gxV2F_C4B_T2F* vertex = &m_vertices[m_vertexCount];
    for (unsigned int i = 0; i < vertexCount; ++i, ++vertex) {
        vertex->vertices = gxVertex2F{vertices[i * 2], vertices[i * 2 + 1]};
        vertex->colors = color;
        vertex->texCoords = gxTex2F{uvs[i * 2], uvs[i * 2 + 1]};
    }
    m_vertexCount += vertexCount;
}

void GxTriangleBatch::flush() {
    if (m_vertexCount == 0) {
        m_texture = nullptr;
        return;
    }
    gxGLBindTexture2D(m_texture ? m_texture->getName() : 0);
    gxGLEnableVertexAttribs(kGxVertexAttribFlagPosColorTex);
    const gxV2F_C4B_T2F& first = m_vertices[0];
    // These are client-memory addresses, which GL reads as such only while no buffer object is
    // bound.
    glVertexAttribPointer(kGxVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, kVertexStride, &first.vertices);
    glVertexAttribPointer(kGxVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexStride, &first.colors);
    glVertexAttribPointer(kGxVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, kVertexStride, &first.texCoords);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_triangleIndexCount), GL_UNSIGNED_SHORT,
                   m_triangles.data());
    ++g_uNumberOfDraws;
    // GL has read the client arrays by the time glDrawElements returns, so they may be overwritten
    // from the start.
    m_vertexCount = 0;
    m_triangleIndexCount = 0;
    m_texture = nullptr;
}

}  // namespace gx
