/*
 * Takes PVR textures of header versions 2 and 3, plain or packed with gzip or CCZ, from parsing to
 * drawn pixels. The parse tests run a table of honest and lying headers with the upload argument
 * set to false, checking levels, format and reference counts. The GL tests upload small files,
 * draw them and follow the GL name from parser to texture. A parser that fails releases itself and
 * one handed to a texture is consumed, so tests that look at it afterwards retain it first. Some
 * outcomes depend on what the GL supports.
 */
#include "engine/textures/GxTexturePVR.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/services/GxConfiguration.h"
#include "engine/textures/GxTexture2D.h"
#include "tests/support/GxCompressedFiles.h"
#include "tests/support/GxFileSandbox.h"
#include "tests/support/GxGLTest.h"
#include "tests/support/GxTempDir.h"
#include "tests/support/GxTextureDraw.h"
#include "tests/support/GxTextureFiles.h"

namespace gx::test {
namespace {

// wrapName() uses these values as indexes, so the order here and in its table must stay the same.
enum class Wrap { kPlain, kGzip, kCcz };

// Writes file as is, gzip-compressed or in a ".ccz" container, under a name that says nothing of it.
std::string writeWrapped(const GxTempDir& dir, const std::string& name, const std::string& file, Wrap wrap) {
    switch (wrap) {
        case Wrap::kGzip:
            return gxWriteGzip(dir.path() + name, file);
        case Wrap::kCcz:
            return dir.write(name, cczOf(file));
        default:
            return dir.write(name, file);
    }
}

// Asked while a test runs, since the answers differ from one GL to another.
const GxConfiguration& configuration() {
    return *GxConfiguration::sharedConfiguration();
}

// Filler for level data whose content does not matter, only its length.
std::string bytes(size_t count, char value = '\x5a') {
    return std::string(count, value);
}

struct ParseCase {
    const char* name;
    std::string file;
    // Not a constant for each row: formats the GL may lack take their answer from the
    // configuration.
    bool parses;
    std::vector<unsigned int> levels;  // lengths, when it parses
    // Rows that leave it out expect RGBA8888. The BGRA row is one of them, so that file is
    // reported under this format too.
    GxTexture2DPixelFormat format = kGxTexture2DPixelFormatRGBA8888;

    // Shows a case by its name instead of by the bytes of its file.
    friend std::ostream& operator<<(std::ostream& out, const ParseCase& c) { return out << c.name; }
};

// The lying rows aim at the bounds arithmetic. A data length of 0xFFFFFFFF wraps round in 32 bits
// as soon as a header length is added, and two sides of 0x7FFFFFFF overflow when multiplied. Four
// bytes of metadata in front of a four-byte level claim the only data there is. All must be
// refused before a level is read.
std::vector<ParseCase> parseCases() {
    // Files in these formats are well formed, so they parse where the GL can use them and fail
    // where it cannot.
    const bool pvrtc = configuration().supportsPVRTC();
    const bool bgra = configuration().supportsBGRA8888();
    const bool npot = configuration().supportsNPOT();
    // Version 2 gives a total length, and levels are cut from it until it is used up: 4 x 2 in
    // RGBA takes 32 bytes, then 2 x 1 takes 8 and 1 x 1 takes 4, 44 in all. Version 3 states the
    // number of levels instead. In both, 16 levels are the limit. PVRTC at 4 bits needs at least 2
    // x 2 blocks of 8 bytes, so a 4 x 4 level takes 32 bytes and not 8.
    return {
        {"V2OneLevel", pvrV2File({64, 32}, bytes(8192)), true, {8192}},
        // Only PVRTC levels are counted in whole blocks: a 2 x 1 level of pixels is 2 x 1 pixels.
        {"V2NonSquareLevels", pvrV2File({4, 2}, bytes(32 + 8 + 4)), true, {32, 8, 4}},
        {"V2ThreeLevels",
         pvrV2File({4, 4, kPVRv2RGB565}, bytes(32 + 8 + 2)),
         true,
         {32, 8, 2},
         kGxTexture2DPixelFormatRGB565},
        {"V2Empty", pvrV2File({4, 4}, ""), true, {}},
        {"V3OneLevelAfterMetadata", pvrV3File({}, bytes(4), bytes(12, '\x7f')), true, {4}},
        {"V3NoLevels", pvrV3File({0, kPVRv3RGBA8888, 8, 8, 0}, ""), true, {}},
        {"V3ThreeLevels", pvrV3File({0, kPVRv3RGBA8888, 4, 4, 3}, bytes(64 + 16 + 4)), true, {64, 16, 4}},
        {"V3NonSquareLevels", pvrV3File({0, kPVRv3RGBA8888, 4, 2, 3}, bytes(32 + 8 + 4)), true, {32, 8, 4}},
        {"V3L8", pvrV3File({0, kPVRv3L8, 2, 2, 1}, bytes(4)), true, {4}, kGxTexture2DPixelFormatI8},
        {"V2Pvrtc4", pvrV2File({4, 4, kPVRv2PVRTC4}, bytes(32)), pvrtc, {32}, kGxTexture2DPixelFormatPVRTC4},
        {"V3Pvrtc4",
         pvrV3File({0, kPVRv3PVRTC4RGBA, 4, 4, 1}, bytes(32)),
         pvrtc,
         {32},
         kGxTexture2DPixelFormatPVRTC4},
        {"V2Bgra", pvrV2File({1, 1, kPVRv2BGRA8888}, bytes(4)), bgra, {4}},
        {"V2NotAPowerOfTwo", pvrV2File({3, 3}, bytes(36)), npot, {36}},
        // Headers that lie.
        {"ShorterThanTheHeader", pvrV2File({1, 1}, "").substr(0, 51), false, {}},
        {"V2DataLengthPastTheFile", pvrV2File({4, 4, kPVRv2RGBA8888, 65}, bytes(64)), false, {}},
        {"V2DataLengthHuge", pvrV2File({4, 4, kPVRv2RGBA8888, 0xFFFFFFFF}, bytes(64)), false, {}},
        {"V2TruncatedLevel", pvrV2File({4, 4}, bytes(40)), false, {}},
        {"V2MoreThanSixteenLevels", pvrV2File({1, 1}, bytes(17 * 16)), false, {}},
        {"V2UnknownFormat", pvrV2File({1, 1, 0x01}, bytes(4)), false, {}},
        {"V2BadTag", pvrV2File({1, 1, kPVRv2RGBA8888, -1, 0xFF, "PVR?"}, bytes(4)), false, {}},
        {"V2ZeroWidth", pvrV2File({0, 4}, bytes(64)), false, {}},
        {"V3MetadataPastTheFile", pvrV3File({0, kPVRv3RGBA8888, 1, 1, 1, 0xFFFFFFFF}, bytes(4)), false, {}},
        {"V3MetadataCoversTheLevels", pvrV3File({0, kPVRv3RGBA8888, 1, 1, 1, 4}, bytes(4)), false, {}},
        {"V3SeventeenLevels", pvrV3File({0, kPVRv3RGBA8888, 1, 1, 17}, bytes(17 * 16)), false, {}},
        {"V3SixteenLevelsOneThere", pvrV3File({0, kPVRv3RGBA8888, 4, 4, 16}, bytes(64)), false, {}},
        {"V3TruncatedLevel", pvrV3File({0, kPVRv3RGBA8888, 4, 4, 1}, bytes(63)), false, {}},
        {"V3HugeSides", pvrV3File({0, kPVRv3RGBA8888, 0x7FFFFFFF, 0x7FFFFFFF, 1}, bytes(64)), false, {}},
        {"V3ZeroHeight", pvrV3File({0, kPVRv3RGBA8888, 4, 0, 1}, bytes(64)), false, {}},
        {"V3UnknownFormat",
         pvrV3File({0, pvrV3Format("rgba", {16, 16, 16, 16}), 1, 1, 1}, bytes(8)),
         false,
         {}},
        {"NotAPVRFile", std::string("\x89PNG\r\n\x1a\n") + bytes(100), false, {}},
        {"EmptyFile", "", false, {}},
    };
}

// The parameter is the container, so each one runs through the whole table.
class GxTexturePVRParseTest : public GxFileSandbox, public ::testing::WithParamInterface<Wrap> {};

// Parsing touches no GL, as on the loader thread.
TEST_P(GxTexturePVRParseTest, HeadersAreBoundedByTheFile) {
    // The table is built here and not when the suites are registered, because its rows ask for the
    // GL's abilities.
    for (const ParseCase& c : parseCases()) {
        SCOPED_TRACE(c.name);
        // Only the plain form is truly empty: a container around nothing still has bytes of its
        // own.
        if (c.file.empty() && GetParam() != Wrap::kPlain) {
            continue;
        }
        const std::string path = writeWrapped(m_temp, std::string(c.name) + ".tex", c.file, GetParam());
        auto* parser = new GxTexturePVR;
        // An extra reference shows that a failing parser gives up its own.
        parser->retain();
        const bool parsed = parser->initWithContentsOfFile(path.c_str(), false);
        EXPECT_EQ(parsed, c.parses);
        if (!parsed) {
            // Two references less the one the failed parser gave up.
            EXPECT_EQ(parser->retainCount(), 1u);
            parser->release();
            continue;
        }
        // An assertion, because the loop below indexes the levels by the expected count.
        ASSERT_EQ(parser->getNumberOfMipmaps(), c.levels.size());
        for (unsigned int i = 0; i < c.levels.size(); ++i) {
            EXPECT_EQ(parser->getMipmap(i).len, c.levels[i]) << "level " << i;
        }
        EXPECT_EQ(parser->getFormat(), c.format);
        // Parsing without upload leaves no GL name.
        EXPECT_EQ(parser->getName(), 0u);
        // A successful parser still has both references, the one from new and the extra one.
        parser->release();
        parser->release();
    }
}

std::string wrapName(const ::testing::TestParamInfo<Wrap>& info) {
    // Listed in the order of Wrap, so that kCcz with its value of 2 finds "Ccz".
    static const char* const kNames[] = {"Plain", "Gzip", "Ccz"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Containers, GxTexturePVRParseTest,
                         ::testing::Values(Wrap::kPlain, Wrap::kGzip, Wrap::kCcz), wrapName);

// Declared with TEST_F on the parameterised fixture, so it runs once and must not call GetParam(),
// which has no value here.
TEST_F(GxTexturePVRParseTest, HeaderFieldsAreRead) {
    // An RGB565 pixel takes 2 bytes, so 2 x 4 pixels need 16. The format has no alpha and the last
    // header field is 0, so none may be reported.
    const std::string v2 = m_temp.write("v2.pvr", pvrV2File({2, 4, kPVRv2RGB565, -1, 0}, bytes(16)));
    auto* parser = new GxTexturePVR;
    ASSERT_TRUE(parser->initWithContentsOfFile(v2.c_str(), false));
    EXPECT_EQ(parser->getWidth(), 2u);
    EXPECT_EQ(parser->getHeight(), 4u);
    EXPECT_FALSE(parser->hasAlpha());
    EXPECT_FALSE(parser->isForcePremultipliedAlpha());
    parser->release();

    // The flag 0x02 marks the colours as premultiplied. Version 3 files can say this themselves,
    // which is why the parser also reports the setting as forced; the version 2 file above does
    // not.
    const std::string v3 = m_temp.write("v3.pvr", pvrV3File({0x02, kPVRv3RGBA8888, 1, 2, 1}, bytes(8)));
    parser = new GxTexturePVR;
    ASSERT_TRUE(parser->initWithContentsOfFile(v3.c_str(), false));
    EXPECT_EQ(parser->getWidth(), 1u);
    EXPECT_EQ(parser->getHeight(), 2u);
    EXPECT_TRUE(parser->hasAlpha());
    EXPECT_TRUE(parser->hasPremultipliedAlpha());
    EXPECT_TRUE(parser->isForcePremultipliedAlpha());
    parser->release();
}

TEST_F(GxTexturePVRParseTest, MissingAndDamagedFilesFail) {
    const std::string whole = cczOf(pvrV2File({4, 4}, bytes(64)));
    // The two cut files keep their container's signature. They are still recognised, and the
    // damage has to be noticed while unpacking.
    const std::string paths[] = {
        m_temp.path() + "missing.pvr",
        m_temp.write("cut.ccz", whole.substr(0, whole.size() - 5)),
        m_temp.write(
            "cut.gz",
            gxReadFile(gxWriteGzip(m_temp.path() + "whole.gz", pvrV2File({4, 4}, bytes(64)))).substr(0, 40)),
    };
    for (const std::string& path : paths) {
        auto* parser = new GxTexturePVR;
        // There is no release here: the failed parser has given up its only reference, and using
        // it again would touch freed memory.
        EXPECT_FALSE(parser->initWithContentsOfFile(path.c_str(), false)) << path;
    }
}

TEST_F(GxTexturePVRParseTest, FormatsTheGLLacksFailWithALogLine) {
    if (configuration().supportsPVRTC()) {
        GTEST_SKIP() << "this GL decodes PVRTC";
    }
    // At 4 bits a pixel, 8 x 8 pixels take exactly these 32 bytes. The file is sound, which leaves
    // the missing format as the only ground for refusal.
    const std::string path = m_temp.write("pvrtc.pvr", pvrV3File({0, kPVRv3PVRTC4RGBA, 8, 8, 1}, bytes(32)));
    ::testing::internal::CaptureStdout();
    auto* parser = new GxTexturePVR;
    const bool parsed = parser->initWithContentsOfFile(path.c_str(), false);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(parsed);
    EXPECT_NE(log.find("PVRTC textures are not supported"), std::string::npos) << log;
}

class GxTexturePVRGLTest : public GxGLTest {
protected:
    void TearDown() override {
        // The switch is static and applies to later PVR loads in the whole process, so it is put
        // back even when a test stops early.
        GxTexture2D::setPVRPremultipliedAlpha(false);
        GxGLTest::TearDown();
    }

    GxTexture2D* newTexture() {
        auto* texture = new GxTexture2D;
        texture->autorelease();
        return texture;
    }

    GxTempDir m_temp;
};

// One texel in each format the version 2 table uploads, read back through GL.
TEST_F(GxTexturePVRGLTest, EachUncompressedFormatUploads) {
    // Texels of 16 bits are stored low byte first. The bytes 0f f0 read as 0xF00F, which in
    // RGBA4444 is full red and full alpha; c1 07 reads as 0x07C1, which in RGB5A1 is full green
    // with the alpha bit set. An alpha-only texel samples as black with that alpha, and an
    // intensity texel repeats its value in all three colours.
    const struct {
        uint32_t code;
        std::string texel;
        GxTexture2DPixelFormat format;
        gxColor4B expected;
    } cases[] = {
        {0x12, std::string("\xff\x00\x00\xff", 4), kGxTexture2DPixelFormatRGBA8888, {255, 0, 0, 255}},
        {0x10, std::string("\x0f\xf0", 2), kGxTexture2DPixelFormatRGBA4444, {255, 0, 0, 255}},
        {0x11, std::string("\xc1\x07", 2), kGxTexture2DPixelFormatRGB5A1, {0, 255, 0, 255}},
        {0x13, std::string("\x1f\x00", 2), kGxTexture2DPixelFormatRGB565, {0, 0, 255, 255}},
        {0x15, std::string("\x00\xff\xff", 3), kGxTexture2DPixelFormatRGB888, {0, 255, 255, 255}},
        {0x1B, std::string("\x80", 1), kGxTexture2DPixelFormatA8, {0, 0, 0, 128}},
        {0x16, std::string("\x40", 1), kGxTexture2DPixelFormatI8, {64, 64, 64, 255}},
        {0x17, std::string("\x40\x80", 2), kGxTexture2DPixelFormatAI88, {64, 64, 64, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string path = m_temp.write("texel.pvr", pvrV2File({1, 1, c.code}, c.texel));
        GxTexture2D* texture = newTexture();
        ASSERT_TRUE(texture->initWithPVRFile(path.c_str()));
        EXPECT_EQ(texture->getPixelFormat(), c.format);
        drawTexture(texture);
        EXPECT_TRUE(pixelNear(kGxGLTestWidth / 2, kGxGLTestHeight / 2, c.expected));
    }
}

TEST_F(GxTexturePVRGLTest, EveryMipLevelIsUploaded) {
    // The levels hold 16, 4 and 1 texels for sides of 4, 2 and 1. Each has its own colour, so the
    // colour drawn tells which level was sampled.
    const std::string levels =
        rgbaTexels({255, 0, 0, 255}, 16) + rgbaTexels({0, 255, 0, 255}, 4) + rgbaTexels({0, 0, 255, 255}, 1);
    for (Wrap wrap : {Wrap::kPlain, Wrap::kGzip, Wrap::kCcz}) {
        const std::string path =
            writeWrapped(m_temp, "mips.pvr", pvrV3File({0, kPVRv3RGBA8888, 4, 4, 3}, levels), wrap);
        GxTexture2D* texture = newTexture();
        ASSERT_TRUE(texture->initWithPVRFile(path.c_str()));
        EXPECT_TRUE(texture->hasMipmaps());
        EXPECT_EQ(texture->getPixelsWide(), 4u);
        // The image fills the texture's whole width, with no padding to leave out.
        EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
        // Drawn at 4, 2 and 1 pixels, the texture samples levels 0, 1 and 2.
        const struct {
            int side;
            gxColor4B color;
        } draws[] = {{4, {255, 0, 0, 255}}, {2, {0, 255, 0, 255}}, {1, {0, 0, 255, 255}}};
        for (const auto& draw : draws) {
            // Shrinking the viewport makes GL pick a smaller level: 4 texels across 2 pixels is a
            // step of 2 texels a pixel, which selects level 1.
            glViewport(0, 0, draw.side, draw.side);
            drawTexture(texture);
            EXPECT_TRUE(pixelNear(0, 0, draw.color)) << "drawn " << draw.side << " wide";
        }
    }
}

// A mip chain missing a level leaves the texture incomplete, and an incomplete texture samples black.
TEST_F(GxTexturePVRGLTest, EveryLevelOfANonSquareChainIsUploaded) {
    // The sides go 4 x 2, 2 x 1, 1 x 1, so the levels hold 8, 2 and 1 texels. The height reaches 1
    // first and must stay there while the width is halved again; a height of 0 would lose the last
    // level.
    const std::string levels =
        rgbaTexels({255, 0, 0, 255}, 8) + rgbaTexels({0, 255, 0, 255}, 2) + rgbaTexels({0, 0, 255, 255}, 1);
    // Both versions are tried because they find the end of the chain differently, one from the
    // data length and one from a level count.
    const struct {
        const char* name;
        std::string file;
    } files[] = {
        {"v2", pvrV2File({4, 2}, levels)},
        {"v3", pvrV3File({0, kPVRv3RGBA8888, 4, 2, 3}, levels)},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = m_temp.write(std::string(file.name) + ".pvr", file.file);
        GxTexture2D* texture = newTexture();
        ASSERT_TRUE(texture->initWithPVRFile(path.c_str()));
        EXPECT_TRUE(texture->hasMipmaps());
        const struct {
            int width;
            int height;
            gxColor4B color;
        } draws[] = {{4, 2, {255, 0, 0, 255}}, {2, 1, {0, 255, 0, 255}}, {1, 1, {0, 0, 255, 255}}};
        for (const auto& draw : draws) {
            glViewport(0, 0, draw.width, draw.height);
            drawTexture(texture);
            EXPECT_TRUE(pixelNear(0, 0, draw.color)) << "drawn " << draw.width << " x " << draw.height;
        }
    }
}

TEST_F(GxTexturePVRGLTest, PremultipliedAlphaFollowsTheClassSwitchNotTheFile) {
    const std::string path =
        m_temp.write("flagged.pvr", pvrV3File({0x02, kPVRv3RGBA8888, 1, 1, 1}, bytes(4)));
    for (bool premultiplied : {false, true}) {
        // Set before loading, since the texture takes the value over when it is made. The file's
        // own flag says premultiplied in both rounds and must not change the result.
        GxTexture2D::setPVRPremultipliedAlpha(premultiplied);
        GxTexture2D* texture = newTexture();
        ASSERT_TRUE(texture->initWithPVRFile(path.c_str()));
        EXPECT_EQ(texture->hasPremultipliedAlpha(), premultiplied);
        // One level is no mip chain.
        EXPECT_FALSE(texture->hasMipmaps());
    }
}

TEST_F(GxTexturePVRGLTest, AFileWithoutLevelsMakesNoTexture) {
    const std::string path = m_temp.write("empty.pvr", pvrV3File({0, kPVRv3RGBA8888, 8, 8, 0}, ""));
    auto* parser = new GxTexturePVR;
    // Asked to upload, the parser still succeeds: a file with no levels is valid, it just has
    // nothing to upload. Success therefore does not prove that there is a GL name, and the texture
    // below has to refuse the file itself.
    ASSERT_TRUE(parser->initWithContentsOfFile(path.c_str(), true));
    EXPECT_EQ(parser->getName(), 0u);
    parser->release();

    GxTexture2D* texture = newTexture();
    EXPECT_FALSE(texture->initWithPVRFile(path.c_str()));
    EXPECT_EQ(texture->getName(), 0u);
}

// The loader thread parses without GL; the main thread makes the texture from the parser.
TEST_F(GxTexturePVRGLTest, DecodedParsersBecomeTextures) {
    const std::string path =
        m_temp.write("decoded.pvr", pvrV2File({1, 1}, rgbaTexels({10, 200, 30, 255}, 1)));
    auto* parser = new GxTexturePVR;
    ASSERT_TRUE(parser->initWithContentsOfFile(path.c_str(), false));
    GxTexture2D* texture = newTexture();
    // The texture takes over the parser's reference, so the test does not release it.
    ASSERT_TRUE(texture->initWithDecodedTexture(parser, kGxDecodedTexturePVR));
    drawTexture(texture);
    EXPECT_TRUE(pixelNear(kGxGLTestWidth / 2, kGxGLTestHeight / 2, {10, 200, 30, 255}));

    // The wrong kind consumes the parser and makes nothing.
    parser = new GxTexturePVR;
    ASSERT_TRUE(parser->initWithContentsOfFile(path.c_str(), false));
    // Keeps the parser readable after the refusal, where the count must drop from 2 to 1.
    parser->retain();
    GxTexture2D* wrongKind = newTexture();
    EXPECT_FALSE(wrongKind->initWithDecodedTexture(parser, kGxDecodedTextureETC));
    EXPECT_EQ(parser->retainCount(), 1u);
    EXPECT_EQ(wrongKind->getName(), 0u);
    parser->release();
}

TEST_F(GxTexturePVRGLTest, TheTextureOwnsTheNameThenDeletesIt) {
    const std::string path = m_temp.write("owned.pvr", pvrV2File({1, 1}, bytes(4)));
    // Left out of the pool, so that the release below destroys the texture at once and the
    // deletion can be seen.
    auto* texture = new GxTexture2D;
    ASSERT_TRUE(texture->initWithPVRFile(path.c_str()));
    // Saved because the texture cannot be asked once it is released.
    const GLuint name = texture->getName();
    // The parser is gone by now; the name lives on in the texture.
    EXPECT_TRUE(glIsTexture(name));
    texture->release();
    EXPECT_FALSE(glIsTexture(name));
}

}  // namespace
}  // namespace gx::test
