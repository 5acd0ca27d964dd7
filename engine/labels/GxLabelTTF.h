#pragma once

#include <string>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxTypes.h"
#include "engine/labels/GxLabelPages.h"
#include "engine/labels/GxLabelProtocol.h"
#include "engine/sprites/GxSprite.h"
#include "engine/textures/GxTexture2D.h"

namespace gx {

// A text in a system font, shown as a sprite of the text rendered by the platform's text drawing
// (GxTexture2D::rasterizeString): font name and size, an optional box with horizontal and vertical
// alignment (a width or height of 0 grows with the text), fill colour, shadow and stroke. The rendered
// text goes into a slot of a shared page (GxLabelPages), so labels share a texture and their draws; the
// sprite shows the slot's rectangle, and the content size is the text's. The GL's sampler interpolates
// texture coordinates in floating point, so a slot's coordinates, offset inside a larger texture, can
// round a filter weight one step away from the one a texture of the text alone gives: one colour level
// at some pixels of a label at an arbitrary position or scale. The page is therefore used only where
// the label's pixels fall one to one on the window's, unturned, with its corners on an eighth of a
// pixel (there no weight lies near a rounding step), and only under the director's 2D projection (its
// 3D one shows a point as slightly more than a pixel); elsewhere, and for a text a page cannot hold (or
// any text while pages are off), the text is shown from a texture of its own. Every change that alters
// the look renders the whole text again, so setters skip equal values and, but for the text itself,
// skip rendering while the text is empty. Sizes are points; the renderer gets pixels. Main thread only
// (rendering draws into GL textures).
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
    ~GxLabelTTF() override;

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

    // Shows the text from its page slot only where that draws the very pixels its own texture would (see
    // the class comment), else from its own texture, made then and kept in step from then on.
    void draw() override;

private:
    bool updateTexture();
    // Draws the text into the label's own texture: in place while no one else holds it.
    void renderOwnTexture(const gxFontDefinition& definition);
    // The sprite shows the text from the page slot or from the own texture.
    void showText(bool fromPage);
    // The current transform maps the label's pixels one to one onto the window's, unturned, with its
    // corners on an eighth of a pixel: where sampling the page reads what sampling the own texture reads.
    bool pageDrawsExactly();
    // Renders only when there is text to render.
    void updateTextureIfText();
    gxFontDefinition prepareTextDefinition(bool adjustForResolution) const;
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
    // Where the text is drawn on a shared page; empty while the label has no place on a page.
    GxLabelSlot m_slot;
    GxSize m_slotTextSize;  // in points
    // Retained: the text on a texture of the label's own, for a text no page holds or a draw a page
    // would not show exactly; null while neither was asked for.
    GxTexture2D* m_ownTexture = nullptr;
    bool m_showingPage = false;
};

}  // namespace gx
