#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/GxGeometry.h"
#include "engine/labels/GxLabelProtocol.h"
#include "engine/nodes/GxRGBAMixin.h"
#include "engine/sprites/GxSpriteBatchNode.h"
#include "engine/textures/GxTexture2D.h"

namespace gx {

class GxBMFontConfiguration;
class GxSprite;

// No wrapping.
constexpr float kGxLabelAutomaticWidth = -1.0f;

// A text drawn from a bitmap font (a ".fnt" file and its glyph image): a sprite batch node whose
// children are one sprite per character, with tag and z order equal to the character's index in the laid
// out text, so the whole label is one draw call. The text is laid out one 16-bit unit per character with
// the font's kerning, wrapped to a width (between words, or anywhere with line-break-without-space) and
// aligned left, centred or right line by line. Characters the font lacks are left out. Character sprites
// are reused by index: a shorter text hides the ones it does not need and changing the text makes sprites
// only for indices never used before. Colour and opacity reach every character sprite. Main thread only.
class GxLabelBMFont : public GxRGBAMixin<GxSpriteBatchNode>, public GxLabelProtocol {
public:
    // Null when the font cannot be loaded (its file or its glyph image).
    static GxLabelBMFont* create(const char* text, const char* fntFile, float width = kGxLabelAutomaticWidth,
                                 GxTextAlignment alignment = kGxTextAlignmentLeft,
                                 const GxPoint& imageOffset = GxPointZero);
    // The font configurations loaded so far are forgotten; labels keep theirs.
    static void purgeCachedData();

    GxLabelBMFont() = default;
    ~GxLabelBMFont() override;

    // No text and no font: an empty texture.
    bool init() override;
    // Without a font file the label has an empty texture and shows nothing until it gets one.
    bool initWithString(const char* text, const char* fntFile, float width, GxTextAlignment alignment,
                        const GxPoint& imageOffset);

    // The scale and the anchor point take part in the wrapping: each lays the text out again.
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    using GxNode::setScale;
    void setAnchorPoint(const GxPoint& anchorPoint) override;

    // UTF-8; null counts as empty. The text is laid out, wrapped and aligned.
    void setString(const char* text) override;
    // With update false the text is only laid out (no wrapping or alignment) and getString keeps
    // answering the text last given with update true.
    virtual void setString(const char* text, bool update);
    // 16-bit units, 0-terminated; null counts as empty.
    virtual void setString(const unsigned short* units, bool update);
    // The text as the caller gave it, without the line feeds that wrapping inserted.
    const char* getString() const override { return m_initialStringUTF8.c_str(); }
    virtual void setCString(const char* text) { setString(text); }
    // Lays the text out again, then wraps and aligns it.
    virtual void updateLabel();
    virtual void setAlignment(GxTextAlignment alignment);
    // 0 or less: no wrapping.
    virtual void setWidth(float width);
    virtual void setLineBreakWithoutSpace(bool breakWithoutSpace);

    // A name that cannot be loaded keeps the current font.
    void setFntFile(const char* fntFile);
    const char* getFntFile() const { return m_fntFile.c_str(); }
    GxBMFontConfiguration* getConfiguration() const { return m_configuration; }

    // Places a sprite per character of the laid-out text, and sets the content size to the text's.
    void createFontChars();

    // The character sprites follow the label's displayed values whatever its cascade flags say.
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    void updateDisplayedColor(const gxColor3B& parentColor) override;
    // Always false, so that character sprites do not take the label's colour a second time; the flags
    // set still decide whether setColor and setOpacity consult the parent.
    bool isCascadeOpacityEnabled() const override { return false; }
    bool isCascadeColorEnabled() const override { return false; }

    // Keeps the sprite lookup by index in step with children removed from outside.
    void removeChild(GxNode* child, bool cleanup) override;
    using GxNode::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;

private:
    using Base = GxRGBAMixin<GxSpriteBatchNode>;

    int kerningAmountForFirst(std::uint32_t first, std::uint32_t second) const;
    // Lays m_string out.
    void layOut();
    void hideCharacters();
    // The sprite of the character at index, or null.
    GxSprite* characterSprite(size_t index) const;
    GxSprite* visibleCharacterSprite(size_t index) const;
    void wrapToWidth();
    void alignLines();

    std::vector<unsigned short> m_string;
    std::string m_fntFile;
    std::vector<unsigned short> m_initialString;
    std::vector<unsigned short> m_decoded;
    std::vector<unsigned short> m_wrapText;
    std::vector<unsigned short> m_wrapWord;
    std::string m_initialStringUTF8;
    GxTextAlignment m_alignment = kGxTextAlignmentLeft;
    float m_width = kGxLabelAutomaticWidth;
    GxBMFontConfiguration* m_configuration = nullptr;  // retained
    bool m_lineBreakWithoutSpaces = false;
    GxPoint m_imageOffset;
    bool m_opacityModifyRGB = false;
    // The children by tag, for the layout's lookups (the children array owns them).
    std::vector<GxSprite*> m_characters;
};

}  // namespace gx
