/*
 * Draws the quads of one texture atlas in a single call, keeping program, blending and tint in
 * step with the atlas's texture. Until initWithTexture or setTextureAtlas supplies an atlas, draw,
 * updateShaderProgram and setTexture return without effect. The texture is reached through the
 * atlas, so a new atlas or texture is stored first and the blending, colour mode and program are
 * chosen after it. The colour is held twice: as it was set, here, and as it is to be drawn, in
 * GxNodeRGBA, from where draw sends it to the program.
 */
#include "engine/nodes/GxAtlasNode.h"

#include "engine/base/GxLog.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureAtlas.h"

namespace gx {

GxAtlasNode::~GxAtlasNode() {
    gxReleaseNull(m_textureAtlas);
}

bool GxAtlasNode::initWithTexture(GxTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                                  unsigned int itemsToRender) {
    if (!GxNodeRGBA::init()) {
        return false;
    }
    // calculateMaxItems divides by the tile sizes, so a zero must be refused before it runs.
    if (!texture || tileWidth == 0 || tileHeight == 0) {
        GxLog("GxAtlasNode: tiles of %u x %u of %s cannot be laid out", tileWidth, tileHeight,
              texture ? "a texture" : "no texture");
        return false;
    }
    m_itemWidth = tileWidth;
    m_itemHeight = tileHeight;
    m_colorUnmodified = gxColor3B{255, 255, 255};
    m_opacityModifyRGB = true;

    auto* atlas = new GxTextureAtlas();
    if (!atlas->initWithTexture(texture, itemsToRender)) {
        atlas->release();
        return false;
    }
    // The old atlas goes only once the new one is complete, so a failure above leaves it in place.
    // The reference from new passes to the member, hence no retain.
    gxReleaseNull(m_textureAtlas);
    m_textureAtlas = atlas;
    updateBlendFunc();
    m_opacityModifyRGB = texture->hasPremultipliedAlpha();
    calculateMaxItems();
    m_quadsToDraw = itemsToRender;
    updateShaderProgram();
    return true;
}

void GxAtlasNode::updateBlendFunc() {
    m_blendFunc = gxBlendFuncForTexture(getTexture());
}

void GxAtlasNode::calculateMaxItems() {
    GxTexture2D* texture = getTexture();
    if (!texture) {
        m_itemsPerRow = m_itemsPerColumn = 0;
        return;
    }
    const GxSize size =
        m_ignoreContentScaleFactor ? texture->getContentSizeInPixels() : texture->getContentSize();
    // The cast drops a partial tile at the edge: a texture 100 wide with tiles of 32 gives 3 per
    // row, not 3.125.
    m_itemsPerColumn = static_cast<unsigned int>(size.height / static_cast<float>(m_itemHeight));
    m_itemsPerRow = static_cast<unsigned int>(size.width / static_cast<float>(m_itemWidth));
}

void GxAtlasNode::updateShaderProgram() {
    if (!m_textureAtlas) {
        return;
    }
    GxGLProgram* program = GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTextureUColor);
    setShaderProgram(program);
    m_textureAtlas->setShaderProgram(program);
    // A uniform location belongs to one program, so it is looked up again whenever the program is
    // set; -1 stands for no program.
    m_uniformColor = program ? program->getUniformLocationForName("u_color") : -1;
}

void GxAtlasNode::draw() {
    GxGLProgram* program = getShaderProgram();
    if (!program || !m_textureAtlas) {
        return;
    }
    gxGLEnable(getGLServerState());
    program->use();
    program->setUniformsForBuiltins();
    gxGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    const gxColor3B& color = getDisplayedColor();
    program->setUniformLocationWith4f(m_uniformColor, color.r / 255.0f, color.g / 255.0f, color.b / 255.0f,
                                      getDisplayedOpacity() / 255.0f);
    m_textureAtlas->drawNumberOfQuads(m_quadsToDraw, 0);
}

// With opacity modifying RGB, the base class gets each channel times the displayed opacity over
// 255, rounded down: 200 at opacity 128 becomes 100. The unshaded colour is kept so that later
// opacity changes start from 200 and do not darken the result again.
void GxAtlasNode::setColor(const gxColor3B& color) {
    m_colorUnmodified = color;
    gxColor3B shown = color;
    if (m_opacityModifyRGB) {
        const unsigned int opacity = getDisplayedOpacity();
        shown.r = static_cast<std::uint8_t>(color.r * opacity / 255);
        shown.g = static_cast<std::uint8_t>(color.g * opacity / 255);
        shown.b = static_cast<std::uint8_t>(color.b * opacity / 255);
    }
    GxNodeRGBA::setColor(shown);
}

const gxColor3B& GxAtlasNode::getColor() const {
    return m_opacityModifyRGB ? m_colorUnmodified : GxNodeRGBA::getColor();
}

void GxAtlasNode::setOpacity(std::uint8_t opacity) {
    // The base class takes the opacity first, because setColor reads the displayed opacity to
    // shade the colour.
    GxNodeRGBA::setOpacity(opacity);
    if (m_opacityModifyRGB) {
        setColor(m_colorUnmodified);
    }
}

void GxAtlasNode::setOpacityModifyRGB(bool modify) {
    // The colour is read under the old mode and copied before the flag changes. Switching off the
    // other way round would take the shaded 100 for the colour instead of the 200 that was set.
    const gxColor3B color = getColor();
    m_opacityModifyRGB = modify;
    setColor(color);
}

bool GxAtlasNode::isOpacityModifyRGB() const {
    return m_opacityModifyRGB;
}

void GxAtlasNode::setTextureAtlas(GxTextureAtlas* textureAtlas) {
    gxAssignRetained(m_textureAtlas, textureAtlas);
    updateBlendFunc();
    GxTexture2D* texture = getTexture();
    m_opacityModifyRGB = texture && texture->hasPremultipliedAlpha();
    updateShaderProgram();
}

gxBlendFunc GxAtlasNode::getBlendFunc() {
    return m_blendFunc;
}

void GxAtlasNode::setBlendFunc(gxBlendFunc blendFunc) {
    m_blendFunc = blendFunc;
}

GxTexture2D* GxAtlasNode::getTexture() {
    return m_textureAtlas ? m_textureAtlas->getTexture() : nullptr;
}

void GxAtlasNode::setTexture(GxTexture2D* texture) {
    if (!m_textureAtlas) {
        return;
    }
    m_textureAtlas->setTexture(texture);
    updateBlendFunc();
    m_opacityModifyRGB = texture && texture->hasPremultipliedAlpha();
    updateShaderProgram();
}

}  // namespace gx
