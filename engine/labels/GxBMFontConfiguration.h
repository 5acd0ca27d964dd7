#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/GxGeometry.h"
#include "engine/base/GxObject.h"

namespace gx {

// One character of a bitmap font.
struct gxBMFontDef {
    // The UTF-16 unit it stands for.
    std::uint32_t charID = 0;
    // Where the glyph lies in the font's image, in pixels.
    GxRect rect;
    // From the pen position to the glyph's left edge.
    std::int16_t xOffset = 0;
    // From the top of the line to the top of the glyph.
    std::int16_t yOffset = 0;
    // How far the pen moves after the glyph.
    std::int16_t xAdvance = 0;
};

struct gxBMFontPadding {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// One parsed ".fnt" text file: per character its rectangle in the glyph image and its placement, the
// kerning pairs, the line height and the glyph image (the last page named; every character is drawn from
// it). The file is outside data: values a line lacks, or that do not fit their fields, read as 0 or are
// clamped; characters and kerning pairs without their ids, or beyond 16 bits, are dropped (labels lay out
// 16-bit units); a page name that would leave the font's folder is refused.
class GxBMFontConfiguration : public GxObject {
public:
    // Null when the file cannot be read or names no usable page.
    static GxBMFontConfiguration* create(const char* fntFile);

    // Parses the text of a ".fnt" file whose full path is fntFullPath (page names resolve beside it).
    // False when it names no usable page; what it read is kept either way.
    bool parseConfigText(const std::string& text, const std::string& fntFullPath);

    // Null for a character the font does not define.
    const gxBMFontDef* definitionFor(std::uint32_t charID) const;
    // 0 when the pair has no kerning.
    int kerningAmount(std::uint32_t first, std::uint32_t second) const;
    int getCommonHeight() const { return m_commonHeight; }
    const gxBMFontPadding& getPadding() const { return m_padding; }
    // The full path of the glyph image.
    const std::string& getAtlasName() const { return m_atlasName; }
    size_t getCharacterCount() const { return m_fontDefDictionary.size(); }

private:
    bool parseConfigFile(const char* fntFile);
    void parseCharacterDefinition(std::string_view line);
    void parseKerningEntry(std::string_view line);
    bool parseImageFileName(std::string_view line, const std::string& fntFullPath);

    std::unordered_map<std::uint32_t, gxBMFontDef> m_fontDefDictionary;
    int m_commonHeight = 0;
    gxBMFontPadding m_padding;
    std::string m_atlasName;
    std::unordered_map<std::uint32_t, int> m_kerningDictionary;
};

// The configuration of a ".fnt" file from the process-wide cache (keyed by the name exactly as given),
// parsed and cached at the first request; null, and nothing cached, when the file cannot be parsed.
// Main thread only.
GxBMFontConfiguration* FNTConfigLoadFile(const char* fntFile);
// Forgets every cached configuration; labels keep the ones they hold.
void FNTConfigRemoveCache();

}  // namespace gx
