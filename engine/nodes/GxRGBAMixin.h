#pragma once

#include <cstdint>

#include "engine/nodes/GxRGBAProtocol.h"

namespace gx {

// GxRGBAProtocol over a node class: the own and displayed colour and opacity and their cascade.
// GxNodeRGBA and GxLayerRGBA are this over GxNode and GxLayer. White and opaque, cascading off, until
// told otherwise.
template <class Base>
class GxRGBAMixin : public Base, public GxRGBAProtocol {
public:
    std::uint8_t getOpacity() const override { return m_realOpacity; }
    std::uint8_t getDisplayedOpacity() const override { return m_displayedOpacity; }
    void setOpacity(std::uint8_t opacity) override {
        m_displayedOpacity = m_realOpacity = opacity;
        if (m_cascadeOpacityEnabled) {
            updateDisplayedOpacity(gxParentCascadedOpacity(this));
        }
    }
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override {
        m_displayedOpacity = gxCascadeChannel(m_realOpacity, parentOpacity);
        if (m_cascadeOpacityEnabled) {
            gxPushDisplayedOpacity(this, m_displayedOpacity);
        }
    }
    bool isCascadeOpacityEnabled() const override { return m_cascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool enabled) override { m_cascadeOpacityEnabled = enabled; }

    const gxColor3B& getColor() const override { return m_realColor; }
    const gxColor3B& getDisplayedColor() const override { return m_displayedColor; }
    void setColor(const gxColor3B& color) override {
        m_displayedColor = m_realColor = color;
        if (m_cascadeColorEnabled) {
            updateDisplayedColor(gxParentCascadedColor(this));
        }
    }
    void updateDisplayedColor(const gxColor3B& parentColor) override {
        m_displayedColor = gxCascadeColor(m_realColor, parentColor);
        if (m_cascadeColorEnabled) {
            gxPushDisplayedColor(this, m_displayedColor);
        }
    }
    bool isCascadeColorEnabled() const override { return m_cascadeColorEnabled; }
    void setCascadeColorEnabled(bool enabled) override { m_cascadeColorEnabled = enabled; }

    // Only subclasses that premultiply their colours by the opacity use the flag.
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

protected:
    // White, opaque, cascading off, set directly: nothing is cascaded or pushed.
    void resetColors() {
        m_displayedOpacity = m_realOpacity = 255;
        m_displayedColor = m_realColor = gxColor3B{255, 255, 255};
        m_cascadeColorEnabled = m_cascadeOpacityEnabled = false;
    }

private:
    std::uint8_t m_displayedOpacity = 255;
    std::uint8_t m_realOpacity = 255;
    gxColor3B m_displayedColor{255, 255, 255};
    gxColor3B m_realColor{255, 255, 255};
    bool m_cascadeColorEnabled = false;
    bool m_cascadeOpacityEnabled = false;
};

}  // namespace gx
