#include "Classes/ui/MaskSprite.h"

#include <cmath>

namespace {

// Splits closer than this to the stored one change nothing.
constexpr float kSplitTolerance = 0.1f;
constexpr float kSmallestSplit = 1.0f;

// The share of length an inset takes; none of an empty side.
float share(float inset, float length) {
    return length > 0.0f ? inset / length : 0.0f;
}

}  // namespace

CommonUtils::MaskSprite* CommonUtils::MaskSprite::create(const std::string& image,
                                                         const std::vector<float>& splits) {
    auto* sprite = new MaskSprite();
    if (!sprite->initWithFile(image.c_str())) {
        delete sprite;
        return nullptr;
    }
    sprite->setSplits(splits);
    sprite->autorelease();
    return sprite;
}

void CommonUtils::MaskSprite::setSplits(const std::vector<float>& splits) {
    m_splits.fill(0.0f);
    for (size_t i = 0; i < splits.size() && i < m_splits.size(); ++i) {
        setSplit(splits[i], static_cast<int>(i));
    }
}

void CommonUtils::MaskSprite::setSplit(float value, int index) {
    if (!(value >= kSmallestSplit) || index < 0 || index >= static_cast<int>(m_splits.size()) ||
        std::fabs(value - m_splits[static_cast<size_t>(index)]) < kSplitTolerance) {
        return;
    }
    m_splits[static_cast<size_t>(index)] = value;
    updateQuads();
}

void CommonUtils::MaskSprite::setColor(const gx::gxColor3B& color) {
    GxSprite::setColor(color);
    updateQuads();
}

void CommonUtils::MaskSprite::draw() {
    if (beginDraw()) {
        for (const gx::gxV3F_C4B_T2F_Quad& quad : m_quads) {
            drawQuad(quad);
        }
    }
}

// A grid of four columns and four rows over the sprite's quad: its edges and the lines inset from them
// by the splits. Texture coordinates are carried along the quad's own axes, so rotated and flipped frames
// fade along the sides they show.
void CommonUtils::MaskSprite::updateQuads() {
    const gx::gxV3F_C4B_T2F_Quad& quad = getQuad();
    const float left = quad.tl.vertices.x;
    const float right = quad.tr.vertices.x;
    const float top = quad.tl.vertices.y;
    const float bottom = quad.bl.vertices.y;
    const float xs[4] = {left, left + m_splits[kLeft], right - m_splits[kRight], right};
    const float ys[4] = {top, top - m_splits[kTop], bottom + m_splits[kBottom], bottom};
    const float across[4] = {0.0f, share(m_splits[kLeft], right - left),
                             1.0f - share(m_splits[kRight], right - left), 1.0f};
    const float down[4] = {0.0f, share(m_splits[kTop], top - bottom),
                           1.0f - share(m_splits[kBottom], top - bottom), 1.0f};
    const gx::gxTex2F& origin = quad.tl.texCoords;
    const gx::gxTex2F alongX{quad.tr.texCoords.u - origin.u, quad.tr.texCoords.v - origin.v};
    const gx::gxTex2F alongY{quad.bl.texCoords.u - origin.u, quad.bl.texCoords.v - origin.v};
    // The inner corners by row and column, from the sprite's nearest corners.
    const gx::gxV3F_C4B_T2F* corners[2][2] = {{&quad.tl, &quad.tr}, {&quad.bl, &quad.br}};

    gx::gxV3F_C4B_T2F grid[4][4];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            gx::gxV3F_C4B_T2F& vertex = grid[row][column];
            // The sprite corner nearest to this vertex.
            const gx::gxV3F_C4B_T2F& corner = *corners[row / 2][column / 2];
            const bool outerCorner = (row == 0 || row == 3) && (column == 0 || column == 3);
            const bool innerCorner = (row == 1 || row == 2) && (column == 1 || column == 2);
            vertex.vertices = {xs[column], ys[row], outerCorner ? corner.vertices.z : 0.0f};
            vertex.colors = innerCorner ? corner.colors : gx::gxColor4B{0, 0, 0, 0};
            vertex.texCoords = {origin.u + across[column] * alongX.u + down[row] * alongY.u,
                                origin.v + across[column] * alongX.v + down[row] * alongY.v};
        }
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            m_quads[static_cast<size_t>(row * 3 + column)] = {
                grid[row][column], grid[row + 1][column], grid[row][column + 1], grid[row + 1][column + 1]};
        }
    }
}
