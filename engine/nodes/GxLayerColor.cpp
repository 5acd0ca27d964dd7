#include "engine/nodes/GxLayerColor.h"

#include <GLES2/gl2.h>

#include "engine/GxDirector.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxRenderer.h"
#include "engine/gl/GxShaderCache.h"

namespace gx {

GxLayerColor* GxLayerColor::create(const gxColor4B& color, float width, float height) {
    auto* layer = new GxLayerColor();
    return gxAutoreleaseIfInit(layer, layer->initWithColor(color, width, height));
}

GxLayerColor* GxLayerColor::create(const gxColor4B& color) {
    auto* layer = new GxLayerColor();
    return gxAutoreleaseIfInit(layer, layer->initWithColor(color));
}

GxLayerColor::GxLayerColor() : m_blendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA} {}

bool GxLayerColor::init() {
    return initWithColor(gxColor4B{0, 0, 0, 0});
}

bool GxLayerColor::initWithColor(const gxColor4B& color, float width, float height) {
    if (!GxLayer::init()) {
        return true;
    }
    m_blendFunc = gxBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    // The colour layer's own setters would update the vertex colours too early: that comes below.
    GxLayerRGBA::setColor(gxColor3B{color.r, color.g, color.b});
    GxLayerRGBA::setOpacity(color.a);
    m_quad = gxV3F_C4B_T2F_Quad{};
    updateColor();
    setContentSize(GxSize(width, height));
    setShaderProgram(GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionUColor));
    return true;
}

bool GxLayerColor::initWithColor(const gxColor4B& color) {
    const GxSize size = GxDirector::sharedDirector()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

void GxLayerColor::setContentSize(const GxSize& size) {
    m_quad.bl.vertices.x = size.width;
    m_quad.tr.vertices.y = size.height;
    m_quad.br.vertices.x = size.width;
    m_quad.br.vertices.y = size.height;
    GxLayerRGBA::setContentSize(size);
}

void GxLayerColor::updateColor() {
    const gxColor3B& color = getDisplayedColor();
    m_color = gxColor4F{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, getDisplayedOpacity() / 255.0f};
}

void GxLayerColor::setColor(const gxColor3B& color) {
    GxLayerRGBA::setColor(color);
    updateColor();
}

void GxLayerColor::setOpacity(std::uint8_t opacity) {
    GxLayerRGBA::setOpacity(opacity);
    updateColor();
}

gxBlendFunc GxLayerColor::getBlendFunc() {
    return m_blendFunc;
}

void GxLayerColor::setBlendFunc(gxBlendFunc blendFunc) {
    m_blendFunc = blendFunc;
}

void GxLayerColor::draw() {
    GxGLProgram* program = getShaderProgram();
    if (!program) {
        return;
    }
    // Through the frame's vertex stream like a sprite, so the layers under a row of cards share a draw
    // and no longer cut the runs around them. The colour reaches the program as floats made here (the
    // uniform colour): a vertex's byte colour becomes a float in the GL's own way, which can round a
    // blended pixel the other way.
    GxRenderState state;
    state.program = program;
    state.blend = m_blendFunc;
    state.uniformColor = true;
    state.color = m_color;
    GxRenderer::sharedRenderer()->addQuads(state, &m_quad, 1);
}

}  // namespace gx
