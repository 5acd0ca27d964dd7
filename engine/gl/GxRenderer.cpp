#include "engine/gl/GxRenderer.h"

#include <cmath>
#include <cstddef>

#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/math/GxMatrixStack.h"

namespace gx {

bool g_gxPendingDraws = false;

namespace {

// 16-bit indices reach this many vertices; a draw holds at most as many.
constexpr unsigned int kMaxVertices = 65536;

const void* byteOffset(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

}  // namespace

GxRenderer* GxRenderer::sharedRenderer() {
    static GxRenderer renderer;
    return &renderer;
}

unsigned int GxRenderer::begin(const GxRenderState& state, unsigned int vertexCount,
                               unsigned int indexCount) {
    if (m_indexCount != 0 && (state != m_state || vertexCount > kMaxVertices - m_vertexCount)) {
        flush();
    }
    m_state = state;
    const unsigned int first = m_vertexCount;
    m_vertexCount += vertexCount;
    if (m_vertices.size() < m_vertexCount) {
        m_vertices.resize(m_vertexCount + m_vertexCount / 2);
    }
    if (m_indices.size() < m_indexCount + indexCount) {
        m_indices.resize((m_indexCount + indexCount) * 3 / 2);
    }
    g_gxPendingDraws = true;

    GxMat4 projection;
    GxMat4 modelView;
    gxGLGetMatrix(GX_GL_PROJECTION, &projection);
    gxGLGetMatrix(GX_GL_MODELVIEW, &modelView);
    m_transform = projection * modelView;
    return first;
}

namespace {

// The sums run in the order the vertex shader's matrix product takes, so a vertex lands where it landed
// when the GPU carried it.
struct ClipTransform {
    const float* m;
    template <class Vertex>
    void operator()(float x, float y, float z, Vertex* out) const {
        out->x = m[0] * x + m[4] * y + m[8] * z + m[12];
        out->y = m[1] * x + m[5] * y + m[9] * z + m[13];
        out->z = m[2] * x + m[6] * y + m[10] * z + m[14];
        out->w = m[3] * x + m[7] * y + m[11] * z + m[15];
    }
};

}  // namespace

void GxRenderer::addQuads(const GxRenderState& state, const gxV3F_C4B_T2F_Quad* quads, unsigned int count,
                          GxQuadOrder order) {
    constexpr unsigned int kMaxQuads = kMaxVertices / 4;
    // The rasteriser interpolates from a triangle's first vertex, so the second triangle keeps the
    // corner order the quad was drawn with before it joined a batch: GL's strip, or the atlas's indices.
    static constexpr std::uint16_t kStripSecond[3] = {2, 1, 3};
    static constexpr std::uint16_t kAtlasSecond[3] = {3, 2, 1};
    const std::uint16_t* second = order == GxQuadOrder::kStrip ? kStripSecond : kAtlasSecond;
    while (count > 0) {
        const unsigned int n = count < kMaxQuads ? count : kMaxQuads;
        const unsigned int first = begin(state, n * 4, n * 6);
        const ClipTransform transform{m_transform.m};
        Vertex* out = vertexAt(first);
        std::uint16_t* index = &m_indices[m_indexCount];
        for (unsigned int q = 0; q < n; ++q) {
            const gxV3F_C4B_T2F* corners = &quads[q].tl;
            for (int c = 0; c < 4; ++c, ++out) {
                const gxV3F_C4B_T2F& in = corners[c];
                transform(in.vertices.x, in.vertices.y, in.vertices.z, out);
                out->color = in.colors;
                out->u = in.texCoords.u;
                out->v = in.texCoords.v;
            }
            const auto base = static_cast<std::uint16_t>(first + q * 4);
            index[0] = base;
            index[1] = static_cast<std::uint16_t>(base + 1);
            index[2] = static_cast<std::uint16_t>(base + 2);
            index[3] = static_cast<std::uint16_t>(base + second[0]);
            index[4] = static_cast<std::uint16_t>(base + second[1]);
            index[5] = static_cast<std::uint16_t>(base + second[2]);
            index += 6;
        }
        m_indexCount += n * 6;
        quads += n;
        count -= n;
    }
}

GxRenderer::Vertex* GxRenderer::beginTriangles(const GxRenderState& state, unsigned int vertexCount,
                                               const std::uint16_t* indices, unsigned int indexCount) {
    if (vertexCount > kMaxVertices) {
        GxLog("GxRenderer: %u vertices at once are more than a draw takes", vertexCount);
        return nullptr;
    }
    if (vertexCount == 0 || indexCount == 0) {
        return nullptr;
    }
    const unsigned int first = begin(state, vertexCount, indexCount);
    std::uint16_t* index = &m_indices[m_indexCount];
    for (unsigned int i = 0; i < indexCount; ++i) {
        index[i] = static_cast<std::uint16_t>(first + indices[i]);
    }
    m_indexCount += indexCount;
    return vertexAt(first);
}

void GxRenderer::addTriangles(const GxRenderState& state, const gxV2F_C4B_T2F* vertices,
                              unsigned int vertexCount, const std::uint16_t* indices,
                              unsigned int indexCount) {
    Vertex* out = beginTriangles(state, vertexCount, indices, indexCount);
    if (out == nullptr) {
        return;
    }
    const ClipTransform transform{m_transform.m};
    for (unsigned int i = 0; i < vertexCount; ++i, ++out) {
        transform(vertices[i].vertices.x, vertices[i].vertices.y, 0.0f, out);
        out->color = vertices[i].colors;
        out->u = vertices[i].texCoords.u;
        out->v = vertices[i].texCoords.v;
    }
}

void GxRenderer::addTriangles(const GxRenderState& state, const float* positions, const float* uvs,
                              unsigned int vertexCount, const std::uint16_t* indices, unsigned int indexCount,
                              gxColor4B color) {
    Vertex* out = beginTriangles(state, vertexCount, indices, indexCount);
    if (out == nullptr) {
        return;
    }
    const ClipTransform transform{m_transform.m};
    for (unsigned int i = 0; i < vertexCount; ++i, ++out) {
        transform(positions[i * 2], positions[i * 2 + 1], 0.0f, out);
        out->color = color;
        out->u = uvs[i * 2];
        out->v = uvs[i * 2 + 1];
    }
}

void GxRenderer::flush() {
    // Cleared first: the state calls below would otherwise come back here.
    g_gxPendingDraws = false;
    if (m_indexCount == 0) {
        m_vertexCount = 0;
        return;
    }
    const GxRenderState& state = m_state;
    if (state.program) {
        state.program->use();
        // The vertices are in clip space already.
        const GxMat4 identity;
        state.program->setUniformsForBuiltins(identity, identity);
        if (state.colorShift) {
            state.program->setUniformLocationWith1f(state.program->getUniformLocation(kGxUniformHueShift),
                                                    state.hueShift);
            state.program->setUniformLocationWith1f(
                state.program->getUniformLocation(kGxUniformSaturationShift), state.saturationShift);
            state.program->setUniformLocationWith1f(state.program->getUniformLocation(kGxUniformValueShift),
                                                    state.valueShift);
        }
    }
    gxGLBlendFunc(state.blend.src, state.blend.dst);
    gxGLBindTexture2D(state.texture);
    if (!m_buffersMade) {
        setUpBuffers();
    }

    const auto vertexBytes = static_cast<GLsizeiptr>(sizeof(Vertex) * m_vertexCount);
    const auto indexBytes = static_cast<GLsizeiptr>(sizeof(std::uint16_t) * m_indexCount);
    if (m_vertexArray != 0) {
        // The array object keeps the layout and the index buffer; only the data is new.
        gxGLBindVAO(m_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, vertexBytes, m_vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, m_indices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indexCount), GL_UNSIGNED_SHORT, nullptr);
        // Client-memory drawing elsewhere needs no array buffer bound; it is not the array object's state.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    } else {
        gxGLEnableVertexAttribs(kGxVertexAttribFlagPosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, vertexBytes, m_vertices.data(), GL_STREAM_DRAW);
        bindVertexLayout();
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, m_indices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indexCount), GL_UNSIGNED_SHORT, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    ++g_uNumberOfDraws;
    m_vertexCount = 0;
    m_indexCount = 0;
}

void GxRenderer::discard() {
    g_gxPendingDraws = false;
    m_vertexCount = 0;
    m_indexCount = 0;
}

void GxRenderer::setUpBuffers() {
    m_buffersMade = true;
    glGenBuffers(2, m_buffers);
    gxGLGenVertexArrays(1, &m_vertexArray);
    if (m_vertexArray != 0) {
        gxGLBindVAO(m_vertexArray);
        glEnableVertexAttribArray(kGxVertexAttribPosition);
        glEnableVertexAttribArray(kGxVertexAttribColor);
        glEnableVertexAttribArray(kGxVertexAttribTexCoords);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        bindVertexLayout();
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
}

// Points the three attributes into the vertex buffer and binds the index buffer.
void GxRenderer::bindVertexLayout() {
    constexpr auto kStride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(kGxVertexAttribPosition, 4, GL_FLOAT, GL_FALSE, kStride,
                          byteOffset(offsetof(Vertex, x)));
    glVertexAttribPointer(kGxVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          byteOffset(offsetof(Vertex, color)));
    glVertexAttribPointer(kGxVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                          byteOffset(offsetof(Vertex, u)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
}

}  // namespace gx
