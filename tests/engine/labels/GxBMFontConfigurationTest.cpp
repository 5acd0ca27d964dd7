/*
 * Loads font files through GxBMFontConfiguration and checks the parsed metrics, glyphs, kerning
 * and page path, then the cache in front of it. The parsing tests call create directly, while the
 * last test goes through FNTConfigLoadFile and FNTConfigRemoveCache. Fonts are requested by
 * relative name, but the atlas name is expected as a full path under the fixture's temporary
 * directory.
 */
#include "engine/labels/GxBMFontConfiguration.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/GxFontFixture.h"

namespace gx::test {
namespace {

class GxBMFontConfigurationTest : public GxFontFixture {
protected:
    // The fixture's path must end in a separator, since "fonts/" is appended directly.
    std::string fontPath(const std::string& name) const { return m_temp.path() + "fonts/" + name; }
};

void expectDefinition(const GxBMFontConfiguration* configuration, std::uint32_t id, const GxRect& rect,
                      int xOffset, int yOffset, int xAdvance) {
    SCOPED_TRACE(id);
    const gxBMFontDef* def = configuration->definitionFor(id);
    // A fatal assertion returns from this helper only, so the null pointer is not read below but
    // the calling test carries on. The trace above tells which id failed.
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->charID, id);
    EXPECT_TRUE(def->rect.equals(rect)) << def->rect.origin.x << ", " << def->rect.origin.y << ", "
                                        << def->rect.size.width << ", " << def->rect.size.height;
    EXPECT_EQ(def->xOffset, xOffset);
    EXPECT_EQ(def->yOffset, yOffset);
    EXPECT_EQ(def->xAdvance, xAdvance);
}

TEST_F(GxBMFontConfigurationTest, ReadsMetricsCharactersKerningAndThePage) {
    // Both files must yield identical values, so one set of expectations serves them.
    for (const char* name : {"fonts/test.fnt", "fonts/crlf.fnt"}) {
        SCOPED_TRACE(name);
        GxBMFontConfiguration* configuration = GxBMFontConfiguration::create(name);
        ASSERT_NE(configuration, nullptr);
        EXPECT_EQ(configuration->getCommonHeight(), 20);
        const gxBMFontPadding& padding = configuration->getPadding();
        EXPECT_EQ(padding.top, 1);
        EXPECT_EQ(padding.right, 2);
        EXPECT_EQ(padding.bottom, 3);
        EXPECT_EQ(padding.left, 4);
        EXPECT_EQ(configuration->getAtlasName(), fontPath("glyphs.png"));
        // The "chars count" line is no character.
        EXPECT_EQ(configuration->getCharacterCount(), 5u);
        // A space has an empty rect yet still advances the pen by 14, so it needs a definition,
        // unlike '.', which the font lacks and which gives null.
        expectDefinition(configuration, ' ', GxRect(0, 0, 0, 0), 0, 0, 14);
        expectDefinition(configuration, 'A', GxRect(0, 0, 10, 16), 1, 2, 12);
        expectDefinition(configuration, 0x4E2D, GxRect(30, 0, 16, 16), 0, 2, 18);
        EXPECT_EQ(configuration->definitionFor('.'), nullptr);
        EXPECT_EQ(configuration->kerningAmount('A', 'V'), -2);
        // Kerning depends on order: A then V gives -2, while the reversed pair has no entry and
        // gives 0.
        EXPECT_EQ(configuration->kerningAmount('V', 'A'), 0);
    }
}

TEST_F(GxBMFontConfigurationTest, ThePageLiesBesideTheFontFile) {
    GxBMFontConfiguration* configuration = GxBMFontConfiguration::create("fonts/sub/big.fnt");
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(configuration->getAtlasName(), fontPath("sub/big.png"));
    EXPECT_EQ(configuration->getCommonHeight(), 30);
}

// Values a line lacks read as 0; values past their fields are clamped; characters and pairs beyond 16
// bits are dropped; a page without its closing quote is no page.
TEST_F(GxBMFontConfigurationTest, MalformedLinesGiveDefinedValues) {
    GxBMFontConfiguration* configuration = GxBMFontConfiguration::create("fonts/broken.fnt");
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(configuration->getCommonHeight(), 0);
    EXPECT_EQ(configuration->getPadding().top, 7);
    EXPECT_EQ(configuration->getPadding().left, 0);
    EXPECT_EQ(configuration->getAtlasName(), fontPath("glyphs.png"));
    expectDefinition(configuration, 'A', GxRect(0, 0, 0, 0), 0, 0, 0);
    // The offsets land on the two ends of the signed 16-bit range, while the negative height of -5
    // is kept as it is.
    expectDefinition(configuration, 'B', GxRect(0, 0, 0, -5), 32767, -32768, 12);
    EXPECT_EQ(configuration->getCharacterCount(), 2u);
    EXPECT_EQ(configuration->kerningAmount('A', 'B'), 0);
}

TEST_F(GxBMFontConfigurationTest, AFontWithoutAUsablePageFails) {
    const char* const names[] = {"fonts/nopage.fnt", "fonts/escape.fnt", "fonts/absolute.fnt",
                                 "fonts/absent.fnt", ""};
    for (const char* name : names) {
        ::testing::internal::CaptureStdout();
        // Output is captured anew for each name, so a message logged for one font cannot satisfy
        // the check for the next. The empty name must fail too, but no log is required of it.
        EXPECT_EQ(GxBMFontConfiguration::create(name), nullptr) << name;
        const std::string log = ::testing::internal::GetCapturedStdout();
        if (*name) {
            EXPECT_NE(log.find("GxBMFontConfiguration"), std::string::npos) << name;
        }
    }
    EXPECT_EQ(GxBMFontConfiguration::create(nullptr), nullptr);
}

TEST_F(GxBMFontConfigurationTest, TheCacheKeepsOneConfigurationPerNameUntilPurged) {
    GxBMFontConfiguration* first = FNTConfigLoadFile("fonts/test.fnt");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FNTConfigLoadFile("fonts/test.fnt"), first);
    // This reference keeps the first object alive through the purge. Without it the later read
    // could touch freed memory, and a new object might reuse the same address and defeat the
    // pointer comparison.
    first->retain();
    FNTConfigRemoveCache();
    GxBMFontConfiguration* again = FNTConfigLoadFile("fonts/test.fnt");
    EXPECT_NE(again, first);
    EXPECT_EQ(first->getCommonHeight(), 20) << "a configuration held elsewhere outlives the cache";
    first->release();

    // A failure is not remembered: the file may come later.
    EXPECT_EQ(FNTConfigLoadFile("fonts/late.fnt"), nullptr);
    // The same name is requested before and after the file appears, so a cached null would make
    // the second load fail.
    std::filesystem::copy_file(fontPath("test.fnt"), fontPath("late.fnt"));
    EXPECT_NE(FNTConfigLoadFile("fonts/late.fnt"), nullptr);
}

}  // namespace
}  // namespace gx::test
