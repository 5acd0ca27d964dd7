/*
 * Gathers polygons as triangles in m_buffer and draws them all with one glDrawArrays call.
 * drawPolygon appends vertices and sets m_dirty; the next draw uploads the whole buffer and clears
 * the flag, so unchanged frames reuse what GL already holds. init has to run before either, since
 * it creates the GL buffer and chooses the program. With a vertex array object the vertex layout
 * is recorded once in init, otherwise draw sets it each time.
 */
#include "engine/draw/GxDrawNode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxShaderCache.h"

namespace gx {

namespace {

constexpr unsigned int kInitialCapacity = 512;
constexpr GLsizei kVertexStride = sizeof(gxV2F_C4B_T2F);
// Below this, a vertex's two edge normals point (almost) opposite ways: the polygon turns back on
// itself there and the miter would reach to infinity.
constexpr double kReversalLimit = 1e-6;

// While a buffer is bound, GL takes the pointer argument of glVertexAttribPointer as an offset
// into that buffer.
const void* byteOffset(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

// A quarter turn to the left with y upwards: (1, 0) gives (0, 1). The vertices called outer below
// lie on this side of the edge, which is outside a polygon listed clockwise.
GxPoint perpendicular(const GxPoint& v) {
    return GxPoint(-v.y, v.x);
}

// Truncated, as the channels are stored; out-of-range channels are held to 0..1 first.
std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(clampf(channel, 0.0f, 1.0f) * 255.0f);
}

gxColor4B toBytes(const gxColor4F& color) {
    return gxColor4B{toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
}

gxV2F_C4B_T2F vertex(const GxPoint& position, const gxColor4B& color, const GxPoint& texCoords) {
    return gxV2F_C4B_T2F{{position.x, position.y}, color, {texCoords.x, texCoords.y}};
}

}  // namespace

GxDrawNode* GxDrawNode::create() {
    auto* node = new GxDrawNode();
    return gxAutoreleaseIfInit(node, node->init());
}

GxDrawNode::~GxDrawNode() {
    if (m_vbo != 0) {
        glDeleteBuffers(1, &m_vbo);
    }
    if (m_vao != 0) {
        gxGLDeleteVertexArrays(1, &m_vao);
    }
    gxGLBindVAO(0);
}

bool GxDrawNode::init() {
    if (!GxNode::init()) {
        return false;
    }
    setShaderProgram(GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionLengthTextureColor));
    // Must come before glBufferData below, which takes its size from m_capacity.
    reserveMore(kInitialCapacity);

    gxGLGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    gxGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_capacity * sizeof(gxV2F_C4B_T2F)), nullptr,
                 GL_STREAM_DRAW);
    if (m_vao != 0) {
        gxGLBindVAO(m_vao);
        glEnableVertexAttribArray(kGxVertexAttribPosition);
        glEnableVertexAttribArray(kGxVertexAttribColor);
        glEnableVertexAttribArray(kGxVertexAttribTexCoords);
        // glVertexAttribPointer ties each attribute to the buffer bound at that moment, so m_vbo
        // has to stay bound up to here.
        bindVertexLayout();
        gxGLBindVAO(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_dirty = true;
    return true;
}

void GxDrawNode::draw() {
    GxGLProgram* program = getShaderProgram();
    if (m_buffer.empty() || !program) {
        return;
    }
    gxGLEnable(getGLServerState());
    program->use();
    program->setUniformsForBuiltins();
    gxGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    if (m_dirty) {
        gxGLBindVAO(0);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        // Replaces the whole GL store, so the vertices may outgrow the size allocated in init.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_buffer.size() * sizeof(gxV2F_C4B_T2F)),
                     m_buffer.data(), GL_STREAM_DRAW);
        m_dirty = false;
    }
    if (m_vao != 0) {
        gxGLBindVAO(m_vao);
    } else {
        // Without vertex array objects the layout is given again for every draw.
        gxGLEnableVertexAttribs(kGxVertexAttribFlagPosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        bindVertexLayout();
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_buffer.size()));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ++g_uNumberOfDraws;
}

void GxDrawNode::drawPolygon(const GxPoint* points, unsigned int count, const gxColor4F& fill,
                             float borderWidth, const gxColor4F& border) {
    if (!points || count < 2) {
        GxLog("GxDrawNode::drawPolygon: a polygon needs at least 2 points, not %u", count);
        return;
    }
    // Per vertex: the normal of the edge leaving it, and the miter offset along which its outline moves
    // so that both edges' bands keep their width.
    std::vector<GxPoint> normals(count);
    std::vector<GxPoint> offsets(count);
    for (unsigned int i = 0; i < count; ++i) {
        // Adding count before subtracting 1 keeps the unsigned index from wrapping below zero: for
        // i = 0 and count = 4 it is 3.
        const GxPoint& previous = points[(i + count - 1) % count];
        const GxPoint& current = points[i];
        const GxPoint& next = points[(i + 1) % count];
        const GxPoint inNormal = gxpNormalize(perpendicular(current - previous));
        const GxPoint outNormal = gxpNormalize(perpendicular(next - current));
        // The sum of the unit normals divided by 1 plus their dot product reaches exactly 1 along
        // both. At a right angle, (0, 1) and (-1, 0) give (-1, 1) / 1; on a straight run the
        // divisor is 2 and the offset is the normal itself.
        const double denominator =
            static_cast<double>(inNormal.x * outNormal.x + inNormal.y * outNormal.y) + 1.0;
        offsets[i] = denominator < kReversalLimit
                         ? outNormal
                         : (inNormal + outNormal) * static_cast<float>(1.0 / denominator);
        normals[i] = outNormal;
    }

    const bool outline = borderWidth > 0.0f && border.a > 0.0f;
    // Without an outline the fill is drawn in by 0.5 and a band in the fill colour covers the 0.5
    // on either side of the edge. With one the fill reaches the points and the border extends
    // borderWidth to both sides.
    const float inset = outline ? 0.0f : 0.5f;
    // The fill takes 3 * (count - 2) vertices and the band 6 * count, together 9 * count - 6: 30
    // for a square.
    reserveMore(3 * (3 * count - 2));

    const gxColor4B fillColor = toBytes(fill);
    // A fan around points[0], which keeps to the shape of a convex polygon. Two points give no
    // triangle here, just the band. Filling first lets the border cover the fill within the same
    // draw call.
    for (unsigned int i = 0; i + 2 < count; ++i) {
        m_buffer.push_back(vertex(points[0] - offsets[0] * inset, fillColor, GxPointZero));
        m_buffer.push_back(vertex(points[i + 1] - offsets[i + 1] * inset, fillColor, GxPointZero));
        m_buffer.push_back(vertex(points[i + 2] - offsets[i + 2] * inset, fillColor, GxPointZero));
    }

    const float band = outline ? borderWidth : 0.5f;
    const gxColor4B bandColor = outline ? toBytes(border) : fillColor;
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int j = (i + 1) % count;
        const GxPoint& normal = normals[i];
        // Across an outline the texture coordinate runs from -normal to normal, so its length is 1
        // at both rims and 0 in the middle. Without an outline it rises from 0 inside to 1 at the
        // outer rim.
        const GxPoint innerTex = outline ? -normal : GxPointZero;
        const gxV2F_C4B_T2F innerI = vertex(points[i] - offsets[i] * band, bandColor, innerTex);
        const gxV2F_C4B_T2F innerJ = vertex(points[j] - offsets[j] * band, bandColor, innerTex);
        const gxV2F_C4B_T2F outerI = vertex(points[i] + offsets[i] * band, bandColor, normal);
        const gxV2F_C4B_T2F outerJ = vertex(points[j] + offsets[j] * band, bandColor, normal);
        // Two triangles that share the diagonal from innerI to outerJ.
        m_buffer.insert(m_buffer.end(), {innerI, innerJ, outerJ, innerI, outerI, outerJ});
    }
    m_dirty = true;
}

void GxDrawNode::reserveMore(unsigned int count) {
    if (m_capacity >= m_buffer.size() + count) {
        return;
    }
    // At least doubles the capacity, so repeated small polygons seldom reallocate. With 510
    // vertices in 512, asking for 30 more gives 1024.
    m_capacity += std::max(m_capacity, count);
    m_buffer.reserve(m_capacity);
}

void GxDrawNode::bindVertexLayout() {
    glVertexAttribPointer(kGxVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, kVertexStride,
                          byteOffset(offsetof(gxV2F_C4B_T2F, vertices)));
    // GL_TRUE makes GL scale the colour bytes from 0..255 to 0..1 for the program.
    glVertexAttribPointer(kGxVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexStride,
                          byteOffset(offsetof(gxV2F_C4B_T2F, colors)));
    glVertexAttribPointer(kGxVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, kVertexStride,
                          byteOffset(offsetof(gxV2F_C4B_T2F, texCoords)));
}

}  // namespace gx
