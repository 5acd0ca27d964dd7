/*
 * Turns a string and a look (font, box, alignment, colours, shadow, stroke) into a texture that
 * the label shows as a sprite. Setters store what changed and lead to updateTexture, which builds
 * a definition in pixels and asks the shared store for a texture already showing it. Failing that,
 * it redraws the label's own texture if no one else holds it, or else fills a spare or a new one.
 * The store files a drawn texture under the last question asked, so find must come before the
 * drawing and the add, with no other find between them.
 */
#include "engine/labels/GxLabelTTF.h"

#include <limits>

#include "engine/GxDirector.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/labels/GxLabelTextureStore.h"

namespace gx {

namespace {

bool sameColor(const gxColor3B& a, const gxColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Whole pixels, truncated; a size that is not a number, or beyond what the renderer could draw, is 0 or
// the largest int rather than an undefined conversion.
int wholeFontSize(float size) {
    // Written as a negated test so that NaN, for which every comparison is false, gives 0 along
    // with zero and negative sizes.
    if (!(size > 0.0f)) {
        return 0;
    }
    // The largest int becomes 2147483648 as a float, so any float below it converts without
    // overflow.
    return size < static_cast<float>(std::numeric_limits<int>::max()) ? static_cast<int>(size)
                                                                      : std::numeric_limits<int>::max();
}

}  // namespace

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
    // The height is dropped here: a box of 200 x 50 becomes 200 x 0, and a height of 0 grows with
    // the text.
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

// The look is stored before setString, because that call renders at once with whatever the fields
// hold. On a fresh label an empty or null text equals the stored string, so nothing is rendered
// until a real text arrives.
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
    // Not rendered here: the text is not set yet, and setString below draws text and look
    // together.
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
    // Not updateTextureIfText: a label whose text becomes empty must render too, or the old text
    // would stay on screen.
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
    // Null leaves the font as it is, unlike in initWithString, where it becomes the empty name.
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

// Values stored with updateTexture false count as current from then on: they show at the next
// rendering, and repeating the call with equal values and updateTexture true draws nothing.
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
        // The parameter hides the method of the same name, so the call needs this.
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
    // Kept from label to label: a font name longer than a short string's buffer is not copied anew.
    thread_local gxFontDefinition definition;
    prepareTextDefinition(true, definition);
    const char* text = m_string.c_str();
    GxLabelTextureStore& store = GxLabelTextureStore::shared();
    GxTexture2D* current = getTexture();
    // A texture only this label holds is its own to draw into or to give up.
    const bool ownsCurrent = current && current->retainCount() == 1;
    // The store now remembers this text and definition; both the add below and the one in
    // drawInPlace map the drawn texture under them.
    GxTexture2D* texture = store.find(text, definition);
    if (texture) {
        if (texture != current) {
            // Kept for the next new text of any label, so cells that meet on a text and part again
            // draw into kept textures instead of new ones.
            if (ownsCurrent) {
                store.keepSpare(current);
            }
            setTexture(texture);
        }
    } else if (ownsCurrent && drawInPlace(current, definition)) {
        texture = current;
    } else {
        // A texture held elsewhere too keeps its pixels: the text goes into a spare or a new one.
        texture = store.takeSpare();
        // A spare that could not be drawn goes back to the store. keepSpare retains it, so the
        // release after it gives up only the reference takeSpare handed over: the count goes from
        // 1 to 2 and back to 1. If the store refuses it, that release lets it go.
        if (texture && !texture->initWithString(text, definition)) {
            store.keepSpare(texture);
            texture->release();
            texture = nullptr;
        }
        if (!texture) {
            texture = new GxTexture2D();
            texture->initWithString(text, definition);
        }
        // Added whether or not the drawing succeeded, so other labels with the same text and look
        // share the empty result too.
        store.add(texture);
        if (ownsCurrent) {
            // Must come before setTexture. The label holds the only reference, so replacing the
            // texture first would destroy it; here the store's retain makes the count 2 and
            // setTexture brings it to 1.
            store.keepSpare(current);
        }
        setTexture(texture);
        // Gives up the reference that came from new or takeSpare; the sprite holds its own since
        // setTexture.
        texture->release();
    }
    // Set on every path, also when the texture object stays the same, because drawing in place can
    // change its size.
    const GxSize size = texture->getContentSize();
    setTextureRect(GxRect(0.0f, 0.0f, size.width, size.height));
    return true;
}

// Out of the store first: other labels must not find the old look in it.
bool GxLabelTTF::drawInPlace(GxTexture2D* texture, const gxFontDefinition& definition) {
    GxLabelTextureStore& store = GxLabelTextureStore::shared();
    store.takeTexture(texture);
    // On failure the texture stays unmapped and with the label; updateTexture then tries a spare
    // or a new texture and offers this one to the store as a spare.
    if (!texture->initWithString(m_string.c_str(), definition)) {
        return false;
    }
    // Taking the texture out did not touch the remembered question, so this files it under the new
    // text.
    store.add(texture);
    // Set again as a new texture would set them.
    updateBlendFunc();
    updateShaderProgram();
    return true;
}

// Lengths go from points to pixels here: at a scale of 2, a shadow offset of (1, -1) becomes (2,
// -2). The definition is reused between labels, so a field left unset would carry over another
// label's value into this drawing and into the store's key.
void GxLabelTTF::prepareTextDefinition(bool adjustForResolution, gxFontDefinition& definition) const {
    const float scale = adjustForResolution ? GxDirector::sharedDirector()->getContentScaleFactor() : 1.0f;
    // Scaled before it is truncated: 12.5 points at a scale of 2 give 25 pixels, where truncating
    // first would give 24.
    definition.m_fontSize = wholeFontSize(m_fontSize * scale);
    definition.m_fontName = m_fontName;
    definition.m_alignment = m_hAlignment;
    definition.m_vertAlignment = m_vAlignment;
    definition.m_dimensions = GxSize(m_dimensions.width * scale, m_dimensions.height * scale);
    // Reset to defaults, then filled only when enabled. The store compares stroke and shadow
    // values even when they are disabled, so leftovers would keep labels that look the same from
    // sharing a texture.
    definition.m_stroke = gxFontStroke();
    definition.m_stroke.m_strokeEnabled = m_strokeEnabled;
    if (m_strokeEnabled) {
        definition.m_stroke.m_strokeColor = m_strokeColor;
        definition.m_stroke.m_strokeSize = m_strokeSize * scale;
    }
    definition.m_shadow = gxFontShadow();
    definition.m_shadow.m_shadowEnabled = m_shadowEnabled;
    if (m_shadowEnabled) {
        definition.m_shadow.m_shadowBlur = m_shadowBlur;
        definition.m_shadow.m_shadowOpacity = m_shadowOpacity;
        definition.m_shadow.m_shadowOffset =
            GxSize(m_shadowOffset.width * scale, m_shadowOffset.height * scale);
    }
    definition.m_fontFillColor = m_textFillColor;
}

// Takes the definition's sizes as points, since prepareTextDefinition scales them again at
// rendering. There is no test for equal values: with updateTexture set it renders each time, even
// for an empty text.
void GxLabelTTF::updateWithTextDefinition(const gxFontDefinition& definition, bool updateTexture) {
    m_dimensions = definition.m_dimensions;
    m_hAlignment = definition.m_alignment;
    m_vAlignment = definition.m_vertAlignment;
    m_fontName = definition.m_fontName;
    m_fontSize = static_cast<float>(definition.m_fontSize);
    if (definition.m_shadow.m_shadowEnabled) {
        // Passes false, as the stroke below does, so that the whole definition costs one rendering
        // at the end.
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
