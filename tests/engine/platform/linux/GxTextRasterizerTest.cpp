/*
 * Checks how text is broken into lines, measured and drawn, and which font face each glyph comes
 * from. Most tests go through layOut() and derive their box widths from widthOf(), so the
 * expectations follow the installed font's own metrics instead of fixed pixel counts. charsOf()
 * turns a line's glyphs back into text for comparing. The last fixture gives the shared font
 * resolver a configuration of its own, so that the choice of faces is known in advance.
 */
#include "engine/platform/linux/GxTextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/platform/linux/GxFontResolver.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {
namespace {

constexpr int kSize = 24;

// A width or height of 0 sets no limit. A failure is reported with EXPECT, since ASSERT cannot be
// used in a function that returns a value, and the layout is returned as it stands.
GxTextLayout layOut(const char* text, const char* font = "Arial", int width = 0, int height = 0) {
    GxTextLayout layout;
    EXPECT_TRUE(GxTextRasterizer::layOut(text, font, kSize, width, height, layout)) << text;
    return layout;
}

// Measures the first line only, so the text should have no line break in it.
float widthOf(const char* text, const char* font = "Arial") {
    const GxTextLayout layout = layOut(text, font);
    return layout.lines.empty() ? 0.0f : layout.lines[0].width;
}

// The characters of a line, as UTF-32.
std::u32string charsOf(const GxTextLine& line) {
    std::u32string chars;
    for (const GxPlacedGlyph& glyph : line.glyphs) {
        chars.push_back(glyph.codePoint);
    }
    return chars;
}

TEST(GxTextRasterizerTest, OneLineAndTwoLinesMeasureAsTheWiderLineByTheSumOfTheHeights) {
    const GxTextLayout one = layOut("Hello");
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.lineHeight, kSize * 0.8f);
    // Sizes are rounded up once, after adding. With a line height of 27.2, two lines take
    // ceil(54.4) = 55, not 28 + 28 = 56.
    EXPECT_EQ(one.textHeight, static_cast<int>(std::ceil(one.lineHeight)));
    EXPECT_EQ(one.textWidth, static_cast<int>(std::ceil(one.lines[0].width)));

    const GxTextLayout two = layOut("Hi\nHello, world");
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_EQ(two.textWidth, static_cast<int>(std::ceil(widthOf("Hello, world"))));
    EXPECT_EQ(two.textHeight, static_cast<int>(std::ceil(2 * two.lineHeight)));
    EXPECT_EQ(charsOf(two.lines[0]), U"Hi");
}

TEST(GxTextRasterizerTest, WrapsBetweenWordsAndLetsTheSpaceHang) {
    // At least one pixel too narrow for the whole text, which forces the break at the space.
    const int width = static_cast<int>(widthOf("hello world")) - 1;
    const GxTextLayout layout = layOut("hello world", "Arial", width);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(charsOf(layout.lines[0]), U"hello ");
    EXPECT_EQ(charsOf(layout.lines[1]), U"world");
    // The space stays in the first line's glyphs but is not counted in its width, so it may hang
    // over the edge of the box.
    EXPECT_FLOAT_EQ(layout.lines[0].width, widthOf("hello"));
    EXPECT_LE(layout.textWidth, width);
}

TEST(GxTextRasterizerTest, WrapsBetweenIdeographs) {
    const float ideograph = widthOf("中", "FZDaHei-B02S");
    // A zero width would make the box width 0, which means no wrapping at all.
    ASSERT_GT(ideograph, 0.0f);
    // Room for two and a half ideographs holds two whole ones, so six characters make three lines.
    const GxTextLayout layout = layOut("中文中文中文", "FZDaHei-B02S", static_cast<int>(ideograph * 2.5f));
    ASSERT_EQ(layout.lines.size(), 3u);
    for (const GxTextLine& line : layout.lines) {
        EXPECT_EQ(charsOf(line), U"中文");
    }
}

TEST(GxTextRasterizerTest, ClosingPunctuationNeverStartsALine) {
    const float ideograph = widthOf("中", "FZDaHei-B02S");
    // Breaking after every two characters would put the comma at the start of the second line, if
    // the marks are as wide as the ideographs. The line has to break earlier so that a mark stays
    // with the character before it.
    const GxTextLayout layout =
        layOut("中文，中文。中文", "FZDaHei-B02S", static_cast<int>(ideograph * 2.5f));
    ASSERT_GT(layout.lines.size(), 2u);
    for (const GxTextLine& line : layout.lines) {
        ASSERT_FALSE(line.glyphs.empty());
        EXPECT_NE(line.glyphs[0].codePoint, U'，');
        EXPECT_NE(line.glyphs[0].codePoint, U'。');
    }
}

TEST(GxTextRasterizerTest, AWordWiderThanTheBoxBreaksBetweenCharacters) {
    const int width = static_cast<int>(widthOf("abcd")) + 1;
    const GxTextLayout layout = layOut("abcdefghijklmnop", "Arial", width);
    EXPECT_GE(layout.lines.size(), 4u);
    std::u32string all;
    for (const GxTextLine& line : layout.lines) {
        EXPECT_LE(line.width, width);
        all += charsOf(line);
    }
    // Joining the lines again shows that no character was lost or repeated at a break.
    EXPECT_EQ(all, U"abcdefghijklmnop");
}

TEST(GxTextRasterizerTest, AWantedHeightKeepsTheLinesThatFitInEachPart) {
    // Only as wide as "three", so each of the four words gets its own line.
    const GxTextLayout free = layOut("one two three four", "Arial", static_cast<int>(widthOf("three")) + 1);
    ASSERT_EQ(free.lines.size(), 4u);
    // Two and a half line heights hold two whole lines; the half line is dropped, not cut.
    const auto height = static_cast<int>(free.lineHeight * 2.5f);
    EXPECT_EQ(
        layOut("one two three four", "Arial", static_cast<int>(widthOf("three")) + 1, height).lines.size(),
        2u);
    // Each part keeps at least its first line.
    EXPECT_EQ(layOut("a\nb\nc", "Arial", 0, 1).lines.size(), 3u);
}

TEST(GxTextRasterizerTest, EmptyPartsAreEmptyLines) {
    const GxTextLayout layout = layOut("a\n\nb");
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[1].width, 0.0f);
    // Empty text is laid out with success as one line of no width, unlike null text, which is
    // refused.
    const GxTextLayout empty = layOut("");
    ASSERT_EQ(empty.lines.size(), 1u);
    EXPECT_EQ(empty.textWidth, 0);
}

TEST(GxTextRasterizerTest, NoTextOrNoSizeIsRefused) {
    GxTextLayout layout;
    EXPECT_FALSE(GxTextRasterizer::layOut(nullptr, "Arial", kSize, 0, 0, layout));
    EXPECT_FALSE(GxTextRasterizer::layOut("a", "Arial", 0, 0, 0, layout));
    EXPECT_FALSE(GxTextRasterizer::layOut("a", "Arial", -3, 0, 0, layout));
}

TEST(GxTextRasterizerTest, LatinFontsTakeChineseFromTheFallbackFace) {
    const GxTextLayout mixed = layOut("A中", "Arial");
    ASSERT_EQ(mixed.lines[0].glyphs.size(), 2u);
    EXPECT_FALSE(mixed.lines[0].glyphs[0].fromFallback);
    EXPECT_TRUE(mixed.lines[0].glyphs[1].fromFallback);
    // The Chinese glyph has to add more than 12 pixels to the letter's width, so its advance is
    // counted even though it comes from another face.
    EXPECT_GT(mixed.lines[0].width, widthOf("A") + kSize * 0.5f);
}

// Characters beyond the 16-bit range (emoji, the rarer ideographs) are laid out as themselves.
TEST(GxTextRasterizerTest, CharactersAboveU10000KeepTheirCodePoint) {
    // The literal is split before the "b" because b is a hex digit and would otherwise be read as
    // part of the \x80 escape. Each group of four UTF-8 bytes must come out as one code point, not
    // as a pair of 16-bit halves.
    const GxTextLayout layout = layOut(
        "a\xF0\x9F\x98\x80"
        "b\xF0\xA0\x80\x80");
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(charsOf(layout.lines[0]), U"a\U0001F600b\U00020000");
    EXPECT_GT(widthOf("\xF0\x9F\x98\x80"), kSize * 0.5f) << "the face has the emoji";
}

// Fonts through a fontconfig configuration of the test's own, so the machine's other fonts change
// nothing: "Arial" (and every family) prefers a face without the emoji, a second face has it.
class GxTextRasterizerFallbackTest : public ::testing::Test {
protected:
    static constexpr const char* kWithout = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr const char* kWith = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    void SetUp() override {
        // Both fonts must be installed on the machine; without them the tests fail here and are
        // not skipped.
        ASSERT_TRUE(std::filesystem::exists(kWithout) && std::filesystem::exists(kWith));
        std::filesystem::create_directories(m_folder.path() + "fonts");
        std::filesystem::copy_file(kWithout, m_folder.path() + "fonts/without.ttc");
        std::filesystem::copy_file(kWith, m_folder.path() + "fonts/with.ttf");
        // The configuration lists just the copied fonts and keeps its cache in the same folder.
        // Its rule has no condition, so it puts the WenQuanYi family in front of whatever family
        // is asked for, and the strong binding makes that outrank the requested name.
        const std::string config = m_folder.write(
            "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" + m_folder.path() +
                              "fonts</dir>\n<cachedir>" + m_folder.path() +
                              "cache</cachedir>\n<match target=\"pattern\"><edit name=\"family\" "
                              "mode=\"prepend\" binding=\"strong\"><string>WenQuanYi Micro "
                              "Hei</string></edit></match>\n</fontconfig>\n");
        GxFontResolver::sharedResolver().setConfigurationFile(config);
    }

    // The resolver is shared by the whole process, so this configuration is taken off while its
    // folder still exists.
    void TearDown() override { GxFontResolver::sharedResolver().setConfigurationFile(""); }

    GxTempDir m_folder;
};

TEST_F(GxTextRasterizerFallbackTest, ACharacterTheFontLacksIsDrawnFromAFaceThatHasIt) {
    const GxTextLayout layout = layOut("a\xF0\x9F\x98\x80");
    ASSERT_EQ(layout.lines.size(), 1u);
    ASSERT_EQ(layout.lines[0].glyphs.size(), 2u);
    const GxPlacedGlyph& letter = layout.lines[0].glyphs[0];
    const GxPlacedGlyph& emoji = layout.lines[0].glyphs[1];
    ASSERT_NE(letter.face, nullptr);
    EXPECT_STREQ(letter.face->family_name, "WenQuanYi Micro Hei") << "the font's own face first";
    ASSERT_NE(emoji.face, nullptr);
    EXPECT_STREQ(emoji.face->family_name, "DejaVu Sans");
    EXPECT_TRUE(emoji.fromFallback);
    // From the emoji's pen position to the end of the line is the room it takes, which must be
    // more than 12 pixels.
    EXPECT_GT(layout.lines[0].width - emoji.x, kSize * 0.5f) << "the emoji takes its room";

    // And it is drawn: ink where the emoji stands.
    GxTextStyle style;
    style.fontName = "Arial";
    style.fontSize = kSize;
    GxRgbaBitmap bitmap;
    // The emoji is drawn alone, so any ink found belongs to it.
    ASSERT_TRUE(GxTextRasterizer::rasterize("\xF0\x9F\x98\x80", style, bitmap));
    int inked = 0;
    for (int i = 0; i < bitmap.width * bitmap.height; ++i) {
        // Byte 3 of each four-byte pixel is its alpha; for pixel 5 that is byte 23. Pixels more
        // than about half opaque count as ink.
        inked += bitmap.pixels[static_cast<size_t>(i) * 4 + 3] > 128 ? 1 : 0;
    }
    EXPECT_GT(inked, kSize);
}

}  // namespace
}  // namespace gx::test
