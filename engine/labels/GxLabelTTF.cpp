#include "engine/labels/GxLabelTTF.h"

#include <cmath>
#include <limits>

#include "engine/GxDirector.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/math/GxMat4.h"
#include "engine/math/GxMatrixStack.h"
#include "engine/platform/linux/GxRgbaBitmap.h"

namespace gx {

namespace {

bool sameColor(const gxColor3B& a, const gxColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Whole pixels, truncated; a size that is not a number, or beyond what the renderer could draw, is 0 or
// the largest int rather than an undefined conversion.
int wholeFontSize(float size) {
    if (!(size > 0.0f)) {
        return 0;
    }
    return size < static_cast<float>(std::numeric_limits<int>::max()) ? static_cast<int>(size)
                                                                      : std::numeric_limits<int>::max();
}

}  // namespace

GxLabelTTF::~GxLabelTTF() {
    GxLabelPages::release(m_slot);
    gxReleaseNull(m_ownTexture);
}

GxLabelTTF* GxLabelTTF::create(const char* text, const char* fontName, float fontSize) {
    auto* label = new GxLabelTTF();
    return gxAutoreleaseIfInit(
        label, label->initWithString(text, fontName, fontSize, GxSizeZero, kGxTextAlignmentCenter,
                                     kGxVerticalTextAlignmentTop));
}

GxLabelTTF* GxLabelTTF::create(const char* text, const char* fontName, float fontSize,
                               const GxSize& dimensions, GxTextAlignment hAlignment,
                               GxVerticalTextAlignment vAlignment) {
    auto* label = new GxLabelTTF();
    return gxAutoreleaseIfInit(
        label, label->initWithString(text, fontName, fontSize, GxSize(dimensions.width, 0.0f), hAlignment,
                                     vAlignment));
}

GxLabelTTF* GxLabelTTF::createWithFontDefinition(const char* text, const gxFontDefinition& definition) {
    auto* label = new GxLabelTTF();
    return gxAutoreleaseIfInit(label, label->initWithStringAndTextDefinition(text, definition));
}

bool GxLabelTTF::init() {
    return initWithString("", "Helvetica", 12.0f, GxSizeZero, kGxTextAlignmentLeft,
                          kGxVerticalTextAlignmentTop);
}

bool GxLabelTTF::initWithString(const char* text, const char* fontName, float fontSize,
                                const GxSize& dimensions, GxTextAlignment hAlignment,
                                GxVerticalTextAlignment vAlignment) {
    if (!GxSprite::init()) {
        return false;
    }
    setShaderProgram(GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTextureColor));
    m_dimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    m_fontName = fontName ? fontName : "";
    m_fontSize = fontSize;
    setString(text);
    return true;
}

bool GxLabelTTF::initWithStringAndTextDefinition(const char* text, const gxFontDefinition& definition) {
    if (!GxSprite::init()) {
        return false;
    }
    setShaderProgram(GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTextureColor));
    updateWithTextDefinition(definition, false);
    setString(text);
    return true;
}

void GxLabelTTF::setString(const char* text) {
    if (!text) {
        text = "";
    }
    if (m_string == text) {
        return;
    }
    m_string = text;
    updateTexture();
}

void GxLabelTTF::setDimensions(const GxSize& dimensions) {
    if (dimensions.equals(m_dimensions)) {
        return;
    }
    m_dimensions = dimensions;
    updateTextureIfText();
}

void GxLabelTTF::setHorizontalAlignment(GxTextAlignment alignment) {
    if (alignment == m_hAlignment) {
        return;
    }
    m_hAlignment = alignment;
    updateTextureIfText();
}

void GxLabelTTF::setFontSize(float fontSize) {
    if (fontSize == m_fontSize) {
        return;
    }
    m_fontSize = fontSize;
    updateTextureIfText();
}

void GxLabelTTF::setFontName(const char* fontName) {
    if (!fontName || m_fontName == fontName) {
        return;
    }
    m_fontName = fontName;
    updateTextureIfText();
}

void GxLabelTTF::setTextDefinition(const gxFontDefinition* definition) {
    if (definition) {
        updateWithTextDefinition(*definition, true);
    }
}

void GxLabelTTF::enableShadow(const GxSize& shadowOffset, float shadowOpacity, float shadowBlur,
                              bool updateTexture) {
    bool changed = false;
    if (!m_shadowEnabled) {
        m_shadowEnabled = true;
        changed = true;
    }
    if (!shadowOffset.equals(m_shadowOffset)) {
        m_shadowOffset = shadowOffset;
        changed = true;
    }
    if (shadowOpacity != m_shadowOpacity) {
        m_shadowOpacity = shadowOpacity;
        changed = true;
    }
    if (shadowBlur != m_shadowBlur) {
        m_shadowBlur = shadowBlur;
        changed = true;
    }
    if (changed && updateTexture) {
        this->updateTexture();
    }
}

void GxLabelTTF::enableStroke(const gxColor3B& strokeColor, float strokeSize, bool updateTexture) {
    bool changed = false;
    if (!m_strokeEnabled) {
        m_strokeEnabled = true;
        changed = true;
    }
    if (!sameColor(strokeColor, m_strokeColor)) {
        m_strokeColor = strokeColor;
        changed = true;
    }
    if (strokeSize != m_strokeSize) {
        m_strokeSize = strokeSize;
        changed = true;
    }
    if (changed && updateTexture) {
        this->updateTexture();
    }
}

void GxLabelTTF::updateTextureIfText() {
    if (!m_string.empty()) {
        updateTexture();
    }
}

// A text the platform cannot render leaves an empty texture: the label shows nothing.
bool GxLabelTTF::updateTexture() {
    const gxFontDefinition definition = prepareTextDefinition(true);
    bool onPage = false;
    // Pages hold RGBA8888, as a label's own texture is only while that is the format images take. The
    // director's 3D projection shows a point as slightly more than a pixel (its eye distance rounds the
    // field of view), so no label would ever be drawn from its page there: it is not drawn into one.
    GxDirector* director = GxDirector::sharedDirector();
    if (GxLabelPages::isEnabled() && director->getProjection() == kGxDirectorProjection2D &&
        GxTexture2D::defaultAlphaPixelFormat() == kGxTexture2DPixelFormatRGBA8888) {
        // Kept from text to text, so a label drawn again in its slot allocates nothing; a large one is let
        // go, as the texture's own buffers are.
        thread_local GxRgbaBitmap bitmap;
        onPage = GxTexture2D::rasterizeString(m_string.c_str(), definition, bitmap) &&
                 GxLabelPages::place(bitmap, m_slot);
        const float scale = director->getContentScaleFactor();
        m_slotTextSize = GxSize(bitmap.width / scale, bitmap.height / scale);
        if (bitmap.capacity > (size_t(1) << 20)) {
            bitmap.pixels.reset();
            bitmap.capacity = 0;
        }
    }
    if (!onPage) {
        GxLabelPages::release(m_slot);
    }
    // Once made, the own texture is kept in step: the label may be drawn where the page is not exact.
    if (!onPage || m_ownTexture) {
        renderOwnTexture(definition);
    }
    showText(onPage && (m_showingPage || !m_ownTexture));
    return true;
}

void GxLabelTTF::renderOwnTexture(const gxFontDefinition& definition) {
    // A texture only this label holds (and its sprite, while shown) is drawn again in place, so a reused
    // table cell's label allocates nothing; one held elsewhere too keeps its picture.
    const unsigned int holders = getTexture() == m_ownTexture ? 2u : 1u;
    if (m_ownTexture && m_ownTexture->retainCount() == holders &&
        m_ownTexture->initWithString(m_string.c_str(), definition)) {
        return;
    }
    gxReleaseNull(m_ownTexture);
    m_ownTexture = new GxTexture2D();
    m_ownTexture->initWithString(m_string.c_str(), definition);
}

void GxLabelTTF::showText(bool fromPage) {
    m_showingPage = fromPage;
    if (fromPage) {
        setTexture(m_slot.page);
        const float scale = GxDirector::sharedDirector()->getContentScaleFactor();
        setTextureRect(GxRect((m_slot.x + 1) / scale, (m_slot.y + 1) / scale, m_slotTextSize.width,
                              m_slotTextSize.height));
        return;
    }
    setTexture(m_ownTexture);
    // Drawn again in place, the texture sets the blending and program again as a new one would.
    updateBlendFunc();
    updateShaderProgram();
    const GxSize size = m_ownTexture->getContentSize();
    setTextureRect(GxRect(0.0f, 0.0f, size.width, size.height));
}

void GxLabelTTF::draw() {
    if (m_slot.page) {
        const bool exact = pageDrawsExactly();
        if (!exact && !m_ownTexture) {
            renderOwnTexture(prepareTextDefinition(true));
        }
        if (exact != m_showingPage) {
            showText(exact);
        }
    }
    GxSprite::draw();
}

bool GxLabelTTF::pageDrawsExactly() {
    GxMat4 projection;
    GxMat4 modelView;
    gxGLGetMatrix(GX_GL_PROJECTION, &projection);
    gxGLGetMatrix(GX_GL_MODELVIEW, &modelView);
    const GxMat4 m = projection * modelView;
    // Unturned, and facing the eye: x and y scale on their own and w is one number over the label (the
    // director's 3D projection looks straight at the plane the 2D nodes lie in).
    if (m.m[1] != 0.0f || m.m[4] != 0.0f || m.m[3] != 0.0f || m.m[7] != 0.0f) {
        return false;
    }
    const gxVertex3F& corner = getQuad().bl.vertices;
    const double w = static_cast<double>(m.m[11]) * corner.z + m.m[15];
    if (!(w > 0.0)) {
        return false;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double texels = GxDirector::sharedDirector()->getContentScaleFactor();
    // Window pixels a texel spans, and where the lower-left corner falls.
    const double pixelsX = 0.5 * viewport[2] * m.m[0] / w / texels;
    const double pixelsY = 0.5 * viewport[3] * m.m[5] / w / texels;
    constexpr double kTolerance = 1e-4;
    if (std::fabs(pixelsX - 1.0) > kTolerance || std::fabs(pixelsY - 1.0) > kTolerance) {
        return false;
    }
    const double x =
        viewport[0] + 0.5 * viewport[2] * (1.0 + (m.m[0] * corner.x + m.m[8] * corner.z + m.m[12]) / w);
    const double y =
        viewport[1] + 0.5 * viewport[3] * (1.0 + (m.m[5] * corner.y + m.m[9] * corner.z + m.m[13]) / w);
    const auto onEighth = [](double at) {
        return std::fabs(at * 8.0 - std::round(at * 8.0)) < 8.0 * kTolerance;
    };
    return onEighth(x) && onEighth(y);
}

gxFontDefinition GxLabelTTF::prepareTextDefinition(bool adjustForResolution) const {
    const float scale = adjustForResolution ? GxDirector::sharedDirector()->getContentScaleFactor() : 1.0f;
    gxFontDefinition definition;
    definition.m_fontSize = wholeFontSize(m_fontSize * scale);
    definition.m_fontName = m_fontName;
    definition.m_alignment = m_hAlignment;
    definition.m_vertAlignment = m_vAlignment;
    definition.m_dimensions = GxSize(m_dimensions.width * scale, m_dimensions.height * scale);
    definition.m_stroke.m_strokeEnabled = m_strokeEnabled;
    if (m_strokeEnabled) {
        definition.m_stroke.m_strokeColor = m_strokeColor;
        definition.m_stroke.m_strokeSize = m_strokeSize * scale;
    }
    definition.m_shadow.m_shadowEnabled = m_shadowEnabled;
    if (m_shadowEnabled) {
        definition.m_shadow.m_shadowBlur = m_shadowBlur;
        definition.m_shadow.m_shadowOpacity = m_shadowOpacity;
        definition.m_shadow.m_shadowOffset =
            GxSize(m_shadowOffset.width * scale, m_shadowOffset.height * scale);
    }
    definition.m_fontFillColor = m_textFillColor;
    return definition;
}

void GxLabelTTF::updateWithTextDefinition(const gxFontDefinition& definition, bool updateTexture) {
    m_dimensions = definition.m_dimensions;
    m_hAlignment = definition.m_alignment;
    m_vAlignment = definition.m_vertAlignment;
    m_fontName = definition.m_fontName;
    m_fontSize = static_cast<float>(definition.m_fontSize);
    if (definition.m_shadow.m_shadowEnabled) {
        enableShadow(definition.m_shadow.m_shadowOffset, definition.m_shadow.m_shadowOpacity,
                     definition.m_shadow.m_shadowBlur, false);
    }
    if (definition.m_stroke.m_strokeEnabled) {
        enableStroke(definition.m_stroke.m_strokeColor, definition.m_stroke.m_strokeSize, false);
    }
    m_textFillColor = definition.m_fontFillColor;
    if (updateTexture) {
        this->updateTexture();
    }
}

}  // namespace gx
