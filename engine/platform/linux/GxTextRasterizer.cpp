#include "engine/platform/linux/GxTextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/GxUtf.h"
#include "engine/platform/linux/GxFontResolver.h"

namespace gx {

namespace {

// Far beyond any bitmap, small enough to convert to int safely.
constexpr double kMaxExtent = 1.0e9;

struct GlyphCloser {
    void operator()(FT_Glyph glyph) const { FT_Done_Glyph(glyph); }
};
using GlyphPtr = std::unique_ptr<FT_GlyphRec_, GlyphCloser>;

struct StrokerCloser {
    void operator()(FT_Stroker stroker) const { FT_Stroker_Done(stroker); }
};
using StrokerPtr = std::unique_ptr<FT_StrokerRec_, StrokerCloser>;

// ---- line breaking ----

bool isSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// CJK symbols and punctuation, kana, ideographs, hangul and the full-width forms: a line may break on
// either side of each.
bool isIdeographic(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool isAnyOf(uint32_t c, const std::u16string& marks) {
    return c <= 0xFFFF && marks.find(static_cast<char16_t>(c)) != std::u16string::npos;
}

// Closing marks stay with the character before them, opening marks with the one after.
bool mayNotStartLine(uint32_t c) {
    static const std::u16string marks = u"，。、；：？！）」』】〉》〕…—～·．,.;:?!)]}%";
    return isAnyOf(c, marks);
}

bool mayNotEndLine(uint32_t c) {
    static const std::u16string marks = u"（「『【〈《〔([{";
    return isAnyOf(c, marks);
}

bool canBreakBetween(uint32_t before, uint32_t after) {
    if (isSpace(after) || mayNotStartLine(after) || mayNotEndLine(before)) {
        return false;
    }
    return isSpace(before) || isIdeographic(before) || isIdeographic(after);
}

// ---- faces and glyphs ----

// The faces one text draws with: its font's two, and the faces found for the characters neither holds,
// each set to the text's size when first used.
struct TextFaces {
    GxFontFaces font;
    int size = 0;
    std::vector<FT_Face> sized;

    // The face for c, or null; a face found for this character alone is sized now.
    FT_Face faceFor(uint32_t c) {
        if (FT_Get_Char_Index(font.primary, c) != 0) {
            return font.primary;
        }
        if (font.fallback && FT_Get_Char_Index(font.fallback, c) != 0) {
            return font.fallback;
        }
        FT_Face other = GxFontResolver::sharedResolver().faceForCharacter(c);
        if (!other || other == font.primary || other == font.fallback) {
            return nullptr;
        }
        if (std::find(sized.begin(), sized.end(), other) == sized.end()) {
            if (FT_Set_Pixel_Sizes(other, 0, static_cast<FT_UInt>(size)) != 0) {
                return nullptr;
            }
            sized.push_back(other);
        }
        return other;
    }
};

bool prepareFaces(const std::string& fontName, int fontSize, TextFaces& faces) {
    if (fontSize <= 0) {
        return false;
    }
    faces.font = GxFontResolver::sharedResolver().facesFor(fontName);
    faces.size = fontSize;
    faces.sized.clear();
    FT_Face primary = faces.font.primary;
    if (!primary || FT_Set_Pixel_Sizes(primary, 0, static_cast<FT_UInt>(fontSize)) != 0) {
        return false;
    }
    if (faces.font.fallback && faces.font.fallback != primary &&
        FT_Set_Pixel_Sizes(faces.font.fallback, 0, static_cast<FT_UInt>(fontSize)) != 0) {
        faces.font.fallback = nullptr;
    }
    return true;
}

struct MeasuredChar {
    uint32_t codePoint;
    float advance;
    FT_Face face;
};

// A glyph as drawn into a coverage map: the face at its pixel size, the pen's fraction of a pixel in 64ths
// and the stroke's radius (0 for the fill). The same key always draws the same bitmap.
struct GlyphKey {
    FT_Face face;
    FT_UInt index;
    int size;
    long subpixel;
    FT_Fixed strokeRadius;  // kFillRadius for the fill
    bool operator==(const GlyphKey& other) const {
        return face == other.face && index == other.index && size == other.size &&
               subpixel == other.subpixel && strokeRadius == other.strokeRadius;
    }
};

constexpr FT_Fixed kFillRadius = -1;

struct GlyphKeyHash {
    size_t operator()(const GlyphKey& key) const {
        size_t hash = std::hash<const void*>()(key.face);
        for (const long long part :
             {static_cast<long long>(key.index), static_cast<long long>(key.size),
              static_cast<long long>(key.subpixel), static_cast<long long>(key.strokeRadius)}) {
            hash = hash * 1000003u ^ std::hash<long long>()(part);
        }
        return hash;
    }
};

// What one thread's texts are drawn with, kept from text to text: a label drawn again (a table's reused
// cell) allocates nothing once its glyphs have been drawn before and its buffers have grown to its size.
// Faces live as long as the process, so a glyph's key never comes to mean another glyph.
struct Scratch {
    std::vector<uint32_t> codePoints;
    std::vector<MeasuredChar> chars;
    std::vector<std::vector<GxPlacedGlyph>> spareGlyphs;
    GxTextLayout layout;
    std::vector<unsigned char> fill;
    std::vector<unsigned char> stroke;
    std::vector<float> shadow;
    std::vector<float> pass;
    std::vector<float> kernel;
    TextFaces faces;
    StrokerPtr stroker;
    std::unordered_map<GlyphKey, GlyphPtr, GlyphKeyHash> glyphs;

    // Past this many glyph bitmaps (a few hundred kilobytes of small texts), they are all let go.
    static constexpr size_t kMostGlyphs = 4096;

    // A buffer grown past this (a text of some 500 x 500 pixels) is let go once its text is drawn, so one
    // large text does not hold its memory for the rest of the run.
    static constexpr size_t kMostKeptBytes = size_t(1) << 20;

    template <class T>
    static void releaseIfLarge(std::vector<T>& buffer) {
        if (buffer.capacity() * sizeof(T) > kMostKeptBytes) {
            std::vector<T>().swap(buffer);
        }
    }
    void trim() {
        releaseIfLarge(fill);
        releaseIfLarge(stroke);
        releaseIfLarge(shadow);
        releaseIfLarge(pass);
    }

    // The lines' glyph lists go back to the spares for the next layout.
    void recycle(GxTextLayout& target) {
        for (GxTextLine& line : target.lines) {
            line.glyphs.clear();
            spareGlyphs.push_back(std::move(line.glyphs));
        }
        target.lines.clear();
    }
    std::vector<GxPlacedGlyph> takeGlyphs() {
        if (spareGlyphs.empty()) {
            return {};
        }
        std::vector<GxPlacedGlyph> glyphs = std::move(spareGlyphs.back());
        spareGlyphs.pop_back();
        return glyphs;
    }
};

Scratch& scratch() {
    thread_local Scratch kept;
    return kept;
}

MeasuredChar measure(TextFaces& faces, uint32_t c) {
    FT_Face face = faces.faceFor(c);
    FT_Fixed advance = 0;
    if (!face || FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING, &advance) != 0) {
        advance = 0;
    }
    return MeasuredChar{c, static_cast<float>(advance) / 65536.0f, face};
}

// ---- layout ----

GxTextLine makeLine(const std::vector<MeasuredChar>& chars, size_t start, size_t end, bool wrapped,
                    FT_Face primary) {
    GxTextLine line;
    line.glyphs = scratch().takeGlyphs();
    float x = 0.0f;
    float inkEnd = 0.0f;
    for (size_t i = start; i < end; ++i) {
        FT_Face face = chars[i].face;
        line.glyphs.push_back(GxPlacedGlyph{chars[i].codePoint, x, face, face && face != primary});
        x += chars[i].advance;
        if (!isSpace(chars[i].codePoint)) {
            inkEnd = x;
        }
    }
    // Spaces at a wrap hang past the edge; a line that ends its paragraph keeps them.
    line.width = wrapped ? inkEnd : x;
    return line;
}

void wrapParagraph(const std::vector<MeasuredChar>& chars, float maxWidth, size_t maxLines, FT_Face primary,
                   std::vector<GxTextLine>& lines) {
    size_t start = 0;
    size_t kept = 0;
    do {
        size_t end = chars.size();
        size_t lastBreak = std::string::npos;
        float x = 0.0f;
        for (size_t i = start; i < chars.size(); ++i) {
            if (i > start && !isSpace(chars[i].codePoint) && x + chars[i].advance > maxWidth + 1e-3f) {
                end = lastBreak != std::string::npos ? lastBreak + 1 : i;
                break;
            }
            x += chars[i].advance;
            if (i + 1 < chars.size() && canBreakBetween(chars[i].codePoint, chars[i + 1].codePoint)) {
                lastBreak = i;
            }
        }
        lines.push_back(makeLine(chars, start, end, end < chars.size(), primary));
        start = end;
    } while (start < chars.size() && ++kept < maxLines);
}

const std::vector<MeasuredChar>& measureParagraph(TextFaces& faces, const char* text, size_t length) {
    std::vector<MeasuredChar>& chars = scratch().chars;
    chars.clear();
    if (length == 0 || length > static_cast<size_t>(INT_MAX)) {
        return chars;
    }
    std::vector<uint32_t>& codePoints = scratch().codePoints;
    gxUtf8ToCodePoints(text, static_cast<int>(length), codePoints);
    chars.reserve(codePoints.size());
    for (const uint32_t codePoint : codePoints) {
        // Malformed bytes were turned into 0xFFFF, which draws nothing.
        if (codePoint != 0xFFFF) {
            chars.push_back(measure(faces, codePoint));
        }
    }
    return chars;
}

void layOutWith(TextFaces& faces, const char* text, int width, int height, GxTextLayout& layout) {
    const FT_Size_Metrics& metrics = faces.font.primary->size->metrics;
    scratch().recycle(layout);
    layout.textWidth = 0;
    layout.textHeight = 0;
    layout.ascender = static_cast<float>(metrics.ascender) / 64.0f;
    layout.lineHeight = static_cast<float>(metrics.ascender - metrics.descender) / 64.0f;

    const float maxWidth = width > 0 ? static_cast<float>(width) : std::numeric_limits<float>::infinity();
    size_t maxLines = std::numeric_limits<size_t>::max();
    if (height > 0 && layout.lineHeight > 0.0f) {
        maxLines = std::max<size_t>(1, static_cast<size_t>(std::floor(height / layout.lineHeight)));
    }
    const char* paragraph = text;
    for (;;) {
        const char* lineFeed = std::strchr(paragraph, '\n');
        const size_t length = lineFeed ? static_cast<size_t>(lineFeed - paragraph) : std::strlen(paragraph);
        wrapParagraph(measureParagraph(faces, paragraph, length), maxWidth, maxLines, faces.font.primary,
                      layout.lines);
        if (!lineFeed) {
            break;
        }
        paragraph = lineFeed + 1;
    }

    double widest = 0.0;
    for (const GxTextLine& line : layout.lines) {
        widest = std::max(widest, static_cast<double>(line.width));
    }
    const double total = static_cast<double>(layout.lineHeight) * static_cast<double>(layout.lines.size());
    layout.textWidth = static_cast<int>(std::min(std::ceil(widest), kMaxExtent));
    layout.textHeight = static_cast<int>(std::min(std::ceil(total), kMaxExtent));
}

// ---- frame: the bitmap around the text and where the text sits in it ----

struct TextFrame {
    int width = 0;
    int height = 0;
    // The rectangle the lines are laid into, in pixels from the top left.
    float rectX = 0.0f;
    float rectY = 0.0f;
    float rectWidth = 0.0f;
};

bool frameFor(const GxTextLayout& layout, const GxTextStyle& style, TextFrame& frame) {
    int verticalStart = 0;
    if (style.height > layout.textHeight) {
        const int spare = style.height - layout.textHeight;
        switch ((style.alignCode >> 4) & 0xF) {
            case 1:
                break;
            case 3:
                verticalStart = spare / 2;
                break;
            default:
                verticalStart = spare;
                break;
        }
    }
    // Room for the stroke around the glyphs and for the shadow on the side it falls to.
    float marginX = 0.0f;
    float marginY = 0.0f;
    if (style.stroke) {
        marginX = marginY = std::ceil(std::max(0.0f, style.strokeSize));
    }
    if (style.shadow) {
        marginX = std::max(marginX, std::fabs(style.shadowOffsetX));
        marginY = std::max(marginY, std::fabs(style.shadowOffsetY));
    }
    const int boxWidth = style.width > layout.textWidth ? style.width : layout.textWidth;
    const int boxHeight = style.height > layout.textHeight ? style.height : layout.textHeight;
    const double width = static_cast<double>(boxWidth) + marginX;
    const double height = static_cast<double>(boxHeight) + marginY;
    if (!(width >= 1.0 && height >= 1.0 && width <= kGxMaxBitmapSide + 1.0 &&
          height <= kGxMaxBitmapSide + 1.0)) {
        return false;
    }
    frame.width = static_cast<int>(width);
    frame.height = static_cast<int>(height);
    frame.rectX = style.shadowOffsetX < 0.0f ? marginX : 0.0f;
    // The shadow rising above the text needs the margin above it; falling, below it.
    frame.rectY = style.shadowOffsetY > 0.0f ? marginY + static_cast<float>(verticalStart)
                                             : static_cast<float>(verticalStart);
    frame.rectWidth = static_cast<float>(frame.width) - marginX;
    return gxBitmapSizeAllowed(static_cast<uint64_t>(frame.width), static_cast<uint64_t>(frame.height));
}

float alignedX(int horizontal, float spare) {
    switch (horizontal) {
        case 2:
            return spare;
        case 3:
            return spare / 2.0f;
        default:
            return 0.0f;
    }
}

// ---- drawing ----

// Coverage maps combine like drawing the same colour over itself: a + b - a * b.
class Coverage {
public:
    // Over kept storage, cleared to no coverage.
    Coverage(int width, int height, std::vector<unsigned char>& values)
        : m_width(width), m_height(height), m_values(values) {
        m_values.assign(size_t(width) * height, 0);
    }

    void add(const FT_BitmapGlyph glyph, long originX, long baseline) {
        const FT_Bitmap& bitmap = glyph->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0) {
            return;
        }
        const long left = originX + glyph->left;
        const long top = baseline - glyph->top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const long y = top + static_cast<long>(row);
            if (y < 0 || y >= m_height) {
                continue;
            }
            const unsigned char* source = bitmap.buffer + static_cast<size_t>(row) * bitmap.pitch;
            unsigned char* target = m_values.data() + static_cast<size_t>(y) * m_width;
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const long x = left + static_cast<long>(column);
                if (x < 0 || x >= m_width) {
                    continue;
                }
                const unsigned value = source[column];
                const unsigned current = target[x];
                target[x] = static_cast<unsigned char>(current + value - (current * value + 127) / 255);
            }
        }
    }

    float at(size_t index) const { return m_values[index] / 255.0f; }

private:
    int m_width;
    int m_height;
    std::vector<unsigned char>& m_values;
};

// The glyph's bitmap at the pen's fraction of a pixel, drawn from its outline the first time the key comes.
// Null when the glyph has no outline or FreeType fails.
FT_BitmapGlyph glyphBitmap(const GlyphKey& key, FT_Stroker stroker) {
    Scratch& kept = scratch();
    const auto known = kept.glyphs.find(key);
    if (known != kept.glyphs.end()) {
        return reinterpret_cast<FT_BitmapGlyph>(known->second.get());
    }
    if (FT_Load_Glyph(key.face, key.index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) {
        return nullptr;
    }
    FT_Glyph raw = nullptr;
    if (FT_Get_Glyph(key.face->glyph, &raw) != 0) {
        return nullptr;
    }
    GlyphPtr glyph(raw);
    if (stroker) {
        FT_Glyph stroked = glyph.get();
        if (FT_Glyph_Stroke(&stroked, stroker, 1) != 0) {
            return nullptr;
        }
        glyph.release();
        glyph.reset(stroked);
    }
    FT_Vector origin{static_cast<FT_Pos>(key.subpixel), 0};
    FT_Glyph rendered = glyph.get();
    if (FT_Glyph_To_Bitmap(&rendered, FT_RENDER_MODE_NORMAL, &origin, 1) != 0) {
        return nullptr;
    }
    glyph.release();
    glyph.reset(rendered);
    if (kept.glyphs.size() >= Scratch::kMostGlyphs) {
        kept.glyphs.clear();
    }
    return reinterpret_cast<FT_BitmapGlyph>(kept.glyphs.emplace(key, std::move(glyph)).first->second.get());
}

// Draws the glyph, moved by the pen's fraction of a pixel, into the coverage map.
void drawGlyph(GlyphKey key, FT_Stroker stroker, float penX, long baseline, Coverage& coverage) {
    const double whole = std::floor(penX);
    key.subpixel = std::lround((penX - whole) * 64.0);
    if (FT_BitmapGlyph bitmap = glyphBitmap(key, stroker)) {
        coverage.add(bitmap, static_cast<long>(whole), baseline);
    }
}

unsigned char toByte(float value) {
    return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

// Gaussian blur of a single channel; outside the bitmap counts as clear.
void blur(std::vector<float>& values, int width, int height, float sigma) {
    if (!(sigma >= 0.25f)) {
        return;
    }
    // A blur wider than the bitmap already spreads the shadow nearly flat across it; a wider one would
    // only make the kernel (and its int radius) grow without bound.
    sigma = std::min(sigma, static_cast<float>(std::max(width, height)));
    const int radius = static_cast<int>(std::ceil(3.0f * sigma));
    std::vector<float>& kernel = scratch().kernel;
    kernel.assign(2 * radius + 1, 0.0f);
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = std::exp(-(i * i) / (2.0f * sigma * sigma));
        sum += kernel[i + radius];
    }
    for (float& weight : kernel) {
        weight /= sum;
    }
    std::vector<float>& pass = scratch().pass;
    pass.assign(values.size(), 0.0f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float total = 0.0f;
            for (int k = std::max(-radius, -x); k <= std::min(radius, width - 1 - x); ++k) {
                total += kernel[k + radius] * values[size_t(y) * width + x + k];
            }
            pass[size_t(y) * width + x] = total;
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float total = 0.0f;
            for (int k = std::max(-radius, -y); k <= std::min(radius, height - 1 - y); ++k) {
                total += kernel[k + radius] * pass[size_t(y + k) * width + x];
            }
            values[size_t(y) * width + x] = total;
        }
    }
}

// The text is filled, then stroked twice over the fill (the stroke-colour pass repeats the stroke), all
// in one layer; the layer's shadow goes under it.
void composite(const Coverage& fill, const Coverage* stroke, const GxTextStyle& style, GxRgbaBitmap& bitmap) {
    const size_t count = static_cast<size_t>(bitmap.width) * bitmap.height;
    const float fillColour[3] = {style.fillR * 255.0f, style.fillG * 255.0f, style.fillB * 255.0f};
    const float strokeColour[3] = {style.strokeR * 255.0f, style.strokeG * 255.0f, style.strokeB * 255.0f};
    unsigned char* pixel = bitmap.pixels.get();
    for (size_t i = 0; i < count; ++i, pixel += 4) {
        float alpha = fill.at(i);
        float colour[3] = {fillColour[0] * alpha, fillColour[1] * alpha, fillColour[2] * alpha};
        if (stroke) {
            const float cover = stroke->at(i);
            for (int pass = 0; pass < 2; ++pass) {
                for (int c = 0; c < 3; ++c) {
                    colour[c] = strokeColour[c] * cover + colour[c] * (1.0f - cover);
                }
                alpha = cover + alpha * (1.0f - cover);
            }
        }
        for (int c = 0; c < 3; ++c) {
            pixel[c] = toByte(colour[c]);
        }
        pixel[3] = toByte(alpha * 255.0f);
    }
}

// Whole pixels, held well beyond any bitmap side; an offset that is not a number is none.
long offsetPixels(float offset) {
    return std::isnan(offset) ? 0 : std::lround(std::clamp(offset, -65536.0f, 65536.0f));
}

void addShadow(const GxTextStyle& style, GxRgbaBitmap& bitmap) {
    const float opacity = std::clamp(style.shadowOpacity, 0.0f, 1.0f);
    if (!style.shadow || !(opacity > 0.0f)) {
        return;
    }
    const int width = bitmap.width;
    const int height = bitmap.height;
    const long dx = offsetPixels(style.shadowOffsetX);
    const long dy = offsetPixels(style.shadowOffsetY);
    unsigned char* pixels = bitmap.pixels.get();
    std::vector<float>& shadow = scratch().shadow;
    shadow.assign(static_cast<size_t>(width) * height, 0.0f);
    for (int y = 0; y < height; ++y) {
        const long sourceY = y + dy;
        if (sourceY < 0 || sourceY >= height) {
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const long sourceX = x - dx;
            if (sourceX >= 0 && sourceX < width) {
                shadow[size_t(y) * width + x] = pixels[(size_t(sourceY) * width + sourceX) * 4 + 3] / 255.0f;
            }
        }
    }
    blur(shadow, width, height, std::max(0.0f, style.shadowBlur) / 2.0f);
    for (size_t i = 0; i < shadow.size(); ++i) {
        const float alpha = pixels[i * 4 + 3] / 255.0f;
        pixels[i * 4 + 3] = toByte((alpha + opacity * shadow[i] * (1.0f - alpha)) * 255.0f);
    }
}

void render(const TextFaces& faces, const GxTextLayout& layout, const GxTextStyle& style,
            const TextFrame& frame, GxRgbaBitmap& bitmap) {
    Scratch& kept = scratch();
    Coverage fill(frame.width, frame.height, kept.fill);
    std::optional<Coverage> stroke;
    FT_Fixed strokeRadius = 0;
    if (style.stroke && style.strokeSize > 0.0f) {
        if (!kept.stroker) {
            FT_Stroker raw = nullptr;
            if (FT_Stroker_New(faces.font.primary->glyph->library, &raw) == 0) {
                kept.stroker.reset(raw);
            }
        }
        if (kept.stroker) {
            strokeRadius = static_cast<FT_Fixed>(std::lround(std::min(style.strokeSize, 4096.0f) * 32.0f));
            FT_Stroker_Set(kept.stroker.get(), strokeRadius, FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            stroke.emplace(frame.width, frame.height, kept.stroke);
        }
    }
    for (size_t row = 0; row < layout.lines.size(); ++row) {
        const GxTextLine& line = layout.lines[row];
        const float top = frame.rectY + layout.lineHeight * static_cast<float>(row);
        const long baseline = std::lround(top + layout.ascender);
        const float lineX = frame.rectX + alignedX(style.alignCode & 0xF, frame.rectWidth - line.width);
        for (const GxPlacedGlyph& placed : line.glyphs) {
            FT_Face face = placed.face;
            const FT_UInt index =
                !face || isSpace(placed.codePoint) ? 0 : FT_Get_Char_Index(face, placed.codePoint);
            if (index == 0) {
                continue;
            }
            const float penX = lineX + placed.x;
            drawGlyph(GlyphKey{face, index, faces.size, 0, kFillRadius}, nullptr, penX, baseline, fill);
            if (stroke) {
                drawGlyph(GlyphKey{face, index, faces.size, 0, strokeRadius}, kept.stroker.get(), penX,
                          baseline, *stroke);
            }
        }
    }
    composite(fill, stroke ? &*stroke : nullptr, style, bitmap);
    addShadow(style, bitmap);
}

}  // namespace

bool GxTextRasterizer::layOut(const char* text, const std::string& fontName, int fontSize, int width,
                              int height, GxTextLayout& out) {
    TextFaces faces;
    if (!text || !prepareFaces(fontName, fontSize, faces)) {
        return false;
    }
    layOutWith(faces, text, width, height, out);
    return true;
}

bool GxTextRasterizer::rasterize(const char* text, const GxTextStyle& style, GxRgbaBitmap& out) {
    TextFaces& faces = scratch().faces;
    if (!text || !prepareFaces(style.fontName, style.fontSize, faces)) {
        return false;
    }
    GxTextLayout& layout = scratch().layout;
    layOutWith(faces, text, style.width, style.height, layout);
    TextFrame frame;
    if (!frameFor(layout, style, frame) || !out.allocate(frame.width, frame.height)) {
        return false;
    }
    render(faces, layout, style, frame, out);
    scratch().trim();
    out.hasAlpha = true;
    return true;
}

}  // namespace gx
