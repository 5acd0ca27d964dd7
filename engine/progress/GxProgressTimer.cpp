/*
 * Shows part of a sprite, as a pie slice or a bar, by building its own vertices over the sprite's
 * quad. setPercentage starts a build: updateRadial or updateBar picks points of the unit square,
 * vertexAt maps them onto the quad and updateColor tints them. draw then turns the stored vertices
 * into indexed triangles for the shared renderer. A new sprite, type or direction empties the
 * vertices and a new midpoint is merely stored, so set these before the percentage that should
 * show them.
 */
#include "engine/progress/GxProgressTimer.h"

#include <GLES2/gl2.h>

#include <array>
#include <cfloat>
#include <cstddef>
#include <cstdint>

#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxRenderer.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/sprites/GxSprite.h"
#include "engine/textures/GxTexture2D.h"

namespace gx {

namespace {

constexpr float kTwoPi = 6.2831855f;
// A radial fan has at most 7 vertices, a bar two strips of 4.
constexpr std::size_t kMaxIndices = 24;
// The unit square's corners as bit pairs, clockwise from the top right: (1, 1), (1, 0), (0, 0), (0, 1).
constexpr unsigned int kCornerBits = 0x4B;

// Moves the span [min, max] back inside 0..1, keeping its length (while it fits).
void slideIntoUnitRange(float& min, float& max) {
    // Each end moves by the overshoot of the other: [-0.125, 0.125] becomes [0, 0.25]. The far end
    // is moved first, while the near one still holds the overshoot.
    if (min < 0.0f) {
        max -= min;
        min = 0.0f;
    }
    if (max > 1.0f) {
        min -= max - 1.0f;
        max = 1.0f;
    }
}

}  // namespace

GxProgressTimer* GxProgressTimer::create(GxSprite* sprite) {
    auto* timer = new GxProgressTimer();
    return gxAutoreleaseIfInit(timer, timer->initWithSprite(sprite));
}

GxProgressTimer::~GxProgressTimer() {
    gxReleaseNull(m_sprite);
}

bool GxProgressTimer::initWithSprite(GxSprite* sprite) {
    if (!sprite) {
        GxLog("GxProgressTimer: a progress timer needs a sprite");
        return false;
    }
    if (!GxNodeRGBA::init()) {
        return false;
    }
    m_percentage = 0.0f;
    m_vertexData.clear();
    GxNode::setAnchorPoint(GxPoint(0.5f, 0.5f));
    m_type = kGxProgressTimerTypeRadial;
    m_reverseDirection = false;
    m_midpoint = GxPoint(0.5f, 0.5f);
    m_barChangeRate = GxPoint(1.0f, 1.0f);
    setSprite(sprite);
    return true;
}

void GxProgressTimer::setSprite(GxSprite* sprite) {
    if (!sprite) {
        GxLog("GxProgressTimer::setSprite: a progress timer needs a sprite");
        return;
    }
    // Setting the same sprite again keeps the vertices already built.
    if (sprite == m_sprite) {
        return;
    }
    gxAssignRetained(m_sprite, sprite);
    setContentSize(m_sprite->getContentSize());
    // The old vertices carry the previous sprite's positions and texture coordinates.
    m_vertexData.clear();
    updateShaderProgram();
}

void GxProgressTimer::setType(GxProgressTimerType type) {
    if (type != m_type) {
        // draw chooses its index pattern by type, so vertices built for the other shape must not
        // survive. Nothing is drawn until the next build.
        m_vertexData.clear();
        m_type = type;
    }
}

void GxProgressTimer::setReverseDirection(bool reverse) {
    if (reverse != m_reverseDirection) {
        // Direction changes the vertex count of a bar (4 or 8) and the corner order of a fan, so
        // the old vertices no longer fit.
        m_vertexData.clear();
        m_reverseDirection = reverse;
    }
}

void GxProgressTimer::setPercentage(float percentage) {
    const float clamped = clampf(percentage, 0.0f, 100.0f);
    // Compared after clamping, so 120 on a full timer rebuilds nothing.
    if (clamped != m_percentage) {
        m_percentage = clamped;
        updateProgress();
    }
}

void GxProgressTimer::setMidpoint(const GxPoint& midpoint) {
    m_midpoint = gxpClamp(midpoint, GxPointZero, GxPoint(1.0f, 1.0f));
}

void GxProgressTimer::updateShaderProgram() {
    setShaderProgram(GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTextureColor));
}

void GxProgressTimer::setOpacity(std::uint8_t opacity) {
    // The colour and opacity live in the sprite, which must be set by now; updateColor then copies
    // the result into the vertices.
    m_sprite->setOpacity(opacity);
    updateColor();
}

void GxProgressTimer::setColor(const gxColor3B& color) {
    m_sprite->setColor(color);
    updateColor();
}

std::uint8_t GxProgressTimer::getOpacity() const {
    return m_sprite->getOpacity();
}

const gxColor3B& GxProgressTimer::getColor() const {
    return m_sprite->getColor();
}

void GxProgressTimer::draw() {
    GxGLProgram* program = getShaderProgram();
    GxTexture2D* texture = m_sprite ? m_sprite->getTexture() : nullptr;
    if (m_vertexData.empty() || !program || !texture) {
        return;
    }
    GxRenderState state;
    state.program = program;
    state.texture = texture->getName();
    state.blend = m_sprite->getBlendFunc();

    // The fan and the strips as the triangles GL would make of them, so they join the frame's batches.
    std::array<std::uint16_t, kMaxIndices> indices{};
    unsigned int indexCount = 0;
    const auto count = static_cast<unsigned int>(m_vertexData.size());
    auto addTriangle = [&](unsigned int a, unsigned int b, unsigned int c) {
        // Room is checked for a whole triangle. A full circle needs 5 triangles, 15 indices; a
        // reversed bar needs 4 triangles, 12 indices.
        if (indexCount + 3 <= indices.size()) {
            indices[indexCount++] = static_cast<std::uint16_t>(a);
            indices[indexCount++] = static_cast<std::uint16_t>(b);
            indices[indexCount++] = static_cast<std::uint16_t>(c);
        }
    };
    auto addStrip = [&](unsigned int first, unsigned int length) {
        for (unsigned int k = 0; k + 2 < length; ++k) {
            const unsigned int v = first + k;
            if (k % 2 == 0) {
                addTriangle(v, v + 1, v + 2);
            } else {
                // Every second triangle of a strip swaps its first two vertices to keep the
                // winding: vertices 0 to 3 give (0, 1, 2) and (2, 1, 3).
                addTriangle(v + 1, v, v + 2);
            }
        }
    };
    if (m_type == kGxProgressTimerTypeRadial) {
        for (unsigned int i = 1; i + 1 < count; ++i) {
            addTriangle(0, i, i + 1);
        }
    } else if (!m_reverseDirection) {
        addStrip(0, count);
    } else {
        // The halves stay separate strips; a single strip over all 8 vertices would also fill the
        // gap between them.
        addStrip(0, count / 2);
        addStrip(count / 2, count / 2);
    }
    GxRenderer::sharedRenderer()->addTriangles(state, m_vertexData.data(), count, indices.data(), indexCount);
}

void GxProgressTimer::updateProgress() {
    if (m_type == kGxProgressTimerTypeRadial) {
        updateRadial();
    } else {
        updateBar();
    }
}

void GxProgressTimer::updateRadial() {
    if (!m_sprite) {
        return;
    }
    const float alpha = m_percentage / 100.0f;
    // The rotation runs anticlockwise, so the forward, clockwise sweep uses the remaining share:
    // at 25 percent the angle is 270 degrees, which points right.
    const float angle = kTwoPi * (m_reverseDirection ? alpha : 1.0f - alpha);
    const GxPoint top(m_midpoint.x, 1.0f);
    const GxPoint percentPoint = gxpRotateByAngle(top, m_midpoint, angle);

    int index = 0;
    GxPoint hit = top;
    // A full turn points at twelve o'clock again, where the search would settle on edge 0 and give
    // an empty slice. Index 4 takes in all four corners; at zero percent, index 0 with hit at top
    // gives a fan without area.
    if (alpha == 1.0f) {
        index = 4;
    } else if (alpha > 0.0f) {
        // The ray from the midpoint through the percent point meets the boundary first on edge `index`.
        // Edges 0 and 4 are the two halves of the top edge, split at twelve o'clock.
        float minT = FLT_MAX;
        for (int i = 0; i <= 4; ++i) {
            // Edge i runs from corner i back to corner i - 1, so meeting edge i means i corners
            // have been passed. Edges 0 and 4 have top as one end.
            GxPoint edgeStart = i == 4 ? top : boundaryCorner(i % 4);
            GxPoint edgeEnd = i == 0 ? top : boundaryCorner((i + 3) % 4);
            float s = 0.0f;
            float t = 0.0f;
            if (!gxpLineIntersect(edgeStart, edgeEnd, m_midpoint, percentPoint, &s, &t)) {
                continue;
            }
            // Edges 0 and 4 lie on the same line, so t cannot tell them apart; s, the place along
            // the edge, must fall within the half. The other edges need no such test, as the
            // nearest line ahead of a midpoint inside the square is the one the ray leaves
            // through.
            if ((i == 0 || i == 4) && !(s >= 0.0f && s <= 1.0f)) {
                continue;
            }
            // A negative t lies behind the midpoint, on the opposite side of the square.
            if (t >= 0.0f && t < minT) {
                minT = t;
                index = i;
            }
        }
        hit = m_midpoint + (percentPoint - m_midpoint) * minT;
    }

    // A fan from the midpoint: twelve o'clock, the corners passed so far, the hit point. Every vertex is
    // written each time, so a midpoint or sprite frame changed since the last build shows whole.
    m_vertexData.resize(static_cast<std::size_t>(index) + 3);
    m_vertexData[0] = vertexAt(m_midpoint);
    m_vertexData[1] = vertexAt(top);
    for (int i = 0; i < index; ++i) {
        m_vertexData[static_cast<std::size_t>(i) + 2] = vertexAt(boundaryCorner(i));
    }
    m_vertexData.back() = vertexAt(hit);
    updateColor();
}

void GxProgressTimer::updateBar() {
    if (!m_sprite) {
        return;
    }
    const float alpha = m_percentage / 100.0f;
    // Half the box's size per axis: a change rate of 0 keeps the axis full, 1 scales it with the
    // percentage. With rate (1, 0), midpoint (0, 0.5) and 25 percent, offset is (0.125, 0.5); x
    // spans -0.125 to 0.125 and slides to 0 to 0.25, the left quarter at full height.
    const GxPoint offset = GxPoint((1.0f - m_barChangeRate.x) + alpha * m_barChangeRate.x,
                                   (1.0f - m_barChangeRate.y) + alpha * m_barChangeRate.y) *
                           0.5f;
    GxPoint min = m_midpoint - offset;
    GxPoint max = m_midpoint + offset;
    slideIntoUnitRange(min.x, max.x);
    slideIntoUnitRange(min.y, max.y);

    // A strip of the box: top left, bottom left, top right, bottom right. Reversed, two strips frame it:
    // the sprite's left edge to the box's, and the box's right edge to the sprite's.
    const std::size_t first = m_reverseDirection ? 2 : 0;
    m_vertexData.resize(m_reverseDirection ? 8 : 4);
    if (m_reverseDirection) {
        m_vertexData[0] = vertexAt(GxPoint(0.0f, 1.0f));
        m_vertexData[1] = vertexAt(GxPoint(0.0f, 0.0f));
        m_vertexData[6] = vertexAt(GxPoint(1.0f, 1.0f));
        m_vertexData[7] = vertexAt(GxPoint(1.0f, 0.0f));
    }
    m_vertexData[first] = vertexAt(GxPoint(min.x, max.y));
    m_vertexData[first + 1] = vertexAt(GxPoint(min.x, min.y));
    m_vertexData[first + 2] = vertexAt(GxPoint(max.x, max.y));
    m_vertexData[first + 3] = vertexAt(GxPoint(max.x, min.y));
    updateColor();
}

void GxProgressTimer::updateColor() {
    if (!m_sprite) {
        return;
    }
    // The sprite's top left colour stands for the whole shape. vertexAt leaves colours zero, so
    // each build must end here.
    const gxColor4B color = m_sprite->getQuad().tl.colors;
    for (gxV2F_C4B_T2F& vertex : m_vertexData) {
        vertex.colors = color;
    }
}

gxV2F_C4B_T2F GxProgressTimer::vertexAt(const GxPoint& alpha) const {
    gxV2F_C4B_T2F vertex{};
    if (!m_sprite) {
        return vertex;
    }
    const gxV3F_C4B_T2F_Quad& quad = m_sprite->getQuad();
    // A frame stored turned in its texture has its texture axes swapped against the picture's.
    const GxPoint texAlpha = m_sprite->isTextureRectRotated() ? GxPoint(alpha.y, alpha.x) : alpha;
    // Blends between the quad's bottom left and top right corners, 0 giving the first and 1 the
    // second. Only the texture side uses the swapped axes: in a rotated frame, point (1, 0) takes
    // u from bottom left and v from top right but keeps its place at the bottom right.
    vertex.texCoords.u = quad.bl.texCoords.u * (1.0f - texAlpha.x) + quad.tr.texCoords.u * texAlpha.x;
    vertex.texCoords.v = quad.bl.texCoords.v * (1.0f - texAlpha.y) + quad.tr.texCoords.v * texAlpha.y;
    vertex.vertices.x = quad.bl.vertices.x * (1.0f - alpha.x) + quad.tr.vertices.x * alpha.x;
    vertex.vertices.y = quad.bl.vertices.y * (1.0f - alpha.y) + quad.tr.vertices.y * alpha.y;
    return vertex;
}

GxPoint GxProgressTimer::boundaryCorner(int index) const {
    if (index < 0 || index > 3) {
        return GxPointZero;
    }
    // Forward, corner 0 reads bits 1 and 0, the top right, and goes on clockwise. Reversed, it
    // reads bits 7 and 6, the top left, and goes on anticlockwise, so updateRadial can walk either
    // way with the same indices.
    const int xBit = m_reverseDirection ? 7 - 2 * index : 2 * index + 1;
    const int yBit = m_reverseDirection ? 6 - 2 * index : 2 * index;
    return GxPoint(static_cast<float>((kCornerBits >> xBit) & 1),
                   static_cast<float>((kCornerBits >> yBit) & 1));
}

}  // namespace gx
