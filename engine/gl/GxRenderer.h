#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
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
    // The texture has no alpha channel. It follows from the texture, so equal states agree on it.
    bool opaqueTexture = false;
    gxBlendFunc blend{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    // The three colour-shift uniforms, set before the draw when colorShift is on.
    bool colorShift = false;
    float hueShift = 0.0f;
    float saturationShift = 0.0f;
    float valueShift = 0.0f;
    // The colour set on the program's "u_color" uniform, when uniformColor is on: for programs that take
    // one colour for everything they draw rather than a colour per vertex.
    bool uniformColor = false;
    gxColor4F color{0.0f, 0.0f, 0.0f, 0.0f};

    bool operator==(const GxRenderState& other) const {
        return program == other.program && texture == other.texture && blend.src == other.blend.src &&
               blend.dst == other.blend.dst && colorShift == other.colorShift &&
               (!colorShift || (hueShift == other.hueShift && saturationShift == other.saturationShift &&
                                valueShift == other.valueShift)) &&
               uniformColor == other.uniformColor &&
               (!uniformColor || (color.r == other.color.r && color.g == other.color.g &&
                                  color.b == other.color.b && color.a == other.color.a));
    }
    bool operator!=(const GxRenderState& other) const { return !(*this == other); }
};

enum class GxQuadOrder { kStrip, kAtlas };

// The frame's one vertex stream. Drawing nodes hand it their textured triangles in the node's own space;
// it carries them through the current model-view and projection matrices at once and gathers them into
// runs of one state (program, texture, blend function, colour shift), each drawn with one call.
//
// A piece (what one add call hands over) joins the earliest pending run of its state that no piece it
// overlaps follows, else it opens a new run just above the last run it overlaps (below runs it does not
// touch, which stay open to what joins them later): draw order only shows where geometry covers the
// same pixels, and with the depth test off (as the director keeps it) only through blending. Overlap is
// judged on bounding rectangles in normalised device coordinates, each widened by kGxRenderMargin, more
// than the rasteriser's sub-pixel snapping moves a vertex, so pieces whose rectangles stay apart never
// cover one pixel (or sample) both. Pieces whose blends only add to the colour buffer (destination
// factor one, source factor one or source alpha: additive glows) pass one another even where they
// overlap, since a sum saturated at the top has no order. So every pixel is blended from the same
// fragments, in an order that gives the same value, as when each node drew alone. The search looks back
// at most kGxLookBackRuns runs.
//
// The scissor is part of a run's state, not a reason to draw: GxScissorClip tells the renderer of each
// change (scissorChanged) and each piece keeps the scissor of its moment. A piece whose rectangle lies
// inside the scissor box needs none, since the scissor would cut none of its pixels, and joins runs
// drawn without it; a piece wholly outside draws nothing and is dropped. So what a scroll view shows
// whole joins what is drawn around it, and only the pieces its edges cut are drawn with the scissor.
//
// A quad whose every fragment is opaque and replaces the pixel under it (see coversViewport), and which
// covers the whole viewport, hides everything pending: those runs are dropped rather than drawn, as a
// window's picture over the page behind it makes the page's draws pointless.
//
// Whatever else reaches GL first draws every pending run, in order: every call of the GL state cache
// and every uniform change does so on its own, and code that changes GL state directly (frame buffers,
// viewport, clear, reading pixels) calls gxGLFlushPendingDraws before it. Between draws GL's scissor is
// the one last told. Main thread only, with the GL context current.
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

    bool hasPending() const { return m_runCount != 0; }

    // Reads GL's scissor (test and box) and the viewport: the geometry added from now on is drawn with
    // it. Whoever changes the scissor calls this after the change, with nothing drawn in between.
    void scissorChanged();

private:
    // The vertex GL reads: the position already in clip space, so runs from nodes with different
    // matrices share a draw.
    struct Vertex {
        float x, y, z, w;
        gxColor4B color;
        float u, v;
    };
    // A rectangle in normalised device coordinates.
    struct Box {
        float left, bottom, right, top;
        bool overlaps(const Box& other) const {
            return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
        }
        // The cells of a coarse grid over the viewport that the rectangle touches, one bit each.
        std::uint64_t cells() const;
    };
    // A scissor as GL holds it, and its box in normalised device coordinates.
    struct Clip {
        bool on = false;
        GLint box[4] = {0, 0, 0, 0};
        Box bounds{0.0f, 0.0f, 0.0f, 0.0f};
        bool operator==(const Clip& other) const {
            return on == other.on && (!on || (box[0] == other.box[0] && box[1] == other.box[1] &&
                                              box[2] == other.box[2] && box[3] == other.box[3]));
        }
    };
    // Geometry of one state waiting for its draw: its indices into the frame's vertices, and the
    // rectangle of each piece added to it.
    struct Run {
        GxRenderState state;
        Clip clip;
        std::vector<std::uint16_t> indices;
        std::vector<Box> pieces;
        std::uint64_t cells = 0;  // the pieces' cells together
    };

    // Makes room for vertexCount more vertices (drawing what is pending first when the room is short),
    // reads the current matrices and answers the index of the first.
    unsigned int reserveVertices(unsigned int vertexCount);
    // The run that vertexCount vertices from first, drawn with state, join (see the class comment);
    // answers where their indexCount indices go.
    // Null when the pieces lie wholly outside the scissor and draw nothing.
    std::uint16_t* joinRun(const GxRenderState& state, unsigned int first, unsigned int vertexCount,
                           unsigned int indexCount);
    Box boundsOf(unsigned int first, unsigned int vertexCount) const;
    Vertex* vertexAt(unsigned int index) { return &m_vertices[index]; }
    // The run at place r of the drawing order.
    Run& runAt(unsigned int r) { return m_runs[m_order[r]]; }
    // Room for a triangle list's vertices (the first one's index in first); null when the list is empty
    // or larger than one draw takes.
    Vertex* beginTriangles(unsigned int vertexCount, unsigned int indexCount, unsigned int* first);
    void endTriangles(const GxRenderState& state, unsigned int first, unsigned int vertexCount,
                      const std::uint16_t* indices, unsigned int indexCount);
    // Whether the quad of the four vertices from first, drawn with state, sets every pixel of the viewport
    // to a value of its own: it covers the viewport, every fragment is opaque, the blend then keeps
    // nothing of the pixel, and no GL test or mask stops a fragment.
    bool coversViewport(const GxRenderState& state, unsigned int first) const;
    void drawRun(const Run& run, std::size_t indexOffset);
    static void applyClip(const Clip& clip, const Clip& applied);
    void setUpBuffers();
    void bindVertexLayout();

    bool m_batching = true;
    Clip m_clip;         // GL's scissor between draws
    GxMat4 m_transform;  // projection x model-view, read at each add
    std::uint64_t m_transformChanges =
        ~std::uint64_t{0};  // the matrix stacks' change count m_transform was made at
    std::vector<Vertex> m_vertices;
    unsigned int m_vertexCount = 0;
    // The pending runs' storage, in the order they were opened; the slots past m_runCount keep their
    // storage for the next frames. m_order holds their slots in drawing order.
    std::vector<Run> m_runs;
    std::vector<unsigned int> m_order;
    unsigned int m_runCount = 0;
    std::vector<std::uint16_t> m_indices;  // the runs' indices, one after the other, as uploaded
    GLuint m_vertexArray = 0;
    GLuint m_buffers[2] = {0, 0};
    bool m_buffersMade = false;
};

// How many runs back a piece looks for a run of its state: a bound on the search over a long frame.
constexpr unsigned int kGxLookBackRuns = 64;

// How far each piece's rectangle reaches beyond its vertices, in normalised device coordinates: viewport
// size / 512 pixels (almost 2 at 960 x 640), never less than the 1/512 of a pixel that rasterisers with
// 8 bits of sub-pixel precision (as Mesa's) move a vertex by.
constexpr float kGxRenderMargin = 1.0f / 256.0f;

extern bool g_gxPendingDraws;

// Draws what the renderer holds before a GL call outside the state cache that changes what a draw does.
inline void gxGLFlushPendingDraws() {
    if (g_gxPendingDraws) {
        GxRenderer::sharedRenderer()->flush();
    }
}

}  // namespace gx
