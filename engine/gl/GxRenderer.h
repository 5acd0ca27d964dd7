#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include "engine/base/GxTypes.h"
#include "engine/math/GxMat4.h"

namespace gx {

class GxGLProgram;

// What a run of triangles is drawn with. Geometry added with equal states, one after the other, goes out
// in one draw call.
struct GxRenderState {
    GxGLProgram* program = nullptr;
    GLuint texture = 0;
    gxBlendFunc blend{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    // The three colour-shift uniforms, set before the draw when colorShift is on.
    bool colorShift = false;
    float hueShift = 0.0f;
    float saturationShift = 0.0f;
    float valueShift = 0.0f;

    bool operator==(const GxRenderState& other) const {
        return program == other.program && texture == other.texture && blend.src == other.blend.src &&
               blend.dst == other.blend.dst && colorShift == other.colorShift &&
               (!colorShift || (hueShift == other.hueShift && saturationShift == other.saturationShift &&
                                valueShift == other.valueShift));
    }
    bool operator!=(const GxRenderState& other) const { return !(*this == other); }
};

enum class GxQuadOrder { kStrip, kAtlas };

// The frame's one vertex stream. Drawing nodes hand it their textured triangles in the node's own space;
// it carries them through the current model-view and projection matrices at once and keeps appending
// while the state stays the same, so consecutive sprites, glyphs, nine-slice pieces, progress timers and
// skeleton slots of one texture, blend function and program become one draw call, in the order added.
//
// Whatever else reaches GL first draws what is pending: every call of the GL state cache and every
// uniform change does so on its own, and code that changes GL state directly (frame buffers, scissor,
// viewport, clear, reading pixels) calls gxGLFlushPendingDraws before it. Main thread only, with the GL
// context current.
class GxRenderer {
public:
    static GxRenderer* sharedRenderer();

    // With batching off every drawing node's geometry goes out in its own draw calls, as each node drew
    // alone: the reference the batched frame is compared with.
    void setBatching(bool batching) {
        flush();
        m_batching = batching;
    }
    bool isBatching() const { return m_batching; }

    // Quads as sprites hold them (top-left, bottom-left, top-right, bottom-right), two triangles each:
    // (tl, bl, tr) and, by order, (tr, bl, br) as a triangle strip makes it or (br, tr, bl) as the
    // texture atlas's indices do. A pixel on the diagonal comes out exactly as it did from that draw.
    void addQuads(const GxRenderState& state, const gxV3F_C4B_T2F_Quad* quads, unsigned int count,
                  GxQuadOrder order = GxQuadOrder::kStrip);
    // Triangles over vertexCount vertices; indices index them, 3 a triangle.
    void addTriangles(const GxRenderState& state, const gxV2F_C4B_T2F* vertices, unsigned int vertexCount,
                      const std::uint16_t* indices, unsigned int indexCount);
    // The same from x, y pairs and u, v pairs (2 x vertexCount floats each), all in one colour.
    void addTriangles(const GxRenderState& state, const float* positions, const float* uvs,
                      unsigned int vertexCount, const std::uint16_t* indices, unsigned int indexCount,
                      gxColor4B color);
    // A drawing node calls this when its draw is done: without batching, what it added goes out now.
    void endNode() {
        if (!m_batching) {
            flush();
        }
    }

    // Draws what is pending, if anything.
    void flush();
    // Forgets what is pending without drawing it, for GL state that is being forgotten. The buffers and
    // the vertex array object stay: the process keeps one context.
    void discard();

    bool hasPending() const { return m_indexCount != 0; }

private:
    // The vertex GL reads: the position already in clip space, so runs from nodes with different
    // matrices share a draw.
    struct Vertex {
        float x, y, z, w;
        gxColor4B color;
        float u, v;
    };

    // Makes room for vertexCount vertices and indexCount indices drawn with state (drawing what is pending
    // first when the state differs or the room is short) and answers the index of the first vertex.
    unsigned int begin(const GxRenderState& state, unsigned int vertexCount, unsigned int indexCount);
    Vertex* vertexAt(unsigned int index) { return &m_vertices[index]; }
    // begin() for a triangle list: writes its indices and answers where its vertices go, or null when
    // the list is empty or larger than one draw takes.
    Vertex* beginTriangles(const GxRenderState& state, unsigned int vertexCount, const std::uint16_t* indices,
                           unsigned int indexCount);
    void setUpBuffers();
    void bindVertexLayout();

    bool m_batching = true;
    GxRenderState m_state;
    GxMat4 m_transform;  // projection x model-view, read at each add
    std::vector<Vertex> m_vertices;
    std::vector<std::uint16_t> m_indices;
    unsigned int m_vertexCount = 0;
    unsigned int m_indexCount = 0;
    GLuint m_vertexArray = 0;
    GLuint m_buffers[2] = {0, 0};
    bool m_buffersMade = false;
};

extern bool g_gxPendingDraws;

// Draws what the renderer holds before a GL call outside the state cache that changes what a draw does.
inline void gxGLFlushPendingDraws() {
    if (g_gxPendingDraws) {
        GxRenderer::sharedRenderer()->flush();
    }
}

}  // namespace gx
