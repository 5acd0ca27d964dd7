#include "engine/nodes/GxLayerColor.h"

#include <GLES2/gl2.h>

#include "engine/GxDirector.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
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
    for (float& coordinate : m_squareVertices) {
        coordinate = 0.0f;
    }
    updateColor();
    setContentSize(GxSize(width, height));
    setShaderProgram(GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionColor));
    return true;
}

bool GxLayerColor::initWithColor(const gxColor4B& color) {
    const GxSize size = GxDirector::sharedDirector()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

void GxLayerColor::setContentSize(const GxSize& size) {
    m_squareVertices[2] = size.width;
    m_squareVertices[5] = size.height;
    m_squareVertices[6] = size.width;
    m_squareVertices[7] = size.height;
    GxLayerRGBA::setContentSize(size);
}

void GxLayerColor::updateColor() {
    const gxColor3B& color = getDisplayedColor();
    const gxColor4F vertexColor{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f,
                                getDisplayedOpacity() / 255.0f};
    for (gxColor4F& corner : m_squareColors) {
        corner = vertexColor;
    }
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
    gxGLEnable(getGLServerState());
    program->use();
    program->setUniformsForBuiltins();
    gxGLEnableVertexAttribs(kGxVertexAttribFlagPosition | kGxVertexAttribFlagColor);
    glVertexAttribPointer(kGxVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, m_squareVertices);
    glVertexAttribPointer(kGxVertexAttribColor, 4, GL_FLOAT, GL_FALSE, 0, m_squareColors);
    gxGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++g_uNumberOfDraws;
}

}  // namespace gx
