#include "engine/gl/GxRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxShaderCache.h"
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

unsigned int GxRenderer::reserveVertices(unsigned int vertexCount) {
    if (vertexCount > kMaxVertices - m_vertexCount) {
        flush();
    }
    const unsigned int first = m_vertexCount;
    m_vertexCount += vertexCount;
    if (m_vertices.size() < m_vertexCount) {
        m_vertices.resize(m_vertexCount + m_vertexCount / 2);
    }
    // A node adding several pieces under one matrix (a skeleton's slots) multiplies it once.
    const std::uint64_t changes = GxMatrixStack::changeCount();
    if (changes != m_transformChanges) {
        GxMat4 projection;
        GxMat4 modelView;
        gxGLGetMatrix(GX_GL_PROJECTION, &projection);
        gxGLGetMatrix(GX_GL_MODELVIEW, &modelView);
        m_transform = projection * modelView;
        m_transformChanges = GxMatrixStack::changeCount();
    }
    return first;
}

GxRenderer::Box GxRenderer::boundsOf(unsigned int first, unsigned int vertexCount) const {
    constexpr float kEverywhere = std::numeric_limits<float>::max();
    Box box{kEverywhere, kEverywhere, -kEverywhere, -kEverywhere};
    for (unsigned int i = first; i < first + vertexCount; ++i) {
        const Vertex& v = m_vertices[i];
        // Behind the eye (or not a number) the rectangle says nothing: such a piece overlaps everything.
        if (!(v.w > 0.0f)) {
            return Box{-kEverywhere, -kEverywhere, kEverywhere, kEverywhere};
        }
        const float x = v.x / v.w;
        const float y = v.y / v.w;
        if (!(std::isfinite(x) && std::isfinite(y))) {
            return Box{-kEverywhere, -kEverywhere, kEverywhere, kEverywhere};
        }
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.bottom = std::min(box.bottom, y);
        box.top = std::max(box.top, y);
    }
    box.left -= kGxRenderMargin;
    box.bottom -= kGxRenderMargin;
    box.right += kGxRenderMargin;
    box.top += kGxRenderMargin;
    return box;
}

namespace {

// A blend that adds to the colour buffer a term read from the fragment alone: fragments drawn with such
// blends sum to the same (saturated) value in any order.
bool onlyAdds(const gxBlendFunc& blend) {
    return blend.dst == GL_ONE && (blend.src == GL_ONE || blend.src == GL_SRC_ALPHA);
}

}  // namespace

std::uint64_t GxRenderer::Box::cells() const {
    // An 8 x 8 grid over the viewport; whatever lies outside counts in the edge cells. Truncation is the
    // floor here: below 0 it clamps to the first cell either way.
    const auto cell = [](float at) {
        const float c = (at + 1.0f) * 4.0f;
        return c < 1.0f ? 0 : c >= 7.0f ? 7 : static_cast<int>(c);
    };
    const int x0 = cell(left), x1 = cell(right), y0 = cell(bottom), y1 = cell(top);
    const std::uint64_t row = ((std::uint64_t{2} << x1) - 1) & ~((std::uint64_t{1} << x0) - 1);
    // The row copied into all eight rows, then the rows outside y0..y1 cleared.
    constexpr std::uint64_t kEveryRow = 0x0101010101010101u;
    const std::uint64_t rows = (~std::uint64_t{0} >> (8 * (7 - y1))) & (~std::uint64_t{0} << (8 * y0));
    return row * kEveryRow & rows;
}

void GxRenderer::scissorChanged() {
    Clip clip;
    clip.on = glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
    if (clip.on) {
        glGetIntegerv(GL_SCISSOR_BOX, clip.box);
        GLint viewport[4] = {0, 0, 1, 1};
        glGetIntegerv(GL_VIEWPORT, viewport);
        const auto ndc = [](GLint at, GLint origin, GLint size) {
            return size > 0 ? static_cast<float>(at - origin) / static_cast<float>(size) * 2.0f - 1.0f : 0.0f;
        };
        clip.bounds =
            Box{ndc(clip.box[0], viewport[0], viewport[2]), ndc(clip.box[1], viewport[1], viewport[3]),
                ndc(clip.box[0] + clip.box[2], viewport[0], viewport[2]),
                ndc(clip.box[1] + clip.box[3], viewport[1], viewport[3])};
    }
    m_clip = clip;
}

std::uint16_t* GxRenderer::joinRun(const GxRenderState& state, unsigned int first, unsigned int vertexCount,
                                   unsigned int indexCount) {
    Box box = boundsOf(first, vertexCount);
    // The rectangle is wider than the piece by more than a vertex moves in the rasteriser, and the
    // scissor passes or stops whole pixels whose centres lie half a pixel inside its edges, so a
    // rectangle inside the box loses nothing to the scissor, and one that misses it shows nothing.
    Clip clip;
    if (m_clip.on) {
        const Box& bounds = m_clip.bounds;
        if (!box.overlaps(bounds)) {
            m_vertexCount = first;
            return nullptr;
        }
        if (box.left < bounds.left || box.bottom < bounds.bottom || box.right > bounds.right ||
            box.top > bounds.top) {
            clip = m_clip;
            box = Box{std::max(box.left, bounds.left), std::max(box.bottom, bounds.bottom),
                      std::min(box.right, bounds.right), std::min(box.top, bounds.top)};
        }
    }
    const std::uint64_t cells = box.cells();
    const bool adds = onlyAdds(state.blend);
    // Without batching only the last run is looked at, as each node drew alone.
    const unsigned int lowest = !m_batching
                                    ? (m_runCount == 0 ? 0 : m_runCount - 1)
                                    : (m_runCount > kGxLookBackRuns ? m_runCount - kGxLookBackRuns : 0);
    // The geometry joins the earliest run of its state that nothing it overlaps follows: the earlier it
    // goes, the more later geometry finds it. No run below the earliest of its state within reach can take
    // it, so only the runs after that one are looked at for overlaps, and none when it is the last run.
    // Geometry no run can take opens one just above the last run it overlaps (at the end without
    // batching), not at the end: runs it does not touch stay open to what joins them later.
    // The first run of its state from place from on; m_runCount when there is none.
    const auto firstOfState = [&](unsigned int from) {
        for (unsigned int r = from; r < m_runCount; ++r) {
            if (runAt(r).state == state && runAt(r).clip == clip) {
                return r;
            }
        }
        return m_runCount;
    };
    unsigned int target = firstOfState(lowest);
    unsigned int opening = m_batching ? lowest : m_runCount;
    for (unsigned int r = m_runCount; r-- > (target < m_runCount ? target + 1 : opening);) {
        const Run& run = runAt(r);
        if ((run.cells & cells) != 0 && !(adds && onlyAdds(run.state.blend)) &&
            std::any_of(run.pieces.rbegin(), run.pieces.rend(),
                        [&](const Box& piece) { return piece.overlaps(box); })) {
            // It must stay above run r: the earliest run of its state from r on, if any.
            target = firstOfState(r);
            opening = r + 1;
            break;
        }
    }
    if (target == m_runCount) {
        // The n-th run opened takes the n-th slot, whatever its place in the drawing order, so each slot
        // meets the same runs from frame to frame and its storage, once grown, is enough.
        if (m_runs.size() == m_runCount) {
            m_runs.emplace_back();
        }
        m_order.insert(m_order.begin() + opening, m_runCount);
        ++m_runCount;
        target = opening;
        Run& run = runAt(target);
        run.state = state;
        run.clip = clip;
        run.indices.clear();
        run.pieces.clear();
        run.cells = 0;
    }
    Run& run = runAt(target);
    run.pieces.push_back(box);
    run.cells |= cells;
    const std::size_t at = run.indices.size();
    run.indices.resize(at + indexCount);
    g_gxPendingDraws = true;
    return &run.indices[at];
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

// Quads that leave every pixel as it was: each corner transparent (and black, unless the blend weighs the
// colour by its alpha) under the program that multiplies the texture by the vertex colour, so every
// fragment is transparent, blended by a factor that keeps the colour buffer where the fragment is. A
// faded-out picture is one; drawing it only keeps what follows from joining a run before it.
bool drawsNothing(const GxRenderState& state, const gxV3F_C4B_T2F_Quad* quads, unsigned int count) {
    if (state.blend.dst != GL_ONE_MINUS_SRC_ALPHA && state.blend.dst != GL_ONE) {
        return false;
    }
    const bool weighsByAlpha = state.blend.src == GL_SRC_ALPHA;
    for (unsigned int q = 0; q < count; ++q) {
        for (const gxV3F_C4B_T2F* corner : {&quads[q].tl, &quads[q].bl, &quads[q].tr, &quads[q].br}) {
            const gxColor4B& c = corner->colors;
            if (c.a != 0 || (!weighsByAlpha && (c.r != 0 || c.g != 0 || c.b != 0))) {
                return false;
            }
        }
    }
    return !state.colorShift && !state.uniformColor && state.program != nullptr &&
           state.program == GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTextureColor);
}

}  // namespace

void GxRenderer::addQuads(const GxRenderState& state, const gxV3F_C4B_T2F_Quad* quads, unsigned int count,
                          GxQuadOrder order) {
    if (drawsNothing(state, quads, count)) {
        return;
    }
    constexpr unsigned int kMaxQuads = kMaxVertices / 4;
    // The rasteriser interpolates from a triangle's first vertex, so the second triangle keeps the
    // corner order the quad was drawn with before it joined a batch: GL's strip, or the atlas's indices.
    static constexpr std::uint16_t kStripSecond[3] = {2, 1, 3};
    static constexpr std::uint16_t kAtlasSecond[3] = {3, 2, 1};
    const std::uint16_t* second = order == GxQuadOrder::kStrip ? kStripSecond : kAtlasSecond;
    while (count > 0) {
        const unsigned int n = count < kMaxQuads ? count : kMaxQuads;
        unsigned int first = reserveVertices(n * 4);
        const ClipTransform transform{m_transform.m};
        Vertex* out = vertexAt(first);
        for (unsigned int q = 0; q < n; ++q) {
            const gxV3F_C4B_T2F* corners = &quads[q].tl;
            for (int c = 0; c < 4; ++c, ++out) {
                const gxV3F_C4B_T2F& in = corners[c];
                transform(in.vertices.x, in.vertices.y, in.vertices.z, out);
                out->color = in.colors;
                out->u = in.texCoords.u;
                out->v = in.texCoords.v;
            }
        }
        if (n == 1 && m_runCount != 0 && coversViewport(state, first)) {
            // What is pending would only be painted over: the quad starts the runs again.
            m_runCount = 0;
            m_order.clear();
            std::copy_n(vertexAt(first), 4, vertexAt(0));
            first = 0;
            m_vertexCount = 4;
        }
        std::uint16_t* index = joinRun(state, first, n * 4, n * 6);
        for (unsigned int q = 0; index != nullptr && q < n; ++q) {
            const auto base = static_cast<std::uint16_t>(first + q * 4);
            index[0] = base;
            index[1] = static_cast<std::uint16_t>(base + 1);
            index[2] = static_cast<std::uint16_t>(base + 2);
            index[3] = static_cast<std::uint16_t>(base + second[0]);
            index[4] = static_cast<std::uint16_t>(base + second[1]);
            index[5] = static_cast<std::uint16_t>(base + second[2]);
            index += 6;
        }
        quads += n;
        count -= n;
    }
}

bool GxRenderer::coversViewport(const GxRenderState& state, unsigned int first) const {
    // A fragment of alpha one under these blends keeps nothing of the pixel (the destination's factor is
    // zero either way).
    const bool replaces = (state.blend.src == GL_ONE || state.blend.src == GL_SRC_ALPHA) &&
                          (state.blend.dst == GL_ONE_MINUS_SRC_ALPHA || state.blend.dst == GL_ZERO);
    if (!replaces || m_clip.on || state.colorShift) {
        return false;
    }
    const Vertex* corners = &m_vertices[first];
    GxShaderCache* shaders = GxShaderCache::sharedShaderCache();
    if (state.uniformColor) {
        if (!(state.color.a >= 1.0f) || state.program != shaders->programForKey(kGxShaderPositionUColor)) {
            return false;
        }
    } else {
        if (!state.opaqueTexture || state.program != shaders->programForKey(kGxShaderPositionTextureColor)) {
            return false;
        }
        for (int c = 0; c < 4; ++c) {
            if (corners[c].color.a != 255) {
                return false;
            }
        }
    }
    // The quad's outline (top-left, bottom-left, bottom-right, top-right) must be convex, so that its two
    // triangles, split along bottom-left to top-right, fill it, and hold the viewport's four corners
    // strictly inside: then every pixel centre lies inside by half a pixel, far more than a vertex moves.
    float x[4];
    float y[4];
    static constexpr int kOutline[4] = {0, 1, 3, 2};
    for (int i = 0; i < 4; ++i) {
        const Vertex& v = corners[kOutline[i]];
        if (!(v.w > 0.0f)) {
            return false;
        }
        x[i] = v.x / v.w;
        y[i] = v.y / v.w;
        if (!(std::isfinite(x[i]) && std::isfinite(y[i]))) {
            return false;
        }
    }
    const auto side = [&](int edge, float px, float py) {
        const int a = edge;
        const int b = (edge + 1) % 4;
        const float cross = (x[b] - x[a]) * (py - y[a]) - (y[b] - y[a]) * (px - x[a]);
        return cross > 0.0f ? 1 : cross < 0.0f ? -1 : 0;
    };
    const int turn = side(0, x[2], y[2]);
    if (turn == 0) {
        return false;
    }
    for (int edge = 0; edge < 4; ++edge) {
        if (side(edge, x[(edge + 2) % 4], y[(edge + 2) % 4]) != turn ||
            side(edge, x[(edge + 3) % 4], y[(edge + 3) % 4]) != turn) {
            return false;
        }
        for (const float cx : {-1.0f, 1.0f}) {
            for (const float cy : {-1.0f, 1.0f}) {
                if (side(edge, cx, cy) != turn) {
                    return false;
                }
            }
        }
    }
    // Rare enough (a full-screen picture) that asking GL costs nothing worth keeping state for.
    GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    return mask[0] && mask[1] && mask[2] && mask[3] && !glIsEnabled(GL_STENCIL_TEST) &&
           !glIsEnabled(GL_DEPTH_TEST) && !glIsEnabled(GL_CULL_FACE);
}

GxRenderer::Vertex* GxRenderer::beginTriangles(unsigned int vertexCount, unsigned int indexCount,
                                               unsigned int* first) {
    if (vertexCount > kMaxVertices) {
        GxLog("GxRenderer: %u vertices at once are more than a draw takes", vertexCount);
        return nullptr;
    }
    if (vertexCount == 0 || indexCount == 0) {
        return nullptr;
    }
    *first = reserveVertices(vertexCount);
    return vertexAt(*first);
}

void GxRenderer::endTriangles(const GxRenderState& state, unsigned int first, unsigned int vertexCount,
                              const std::uint16_t* indices, unsigned int indexCount) {
    std::uint16_t* index = joinRun(state, first, vertexCount, indexCount);
    for (unsigned int i = 0; index != nullptr && i < indexCount; ++i) {
        index[i] = static_cast<std::uint16_t>(first + indices[i]);
    }
}

void GxRenderer::addTriangles(const GxRenderState& state, const gxV2F_C4B_T2F* vertices,
                              unsigned int vertexCount, const std::uint16_t* indices,
                              unsigned int indexCount) {
    unsigned int first = 0;
    Vertex* out = beginTriangles(vertexCount, indexCount, &first);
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
    endTriangles(state, first, vertexCount, indices, indexCount);
}

void GxRenderer::addTriangles(const GxRenderState& state, const float* positions, const float* uvs,
                              unsigned int vertexCount, const std::uint16_t* indices, unsigned int indexCount,
                              gxColor4B color) {
    unsigned int first = 0;
    Vertex* out = beginTriangles(vertexCount, indexCount, &first);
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
    endTriangles(state, first, vertexCount, indices, indexCount);
}

void GxRenderer::flush() {
    // Cleared first: the state calls below would otherwise come back here.
    g_gxPendingDraws = false;
    if (m_runCount == 0) {
        m_vertexCount = 0;
        return;
    }
    m_indices.clear();
    for (unsigned int r = 0; r < m_runCount; ++r) {
        m_indices.insert(m_indices.end(), runAt(r).indices.begin(), runAt(r).indices.end());
    }
    if (!m_buffersMade) {
        setUpBuffers();
    }
    const auto vertexBytes = static_cast<GLsizeiptr>(sizeof(Vertex) * m_vertexCount);
    const auto indexBytes = static_cast<GLsizeiptr>(sizeof(std::uint16_t) * m_indices.size());
    if (m_vertexArray != 0) {
        // The array object keeps the layout and the index buffer; only the data is new.
        gxGLBindVAO(m_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, vertexBytes, m_vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, m_indices.data(), GL_STREAM_DRAW);
    } else {
        gxGLEnableVertexAttribs(kGxVertexAttribFlagPosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, vertexBytes, m_vertices.data(), GL_STREAM_DRAW);
        bindVertexLayout();
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, m_indices.data(), GL_STREAM_DRAW);
    }
    std::size_t offset = 0;
    const Clip* applied = &m_clip;
    for (unsigned int r = 0; r < m_runCount; ++r) {
        const Run& run = runAt(r);
        if (!(run.clip == *applied)) {
            applyClip(run.clip, *applied);
            applied = &run.clip;
        }
        drawRun(run, offset);
        offset += run.indices.size();
    }
    if (!(m_clip == *applied)) {
        applyClip(m_clip, *applied);
    }
    if (m_vertexArray != 0) {
        // Client-memory drawing elsewhere needs no array buffer bound; it is not the array object's state.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    m_vertexCount = 0;
    m_runCount = 0;
    m_order.clear();
}

void GxRenderer::drawRun(const Run& run, std::size_t indexOffset) {
    const GxRenderState& state = run.state;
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
        if (state.uniformColor) {
            const GLfloat color[4] = {state.color.r, state.color.g, state.color.b, state.color.a};
            state.program->setUniformLocationWith4fv(state.program->getUniformLocationForName("u_color"),
                                                     color, 1);
        }
    }
    gxGLBlendFunc(state.blend.src, state.blend.dst);
    gxGLBindTexture2D(state.texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indices.size()), GL_UNSIGNED_SHORT,
                   byteOffset(indexOffset * sizeof(std::uint16_t)));
    ++g_uNumberOfDraws;
}

void GxRenderer::applyClip(const Clip& clip, const Clip& applied) {
    if (!clip.on) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    if (!applied.on) {
        glEnable(GL_SCISSOR_TEST);
    }
    glScissor(clip.box[0], clip.box[1], clip.box[2], clip.box[3]);
}

void GxRenderer::discard() {
    g_gxPendingDraws = false;
    // GL's scissor is forgotten with the rest: whoever sets one next says so.
    m_clip = Clip{};
    m_vertexCount = 0;
    m_runCount = 0;
    m_order.clear();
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
