#pragma once

#include <string>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxTypes.h"
#include "engine/labels/GxLabelProtocol.h"
#include "engine/sprites/GxSprite.h"
#include "engine/textures/GxTexture2D.h"

namespace gx {

// A text in a system font, shown as a sprite whose texture is the text rendered by the platform's text
// drawing (GxTexture2D::initWithString): font name and size, an optional box with horizontal and vertical
// alignment (a width or height of 0 grows with the text), fill colour, shadow and stroke. Every change
// that alters the look renders the whole text again, so setters skip equal values and, but for the text
// itself, skip rendering while the text is empty. Labels showing the same text with the same look share
// one texture (GxLabelTextureStore), so their quads draw together. Sizes are points; the renderer gets
// pixels. Main thread only (rendering makes GL textures).
class GxLabelTTF : public GxSprite, public GxLabelProtocol {
public:
    // Centred, growing with the text.
    static GxLabelTTF* create(const char* text, const char* fontName, float fontSize);
    // Wrapped at the width of dimensions, as tall as the text needs (the height given is not used).
    static GxLabelTTF* create(const char* text, const char* fontName, float fontSize,
                              const GxSize& dimensions, GxTextAlignment hAlignment,
                              GxVerticalTextAlignment vAlignment = kGxVerticalTextAlignmentTop);
    static GxLabelTTF* createWithFontDefinition(const char* text, const gxFontDefinition& definition);

    GxLabelTTF() = default;

    // No text, "Helvetica" at 12 points, left and top aligned.
    bool init() override;
    bool initWithString(const char* text, const char* fontName, float fontSize, const GxSize& dimensions,
                        GxTextAlignment hAlignment, GxVerticalTextAlignment vAlignment);
    bool initWithStringAndTextDefinition(const char* text, const gxFontDefinition& definition);

    // Renders when the text differs from the current one (an empty text too: it shows nothing).
    void setString(const char* text) override;
    const char* getString() const override { return m_string.c_str(); }

    const GxSize& getDimensions() const { return m_dimensions; }
    void setDimensions(const GxSize& dimensions);
    GxTextAlignment getHorizontalAlignment() const { return m_hAlignment; }
    void setHorizontalAlignment(GxTextAlignment alignment);
    GxVerticalTextAlignment getVerticalAlignment() const { return m_vAlignment; }
    float getFontSize() const { return m_fontSize; }
    void setFontSize(float fontSize);
    const char* getFontName() const { return m_fontName.c_str(); }
    void setFontName(const char* fontName);

    // Takes every setting of the definition and renders; null is ignored. A shadow or stroke the
    // definition leaves disabled stays as the label has it.
    void setTextDefinition(const gxFontDefinition* definition);
    // Offset in points; renders only when something changed and updateTexture is set.
    void enableShadow(const GxSize& shadowOffset, float shadowOpacity, float shadowBlur, bool updateTexture);
    // Size in points; renders only when something changed and updateTexture is set.
    void enableStroke(const gxColor3B& strokeColor, float strokeSize, bool updateTexture);

private:
    bool updateTexture();
    // Into the texture only this label holds; false, the texture out of the store, when the text cannot
    // be rendered.
    bool drawInPlace(GxTexture2D* texture, const gxFontDefinition& definition);
    // Renders only when there is text to render.
    void updateTextureIfText();
    // Every field of definition from the label's look.
    void prepareTextDefinition(bool adjustForResolution, gxFontDefinition& definition) const;
    void updateWithTextDefinition(const gxFontDefinition& definition, bool updateTexture);

    GxSize m_dimensions;
    GxTextAlignment m_hAlignment = kGxTextAlignmentCenter;
    GxVerticalTextAlignment m_vAlignment = kGxVerticalTextAlignmentTop;
    std::string m_fontName;
    float m_fontSize = 0.0f;
    std::string m_string;
    bool m_shadowEnabled = false;
    GxSize m_shadowOffset;
    float m_shadowOpacity = 0.0f;
    float m_shadowBlur = 0.0f;
    bool m_strokeEnabled = false;
    gxColor3B m_strokeColor{0, 0, 0};
    float m_strokeSize = 0.0f;
    gxColor3B m_textFillColor{255, 255, 255};
};

}  // namespace gx
