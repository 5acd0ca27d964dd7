/*
 * Lays out a text as one sprite per glyph, then wraps and aligns it by measuring those sprites.
 * Text setters store the units and call updateLabel, which copies them to m_string, places the
 * sprites, breaks lines from their edges, places them again, and finally shifts each line. An
 * index into m_string is also the index of its sprite in m_characters, so the string must not
 * change without a new layout before sprites are looked up. Changes of scale, anchor, width,
 * alignment or font run the same sequence from the stored text.
 */
#include "engine/labels/GxLabelBMFont.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/GxDirector.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxUtf.h"
#include "engine/labels/GxBMFontConfiguration.h"
#include "engine/sprites/GxSprite.h"
#include "engine/textures/GxTextureAtlas.h"
#include "engine/textures/GxTextureCache.h"

namespace gx {

namespace {

constexpr unsigned short kLineFeed = '\n';
constexpr unsigned short kSpace = ' ';
// What the first character is kerned against.
constexpr std::uint32_t kNoPreviousCharacter = 0xFFFF;

// The left and right edges of a character sprite in the label's parent's units.
float leftEdge(GxSprite* sprite, float scaleX) {
    // The sprite's own position and size are unscaled, so both are multiplied by the label's
    // scale. At position 10, width 8, anchor 0.5 and scale 2, the left edge is 12 and the right
    // edge 28.
    return sprite->getPositionX() * scaleX -
           sprite->getContentSize().width * scaleX * sprite->getAnchorPoint().x;
}

float rightEdge(GxSprite* sprite, float scaleX) {
    return sprite->getPositionX() * scaleX +
           sprite->getContentSize().width * scaleX * sprite->getAnchorPoint().x;
}

// Trailing white space, but not the line feeds: a break at the end of a line never eats the blank lines
// the text itself holds.
void trimTrailingSpaceOfLine(std::vector<unsigned short>& units) {
    while (!units.empty() && units.back() != kLineFeed && gxIsUnicodeSpace(units.back())) {
        units.pop_back();
    }
}

// True when nothing has been placed on the current line yet: no pending word, and the finished
// text is empty or ends with a line feed.
bool startsLine(const std::vector<unsigned short>& result, const std::vector<unsigned short>& word) {
    return word.empty() && (result.empty() || result.back() == kLineFeed);
}

}  // namespace

GxLabelBMFont* GxLabelBMFont::create(const char* text, const char* fntFile, float width,
                                     GxTextAlignment alignment, const GxPoint& imageOffset) {
    auto* label = new GxLabelBMFont();
    return gxAutoreleaseIfInit(label, label->initWithString(text, fntFile, width, alignment, imageOffset));
}

void GxLabelBMFont::purgeCachedData() {
    FNTConfigRemoveCache();
}

GxLabelBMFont::~GxLabelBMFont() {
    gxReleaseNull(m_configuration);
}

bool GxLabelBMFont::init() {
    return initWithString(nullptr, nullptr, kGxLabelAutomaticWidth, kGxTextAlignmentLeft, GxPointZero);
}

bool GxLabelBMFont::initWithString(const char* text, const char* fntFile, float width,
                                   GxTextAlignment alignment, const GxPoint& imageOffset) {
    GxTexture2D* texture = nullptr;
    if (fntFile && *fntFile) {
        GxBMFontConfiguration* configuration = FNTConfigLoadFile(fntFile);
        if (!configuration) {
            return false;
        }
        texture = GxTextureCache::sharedTextureCache()->addImage(configuration->getAtlasName().c_str());
        if (!texture) {
            GxLog("GxLabelBMFont: the glyph image of %s cannot be loaded", fntFile);
            return false;
        }
        // Both the configuration and the image have loaded by now, so a failed load returns before
        // the label's font is touched. The label keeps its own reference, which the destructor
        // releases.
        gxAssignRetained(m_configuration, configuration);
        m_fntFile = fntFile;
    } else {
        texture = new GxTexture2D();
        texture->autorelease();
    }
    if (!text) {
        text = "";
    }
    // The batch grows as characters come; this is only the first guess.
    const size_t capacity = std::min<size_t>(std::strlen(text), kGxTextureAtlasMaxCapacity);
    if (!GxSpriteBatchNode::initWithTexture(texture, static_cast<unsigned int>(capacity))) {
        return false;
    }
    // The fields set from here on are read by the layout that setString starts at the end, so they
    // must be stored before it.
    m_width = width;
    m_alignment = alignment;
    resetColors();
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setContentSize(GxSizeZero);
    m_opacityModifyRGB = texture->hasPremultipliedAlpha();
    // Naming the base class bypasses this class's override, which would lay out the label before
    // it has its text.
    GxSpriteBatchNode::setAnchorPoint(GxPoint(0.5f, 0.5f));
    m_imageOffset = imageOffset;
    setString(text, true);
    return true;
}

void GxLabelBMFont::setScaleX(float scaleX) {
    // The base stores the scale first, because wrapToWidth reads it back through getScaleX.
    Base::setScaleX(scaleX);
    updateLabel();
}

void GxLabelBMFont::setScaleY(float scaleY) {
    Base::setScaleY(scaleY);
    updateLabel();
}

void GxLabelBMFont::setScale(float scale) {
    Base::setScale(scale);
    updateLabel();
}

void GxLabelBMFont::setAnchorPoint(const GxPoint& anchorPoint) {
    if (anchorPoint.equals(getAnchorPoint())) {
        return;
    }
    Base::setAnchorPoint(anchorPoint);
    updateLabel();
}

void GxLabelBMFont::setString(const char* text) {
    setString(text, true);
}

void GxLabelBMFont::setString(const char* text, bool update) {
    if (!text) {
        text = "";
    }
    if (update) {
        m_initialStringUTF8 = text;
    }
    // Decoded into a buffer the label keeps, so a new text of no greater length allocates nothing.
    gxUtf8ToUtf16(text, &m_decoded);
    // The overload for 16-bit units finds the end of the text by its terminator, so one is
    // appended to the decoded units.
    m_decoded.push_back(0);
    setString(m_decoded.data(), update);
}

void GxLabelBMFont::setString(const unsigned short* units, bool update) {
    // For null both pointers are null, which makes an empty range for the assignments below.
    const unsigned short* end = units ? units + gxUtf16Length(units) : units;
    if (update) {
        m_initialString.assign(units, end);
        // Laying the text out happens in updateLabel, from the text just stored.
        updateLabel();
    } else {
        // m_initialString is left alone here, so this text lasts only until the next updateLabel,
        // for example from setWidth, which brings the stored one back.
        m_string.assign(units, end);
        layOut();
    }
}

void GxLabelBMFont::layOut() {
    // Everything is hidden first and createFontChars shows again what it places. Sprites at
    // indices that now hold a line feed or a character without a glyph thus stay hidden, which
    // visibleCharacterSprite relies on.
    hideCharacters();
    createFontChars();
}

void GxLabelBMFont::hideCharacters() {
    if (GxArray* children = getChildren()) {
        for (GxObject* child : *children) {
            static_cast<GxNode*>(child)->setVisible(false);
        }
    }
}

GxSprite* GxLabelBMFont::characterSprite(size_t index) const {
    return index < m_characters.size() ? m_characters[index] : nullptr;
}

GxSprite* GxLabelBMFont::visibleCharacterSprite(size_t index) const {
    GxSprite* sprite = characterSprite(index);
    return sprite && sprite->isVisible() ? sprite : nullptr;
}

void GxLabelBMFont::removeChild(GxNode* child, bool cleanup) {
    // The slot is set to null rather than erased, so the other sprites keep their indices. The
    // next layout that needs this index makes a new sprite for it.
    std::replace(m_characters.begin(), m_characters.end(), static_cast<GxSprite*>(child),
                 static_cast<GxSprite*>(nullptr));
    Base::removeChild(child, cleanup);
}

void GxLabelBMFont::removeAllChildrenWithCleanup(bool cleanup) {
    m_characters.clear();
    Base::removeAllChildrenWithCleanup(cleanup);
}

int GxLabelBMFont::kerningAmountForFirst(std::uint32_t first, std::uint32_t second) const {
    return m_configuration ? m_configuration->kerningAmount(first, second) : 0;
}

void GxLabelBMFont::createFontChars() {
    if (m_string.empty() || !m_configuration) {
        setContentSize(GxSizeZero);
        return;
    }
    const float scale = GxDirector::sharedDirector()->getContentScaleFactor();
    const auto commonHeight = static_cast<float>(m_configuration->getCommonHeight());
    // The last unit is not counted, so a line feed at the very end adds no height: "a\nb" has two
    // lines, "ab\n" has one. Taking end() - 1 needs the text to be non-empty, as checked above.
    const size_t lines = 1 + static_cast<size_t>(std::count(m_string.begin(), m_string.end() - 1, kLineFeed));
    const float totalHeight = commonHeight * static_cast<float>(lines);
    float nextX = 0.0f;
    // The bottom of the first line, in pixels.
    float nextY = totalHeight - commonHeight;
    std::uint32_t previous = kNoPreviousCharacter;
    float longestLine = 0.0f;
    gxBMFontDef lastDef;
    GxTexture2D* texture = getTexture();

    for (size_t i = 0; i < m_string.size(); ++i) {
        const unsigned short c = m_string[i];
        if (c == kLineFeed) {
            nextX = 0.0f;
            nextY -= commonHeight;
            continue;
        }
        const gxBMFontDef* def = m_configuration->definitionFor(c);
        if (!def) {
            continue;
        }
        const auto kerning = static_cast<float>(kerningAmountForFirst(previous, c));
        // The font's numbers are pixels, while sprites and the image offset use points, hence the
        // division. The pen position and the line heights stay in pixels until a sprite is placed.
        GxRect rect(def->rect.origin.x / scale, def->rect.origin.y / scale, def->rect.size.width / scale,
                    def->rect.size.height / scale);
        rect.origin = rect.origin + m_imageOffset;

        GxSprite* sprite = characterSprite(i);
        if (!sprite) {
            sprite = new GxSprite();
            sprite->initWithTexture(texture, rect);
            const int tag = static_cast<int>(i);
            addChild(sprite, tag, tag);
            // The child list holds the sprite from here on, so the reference from new is given up;
            // m_characters stores a plain pointer.
            sprite->release();
            if (m_characters.size() <= i) {
                m_characters.resize(i + 1, nullptr);
            }
            m_characters[i] = sprite;
            // Cascading is reported as off to the children, so a new sprite is given the label's
            // current colour state by hand.
            sprite->setOpacityModifyRGB(m_opacityModifyRGB);
            sprite->updateDisplayedColor(getDisplayedColor());
            sprite->updateDisplayedOpacity(getDisplayedOpacity());
        } else {
            sprite->setVisible(true);
        }
        // A reused sprite may have shown another glyph, so its rectangle is set on every layout.
        sprite->setTextureRect(rect, false, rect.size);

        // The position is the glyph's centre. With the pen at 20, kerning -1, x offset 1 and width
        // 10, x is 25 pixels, or 12.5 points at scale 2. Vertically, a first line with its bottom
        // at 32, line height 32, y offset 4 and glyph height 20 gives 32 + 28 - 10 = 50 pixels.
        const float x = kerning + nextX + def->xOffset + def->rect.size.width * 0.5f;
        const float y = nextY + (commonHeight - def->yOffset) - rect.size.height * 0.5f * scale;
        sprite->setPosition(GxPoint(x / scale, y / scale));

        nextX += def->xAdvance + kerning;
        previous = c;
        longestLine = std::max(longestLine, nextX);
        lastDef = *def;
    }
    // The last glyph may reach past its advance.
    const float width = lastDef.xAdvance < lastDef.rect.size.width
                            ? longestLine + lastDef.rect.size.width - lastDef.xAdvance
                            : longestLine;
    setContentSize(GxSize(width / scale, totalHeight / scale));
}

void GxLabelBMFont::updateLabel() {
    // Starting from the stored text drops the line feeds an earlier wrapping inserted. The first
    // layout is needed even when wrapping follows, since wrapToWidth measures the sprites it
    // places.
    m_string.assign(m_initialString.begin(), m_initialString.end());
    layOut();
    if (m_width > 0.0f) {
        wrapToWidth();
    }
    if (m_alignment != kGxTextAlignmentLeft) {
        alignLines();
    }
}

// Breaks the lines that pass the width: before the word that crosses it, or with line-break-without-space
// before the character that crosses it. A character that is alone on its line stays there even when it is
// wider than the width. Characters without a glyph travel with their word.
void GxLabelBMFont::wrapToWidth() {
    // Buffers the label keeps, so wrapping a text again allocates nothing.
    const float scaleX = getScaleX();
    std::vector<unsigned short>& text = m_wrapText;
    std::vector<unsigned short>& result = m_string;
    std::vector<unsigned short>& word = m_wrapWord;
    // The text is copied because m_string is rebuilt in place as the result. Sprite lookups use
    // indices into this copy, which match the layout made before wrapping.
    text.assign(m_string.begin(), m_string.end());
    result.clear();
    word.clear();
    bool wordStarted = false;
    bool lineStarted = false;
    float startOfWord = -1.0f;
    float startOfLine = -1.0f;
    auto endLine = [&] {
        gxUtf16TrimTrailingSpace(word);
        word.push_back(kLineFeed);
        result.insert(result.end(), word.begin(), word.end());
        word.clear();
        wordStarted = lineStarted = false;
        startOfWord = startOfLine = -1.0f;
    };

    size_t i = 0;
    while (i < text.size()) {
        const unsigned short c = text[i];
        if (c == kLineFeed) {
            endLine();
            ++i;
            continue;
        }
        GxSprite* sprite = visibleCharacterSprite(i);
        if (sprite) {
            // After a word has moved down, wordStarted is still true, so the new line starts at
            // the left edge of that word and not at the current character.
            if (!wordStarted) {
                startOfWord = leftEdge(sprite, scaleX);
                wordStarted = true;
            }
            if (!lineStarted) {
                startOfLine = startOfWord;
                lineStarted = true;
            }
        }
        // White space closes the word and is accepted without a width test, so spaces at the end
        // of a line may hang past the width.
        if (gxIsUnicodeSpace(c)) {
            word.push_back(c);
            result.insert(result.end(), word.begin(), word.end());
            word.clear();
            wordStarted = false;
            startOfWord = -1.0f;
            ++i;
            continue;
        }
        // Positions come from the unwrapped layout, so the line's start is subtracted. With width
        // 100, a line starting at 80 still has room for a glyph whose right edge is at 170.
        if (!sprite || rightEdge(sprite, scaleX) - startOfLine <= m_width) {
            word.push_back(c);
            ++i;
            continue;
        }
        if (m_lineBreakWithoutSpaces) {
            // A character alone on its line must be accepted here. Otherwise endLine would run
            // again for the same index and the loop would never advance.
            if (startsLine(result, word)) {
                word.push_back(c);
                ++i;
            } else {
                // The same character again, at the start of the next line.
                endLine();
            }
            continue;
        }
        // The word moves to a new line as a whole.
        word.push_back(c);
        // With width 100, a word starting at 60 whose next glyph ends at 110 gets a line feed in
        // front of it, replacing the spaces there. If the word already begins the text or a line,
        // no feed is added, so an overlong word runs past the width without making blank lines.
        trimTrailingSpaceOfLine(result);
        if (!result.empty() && result.back() != kLineFeed) {
            result.push_back(kLineFeed);
        }
        lineStarted = false;
        startOfLine = -1.0f;
        ++i;
    }
    result.insert(result.end(), word.begin(), word.end());
    // The inserted line feeds have moved later characters to other indices, so the sprites are
    // assigned and placed again.
    layOut();
}

// Shifts each line by the difference between the label's width and the line's (the right edge of its last
// character that has a glyph).
void GxLabelBMFont::alignLines() {
    const float labelWidth = getContentSize().width;
    size_t lineStart = 0;
    while (lineStart <= m_string.size()) {
        size_t lineEnd = lineStart;
        while (lineEnd < m_string.size() && m_string[lineEnd] != kLineFeed) {
            ++lineEnd;
        }
        GxSprite* last = nullptr;
        for (size_t k = lineEnd; k > lineStart && !last; --k) {
            last = visibleCharacterSprite(k - 1);
        }
        if (last) {
            // Each line begins near 0 and sprites are placed by their centres, so the right edge
            // serves as the line's width. In a label 200 wide, a line of 120 is shifted by 40 when
            // centred and by 80 when aligned right.
            const float lineWidth = last->getPositionX() + last->getContentSize().width * 0.5f;
            float shift = 0.0f;
            if (m_alignment == kGxTextAlignmentCenter) {
                shift = labelWidth * 0.5f - lineWidth * 0.5f;
            } else if (m_alignment == kGxTextAlignmentRight) {
                shift = labelWidth - lineWidth;
            }
            if (shift != 0.0f) {
                for (size_t k = lineStart; k < lineEnd; ++k) {
                    if (GxSprite* sprite = visibleCharacterSprite(k)) {
                        sprite->setPosition(GxPoint(sprite->getPositionX() + shift, sprite->getPositionY()));
                    }
                }
            }
        }
        lineStart = lineEnd + 1;
    }
}

void GxLabelBMFont::setAlignment(GxTextAlignment alignment) {
    m_alignment = alignment;
    // A full layout is needed because the shifts of the previous alignment are part of the sprite
    // positions; placing the sprites anew discards them.
    updateLabel();
}

void GxLabelBMFont::setWidth(float width) {
    m_width = width;
    updateLabel();
}

void GxLabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    m_lineBreakWithoutSpaces = breakWithoutSpace;
    updateLabel();
}

void GxLabelBMFont::setFntFile(const char* fntFile) {
    if (!fntFile || m_fntFile == fntFile) {
        return;
    }
    GxBMFontConfiguration* configuration = FNTConfigLoadFile(fntFile);
    GxTexture2D* texture =
        configuration ? GxTextureCache::sharedTextureCache()->addImage(configuration->getAtlasName().c_str())
                      : nullptr;
    if (!texture) {
        GxLog("GxLabelBMFont: keeping the font %s: %s cannot be loaded", m_fntFile.c_str(), fntFile);
        return;
    }
    // The font's fields change only after both loads have succeeded. The texture is set before
    // updateLabel because new sprites are created with the batch's texture.
    m_fntFile = fntFile;
    gxAssignRetained(m_configuration, configuration);
    setTexture(texture);
    updateLabel();
}

void GxLabelBMFont::setOpacityModifyRGB(bool modify) {
    m_opacityModifyRGB = modify;
    gxForEachColorChild(this, [modify](GxRGBAProtocol* child) { child->setOpacityModifyRGB(modify); });
}

void GxLabelBMFont::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    Base::updateDisplayedOpacity(parentOpacity);
    // The qualified call reads the flag that was actually set, since the override in this class
    // answers false regardless. With that flag off, the sprites get the displayed value here.
    if (!Base::isCascadeOpacityEnabled()) {
        gxPushDisplayedOpacity(this, getDisplayedOpacity());
    }
}

void GxLabelBMFont::updateDisplayedColor(const gxColor3B& parentColor) {
    Base::updateDisplayedColor(parentColor);
    if (!Base::isCascadeColorEnabled()) {
        gxPushDisplayedColor(this, getDisplayedColor());
    }
}

}  // namespace gx
