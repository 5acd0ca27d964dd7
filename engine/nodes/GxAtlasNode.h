#pragma once

#include <GLES2/gl2.h>

#include <cstdint>

#include "engine/base/GxTypes.h"
#include "engine/nodes/GxNodeRGBA.h"
#include "engine/nodes/GxTextureProtocol.h"

namespace gx {

class GxTexture2D;
class GxTextureAtlas;

// Equal tiles of one texture drawn through one texture atlas with a single call, tinted by one colour
// that the program takes as a uniform ("ShaderPositionTexture_uColor"), so the quads' own colours do not
// matter. Subclasses write the quads (updateAtlasValues) and say how many to draw. With opacity
// modifying RGB (a premultiplied texture) the tint is the colour premultiplied by the opacity; getColor
// still answers the colour as it was set. Main thread only.
class GxAtlasNode : public GxNodeRGBA, public GxTextureProtocol {
public:
    GxAtlasNode() = default;
    ~GxAtlasNode() override;

    // The opacity again premultiplies the colour.
    void setOpacity(std::uint8_t opacity) override;
    const gxColor3B& getColor() const override;
    void setColor(const gxColor3B& color) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override;
    void draw() override;
    // "ShaderPositionTexture_uColor" whatever the colour shift says; nothing without an atlas.
    void updateShaderProgram() override;

    virtual GxTextureAtlas* getTextureAtlas() const { return m_textureAtlas; }
    virtual void setTextureAtlas(GxTextureAtlas* textureAtlas);
    gxBlendFunc getBlendFunc() override;
    void setBlendFunc(gxBlendFunc blendFunc) override;
    virtual unsigned int getQuadsToDraw() const { return m_quadsToDraw; }
    virtual void setQuadsToDraw(unsigned int quadsToDraw) { m_quadsToDraw = quadsToDraw; }
    // Writes the quads; nothing here.
    virtual void updateAtlasValues() {}
    GxTexture2D* getTexture() override;
    // The blending and the premultiplication follow the new texture.
    void setTexture(GxTexture2D* texture) override;

    // Tiles tileWidth x tileHeight points (pixels when the content scale factor is ignored), room for
    // itemsToRender quads. False without a texture, for a tile of no width or height, or when the atlas
    // cannot be made.
    bool initWithTexture(GxTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                         unsigned int itemsToRender);
    // Tile and texture sizes in pixels instead of points, for the tile layouts computed after it.
    void setIgnoreContentScaleFactor(bool ignore) { m_ignoreContentScaleFactor = ignore; }
    bool isIgnoreContentScaleFactor() const { return m_ignoreContentScaleFactor; }

    unsigned int getItemsPerRow() const { return m_itemsPerRow; }
    unsigned int getItemsPerColumn() const { return m_itemsPerColumn; }
    unsigned int getItemWidth() const { return m_itemWidth; }
    unsigned int getItemHeight() const { return m_itemHeight; }

private:
    void updateBlendFunc();
    void calculateMaxItems();

    unsigned int m_itemsPerRow = 0;
    unsigned int m_itemsPerColumn = 0;
    unsigned int m_itemWidth = 0;
    unsigned int m_itemHeight = 0;
    gxColor3B m_colorUnmodified{255, 255, 255};
    GxTextureAtlas* m_textureAtlas = nullptr;  // retained
    bool m_opacityModifyRGB = false;
    gxBlendFunc m_blendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    unsigned int m_quadsToDraw = 0;
    GLint m_uniformColor = -1;
    bool m_ignoreContentScaleFactor = false;
};

}  // namespace gx
