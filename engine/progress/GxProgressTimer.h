#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxTypes.h"
#include "engine/nodes/GxNodeRGBA.h"

namespace gx {

class GxSprite;

enum GxProgressTimerType : int {
    // A pie opening clockwise from twelve o'clock around the midpoint.
    kGxProgressTimerTypeRadial = 0,
    // A rectangle growing from the midpoint along the axes the bar change rate lets it.
    kGxProgressTimerTypeBar = 1,
};

// Shows the part of a sprite's picture that a percentage asks for, as a radial pie or a bar. It draws
// its own triangles from the sprite's texture, texture coordinates, positions, colour and blending; the
// sprite is held, never a child and never drawn. The geometry is built at each change of percentage, so
// midpoint and change-rate changes show from the next one. Main thread only.
class GxProgressTimer : public GxNodeRGBA {
public:
    // Null for a null sprite.
    static GxProgressTimer* create(GxSprite* sprite);

    ~GxProgressTimer() override;

    // Radial, 0 %, midpoint (0.5, 0.5), change rate (1, 1), centred anchor point.
    bool initWithSprite(GxSprite* sprite);

    void draw() override;
    // Always "ShaderPositionTextureColor": a progress timer has no colour shift.
    void updateShaderProgram() override;
    // The sprite's, which the vertex colours follow.
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const gxColor3B& color) override;
    std::uint8_t getOpacity() const override;
    const gxColor3B& getColor() const override;

    GxSprite* getSprite() const { return m_sprite; }
    // Null is ignored: the content size comes from the sprite. The geometry goes until the next
    // percentage change.
    void setSprite(GxSprite* sprite);
    GxProgressTimerType getType() const { return m_type; }
    // The geometry goes until the next percentage change.
    void setType(GxProgressTimerType type);
    float getPercentage() const { return m_percentage; }
    // Clamped to 0..100; a new value rebuilds the geometry.
    void setPercentage(float percentage);
    // In the sprite's unit square; clamped to it.
    const GxPoint& getMidpoint() const { return m_midpoint; }
    void setMidpoint(const GxPoint& midpoint);
    // Per axis: 1 grows the bar along it with the percentage, 0 keeps the bar full along it.
    const GxPoint& getBarChangeRate() const { return m_barChangeRate; }
    void setBarChangeRate(const GxPoint& rate) { m_barChangeRate = rate; }
    // Counter-clockwise pie; a bar shows everything but the part the percentage asks for. A change drops
    // the geometry until the next percentage change.
    bool isReverseDirection() const { return m_reverseDirection; }
    void setReverseDirection(bool reverse);

    // What draw sends to GL: a triangle fan (radial), one strip (bar) or two strips of four (reversed
    // bar). Empty until the first percentage change after creation, a type or a sprite change.
    const std::vector<gxV2F_C4B_T2F>& getVertexData() const { return m_vertexData; }

protected:
    GxProgressTimer() = default;

private:
    void updateProgress();
    void updateRadial();
    void updateBar();
    void updateColor();
    // A point of the sprite's unit square ((0, 0) bottom left) as texture coordinates and as a position
    // in the sprite's quad.
    gxV2F_C4B_T2F vertexAt(const GxPoint& alpha) const;
    GxPoint boundaryCorner(int index) const;

    GxProgressTimerType m_type = kGxProgressTimerTypeRadial;
    float m_percentage = 0.0f;
    GxSprite* m_sprite = nullptr;  // retained
    std::vector<gxV2F_C4B_T2F> m_vertexData;
    GxPoint m_midpoint{0.5f, 0.5f};
    GxPoint m_barChangeRate{1.0f, 1.0f};
    bool m_reverseDirection = false;
};

}  // namespace gx
