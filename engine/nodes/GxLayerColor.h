#pragma once

#include "engine/base/GxTypes.h"
#include "engine/nodes/GxBlendProtocol.h"
#include "engine/nodes/GxLayerRGBA.h"

namespace gx {

// A layer that draws a rectangle of one colour over its content size, blended with its blending pair
// (source alpha, one minus source alpha once initialised). Its vertex colours follow setColor and
// setOpacity; an opacity or colour cascaded from the parent shows from the next of those calls on.
class GxLayerColor : public GxLayerRGBA, public GxBlendProtocol {
public:
    static GxLayerColor* create(const gxColor4B& color, float width, float height);
    // Over the whole window.
    static GxLayerColor* create(const gxColor4B& color);

    GxLayerColor();

    // Transparent black over the window.
    bool init() override;
    void setContentSize(const GxSize& size) override;
    void draw() override;
    void setColor(const gxColor3B& color) override;
    void setOpacity(std::uint8_t opacity) override;

    virtual bool initWithColor(const gxColor4B& color, float width, float height);
    virtual bool initWithColor(const gxColor4B& color);
    gxBlendFunc getBlendFunc() override;
    void setBlendFunc(gxBlendFunc blendFunc) override;
    // The vertex colours from the displayed colour and opacity.
    virtual void updateColor();

private:
    // The corners in the renderer's quad order: (0, 0), (w, 0), (0, h), (w, h), so its two triangles
    // are the ones a strip over them makes.
    gxV3F_C4B_T2F_Quad m_quad{};
    gxColor4F m_color{0.0f, 0.0f, 0.0f, 0.0f};
    gxBlendFunc m_blendFunc;
};

}  // namespace gx
