/*
 * Turns a byte string into textured quads, one quad per byte, each showing one tile of a grid.
 * Text enters through setString, which enlarges the atlas or shortens the text, has
 * updateAtlasValues write the quads, then sets the content size and the number of quads to draw.
 * The atlas and the start character must be in place before that, so initWithString sets both up
 * first.
 */
#include "engine/labels/GxLabelAtlas.h"

#include <cstring>

#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureAtlas.h"

namespace gx {

GxLabelAtlas* GxLabelAtlas::create(const char* text, GxTexture2D* texture, unsigned int itemWidth,
                                   unsigned int itemHeight, unsigned int startCharMap) {
    auto* label = new GxLabelAtlas();
    return gxAutoreleaseIfInit(label,
                               label->initWithString(text, texture, itemWidth, itemHeight, startCharMap));
}

bool GxLabelAtlas::initWithString(const char* text, GxTexture2D* texture, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap) {
    const size_t length = text ? std::strlen(text) : 0;
    // The comparison is made as size_t before the cast, so a length too large for unsigned int
    // ends at the maximum instead of wrapping to a small number.
    const unsigned int items =
        length < kGxTextureAtlasMaxCapacity ? static_cast<unsigned int>(length) : kGxTextureAtlasMaxCapacity;
    if (!initWithTexture(texture, itemWidth, itemHeight, items)) {
        return false;
    }
    m_mapStartChar = startCharMap;
    setString(text);
    return true;
}

void GxLabelAtlas::setString(const char* text) {
    m_string = text ? text : "";
    GxTextureAtlas* atlas = getTextureAtlas();
    if (m_string.size() > atlas->getCapacity() &&
        !atlas->resizeCapacity(
            static_cast<unsigned int>(std::min<size_t>(m_string.size(), kGxTextureAtlasMaxCapacity)))) {
        GxLog("GxLabelAtlas: no room for %zu characters", m_string.size());
    }
    // After a failed resize the capacity is too small as well, and the text is cut to it. The cut
    // must come before updateAtlasValues, which writes one quad for each byte left.
    if (m_string.size() > atlas->getCapacity()) {
        GxLog("GxLabelAtlas: a text of %zu characters is cut to %u", m_string.size(), atlas->getCapacity());
        m_string.resize(atlas->getCapacity());
    }
    updateAtlasValues();
    const auto n = static_cast<unsigned int>(m_string.size());
    setContentSize(GxSize(static_cast<float>(n * getItemWidth()), static_cast<float>(getItemHeight())));
    setQuadsToDraw(n);
}

void GxLabelAtlas::updateAtlasValues() {
    GxTextureAtlas* atlas = getTextureAtlas();
    GxTexture2D* texture = getTexture();
    const auto n = static_cast<unsigned int>(m_string.size());
    if (n == 0 || !texture) {
        return;
    }
    const auto wide = static_cast<float>(texture->getPixelsWide());
    const auto high = static_cast<float>(texture->getPixelsHigh());
    const float scale =
        isIgnoreContentScaleFactor() ? 1.0f : GxDirector::sharedDirector()->getContentScaleFactor();
    // Item sizes are scaled to pixels because the texture is measured in pixels. An item 16 wide
    // at scale 2 covers 32 pixels; in a texture 256 wide, column 3 spans 0.375 to 0.5.
    const float tileWidth = static_cast<float>(getItemWidth()) * scale;
    const float tileHeight = static_cast<float>(getItemHeight()) * scale;
    const auto itemWidth = static_cast<float>(getItemWidth());
    const auto itemHeight = static_cast<float>(getItemHeight());
    const unsigned int perRow = getItemsPerRow();
    // The tint is the colour uniform's alone: white vertices keep it from being applied twice.
    const gxColor4B white{255, 255, 255, 255};

    gxV3F_C4B_T2F_Quad* quads = atlas->getQuads();
    for (unsigned int i = 0; i < n; ++i) {
        gxV3F_C4B_T2F_Quad& quad = quads[i];
        quad = gxV3F_C4B_T2F_Quad{};
        // A texture narrower than one tile has no tiles: the quad stays empty.
        if (perRow == 0) {
            continue;
        }
        // With a start character of 48, byte 55 gives tile 7 and byte 47 wraps to tile 255. At 5
        // tiles per row, tile 7 lies in column 2 of row 1.
        const auto tile =
            static_cast<unsigned char>(static_cast<unsigned char>(m_string[i]) - m_mapStartChar);
        const unsigned int column = tile % perRow;
        const unsigned int row = tile / perRow;

        const float left = tileWidth * static_cast<float>(column) / wide;
        const float right = left + tileWidth / wide;
        const float top = tileHeight * static_cast<float>(row) / high;
        const float bottom = top + tileHeight / high;
        quad.tl.texCoords = gxTex2F{left, top};
        quad.tr.texCoords = gxTex2F{right, top};
        quad.bl.texCoords = gxTex2F{left, bottom};
        quad.br.texCoords = gxTex2F{right, bottom};

        const float x = static_cast<float>(i) * itemWidth;
        quad.bl.vertices = gxVertex3F{x, 0.0f, 0.0f};
        quad.br.vertices = gxVertex3F{x + itemWidth, 0.0f, 0.0f};
        quad.tl.vertices = gxVertex3F{x, itemHeight, 0.0f};
        quad.tr.vertices = gxVertex3F{x + itemWidth, itemHeight, 0.0f};
        quad.tl.colors = quad.tr.colors = quad.bl.colors = quad.br.colors = white;
    }
    // The quads were written straight into the array, so the atlas's count is raised to cover
    // them. A shorter text leaves the count as it is.
    if (n > atlas->getTotalQuads()) {
        atlas->increaseTotalQuadsWith(n - atlas->getTotalQuads());
    }
}

}  // namespace gx
