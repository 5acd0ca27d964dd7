#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/linux/GxRgbaBitmap.h"

struct FT_FaceRec_;

namespace gx {

// How a text is drawn: sizes in pixels, colours in 0..1.
struct GxTextStyle {
    std::string fontName;
    int fontSize = 0;
    // The wanted size; 0 means as large as the text.
    int width = 0;
    int height = 0;
    // High nibble vertical (1 top, 3 centre, anything else bottom), low nibble horizontal (2 right,
    // 3 centre, anything else left).
    int alignCode = 0x11;
    float fillR = 1.0f, fillG = 1.0f, fillB = 1.0f;
    bool shadow = false;
    // A positive x moves the shadow right, a positive y moves it up.
    float shadowOffsetX = 0.0f, shadowOffsetY = 0.0f;
    float shadowOpacity = 0.0f, shadowBlur = 0.0f;
    bool stroke = false;
    float strokeR = 0.0f, strokeG = 0.0f, strokeB = 0.0f;
    // The width of the line drawn along the glyphs' outlines, half inside and half outside.
    float strokeSize = 0.0f;
};

// One character placed on a line: x is its pen position from the start of the line.
struct GxPlacedGlyph {
    uint32_t codePoint;
    float x;
    // The face that draws it: the font's own, or another holding the character (fromFallback); null
    // when no installed face has it.
    FT_FaceRec_* face;
    bool fromFallback;
};

struct GxTextLine {
    std::vector<GxPlacedGlyph> glyphs;
    float width = 0.0f;
};

// A text measured and broken into lines: at each "\n", and where a line would pass the wanted width,
// between words or between ideographs (a word longer than the width is broken between characters).
struct GxTextLayout {
    std::vector<GxTextLine> lines;
    float ascender = 0.0f;
    float lineHeight = 0.0f;
    // The widest line and the sum of the line heights, raised to whole pixels.
    int textWidth = 0;
    int textHeight = 0;
};

// Draws texts with FreeType into premultiplied RGBA bitmaps. Main thread only (the faces are shared).
class GxTextRasterizer {
public:
    // Wraps within the wanted width; a wanted height keeps of each "\n"-separated part only the lines
    // that fit in it (at least one). 0 leaves either unbounded. False for null text or when no font
    // can be loaded.
    static bool layOut(const char* text, const std::string& fontName, int fontSize, int width, int height,
                       GxTextLayout& out);

    // False, with out untouched, for null text, no font, or a bitmap of no pixels or beyond the bitmap
    // bound.
    static bool rasterize(const char* text, const GxTextStyle& style, GxRgbaBitmap& out);
};

}  // namespace gx
