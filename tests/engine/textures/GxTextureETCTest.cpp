/*
 * Takes ETC1 textures in PKM files from header checks to drawn pixels. A texture consists of two
 * files, image.pkm for colour and image_alpha.pkm for alpha, and both must be there and agree in
 * size. The first tests need no GL: they check header functions on raw bytes, then the parser with
 * its upload argument set to false. The last ones upload, draw and read back, and depend on
 * whether the GL supports ETC1. Reference counts show that a failing parser releases itself and
 * that a texture takes over a parser handed to it.
 */
#include "engine/textures/GxTextureETC.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureSupport.h"
#include "tests/support/GxFileSandbox.h"
#include "tests/support/GxGLTest.h"
#include "tests/support/GxTempDir.h"
#include "tests/support/GxTextureDraw.h"
#include "tests/support/GxTextureFiles.h"

namespace gx::test {
namespace {

// An 8 x 4 image of two solid blocks: left (r, g, b), right (r2, g2, b2), in 5-bit channels.
std::string twoBlockPkm(uint8_t r, uint8_t g, uint8_t b, uint8_t r2, uint8_t g2, uint8_t b2) {
    // The header lists the encoded size before the real one. An ETC1 block covers 4 x 4 pixels in
    // 8 bytes, so 8 x 4 pixels need two blocks, 16 bytes.
    return pkmHeader({8, 4, 8, 4}) + etc1SolidBlock(r, g, b) + etc1SolidBlock(r2, g2, b2);
}

TEST(GxTextureETCHeaderTest, EncodedSizesMustCoverTheImageByLessThanABlock) {
    // Each side is rounded up to whole blocks, so encoded minus real size must lie between 0 and
    // 3. For 4 and 1 that is 3, still the same block; for 8 and 4 it is 4, a whole block too many.
    const struct {
        PKMHeader header;
        bool valid;
    } cases[] = {
        {{4, 4, 4, 4}, true},
        {{4, 4, 1, 1}, true},   // 3 more
        {{8, 4, 4, 4}, false},  // 4 more
        {{4, 8, 4, 4}, false},
        {{4, 4, 5, 4}, false},     // less than the image
        {{4, 4, 4, 4, 1}, false},  // another data type
        {{4, 4, 4, 4, 0, "PKM 20"}, false},
        {{0, 0, 0, 0}, true},  // valid as a header; loading refuses the empty image
    };
    for (const auto& c : cases) {
        const std::string header = pkmHeader(c.header);
        EXPECT_EQ(etc1PkmIsValid(reinterpret_cast<const unsigned char*>(header.data())), c.valid)
            << c.header.encodedWidth << "x" << c.header.encodedHeight << " for " << c.header.width << "x"
            << c.header.height << " type " << c.header.type << " " << c.header.magic;
    }
    // All four numbers differ, so reading the encoded size by mistake would show. A width of 257
    // does not fit one byte, which makes both bytes of the field count.
    const std::string header = pkmHeader({260, 12, 257, 9});
    const auto* bytes = reinterpret_cast<const unsigned char*>(header.data());
    EXPECT_EQ(etc1PkmGetWidth(bytes), 257u);
    EXPECT_EQ(etc1PkmGetHeight(bytes), 9u);
}

class GxTextureETCParseTest : public GxFileSandbox {
protected:
    // Writes name and, unless alpha is empty, its companion; answers the colour file's path.
    std::string writePair(const std::string& name, const std::string& color, const std::string& alpha) {
        if (!alpha.empty()) {
            // Drops the four characters of ".pkm" before adding the ending: pair.pkm gets
            // pair_alpha.pkm. Names must therefore end in a suffix of that length.
            m_temp.write(name.substr(0, name.size() - 4) + "_alpha.pkm", alpha);
        }
        return m_temp.write(name, color);
    }

    bool parses(const std::string& path) {
        auto* parser = new GxTextureETC;
        // With this second reference the parser can still be inspected after a failure: the count
        // goes from 2 to 1 instead of to 0. A successful parser keeps both, hence the two releases
        // on that path.
        parser->retain();
        const bool parsed = parser->initWithFile(path.c_str(), false);
        if (!parsed) {
            // A parser that fails gives up its own reference.
            EXPECT_EQ(parser->retainCount(), 1u);
        } else {
            // The sizes are fixed, so a pair that is meant to parse has to be 8 x 4.
            EXPECT_EQ(parser->getWidth(), 8u);
            EXPECT_EQ(parser->getHeight(), 4u);
            EXPECT_TRUE(parser->hasAlpha());
            // No GL name exists, because the upload was not asked for.
            EXPECT_EQ(parser->getName(), 0u);
            parser->release();
        }
        parser->release();
        return parsed;
    }
};

TEST_F(GxTextureETCParseTest, TheAlphaCompanionIsRequired) {
    const std::string pkm = twoBlockPkm(31, 0, 0, 0, 31, 0);
    EXPECT_TRUE(parses(writePair("pair.pkm", pkm, pkm)));
    EXPECT_FALSE(parses(writePair("alone.pkm", pkm, "")));
    EXPECT_FALSE(parses(m_temp.path() + "missing.pkm"));
}

TEST_F(GxTextureETCParseTest, HeadersThatLieAreRefused) {
    const std::string pkm = twoBlockPkm(31, 0, 0, 0, 31, 0);
    // The bare blocks, ready to be put behind headers that describe something else.
    const std::string blocks = pkm.substr(kGxPKMHeaderLength);
    // Each row spoils one file of the pair and leaves the other valid. The huge claim passes the
    // header rule, as 65532 is only 2 more than 65530, but it asks for 16383 x 16383 blocks of 8
    // bytes, about 2 GB, where 16 bytes follow. Only a comparison with the file's real length can
    // refuse it.
    const struct {
        const char* name;
        std::string color;
        std::string alpha;
    } cases[] = {
        {"truncated.pkm", pkm.substr(0, pkm.size() - 1), pkm},
        {"truncated_companion.pkm", pkm, pkm.substr(0, pkm.size() - 1)},
        {"header_only.pkm", pkmHeader({8, 4, 8, 4}), pkm},
        {"short_header.pkm", pkm.substr(0, 10), pkm},
        {"zero_size.pkm", pkmHeader({0, 0, 0, 0}) + blocks, pkm},
        // Valid as a header, but 7 is no whole number of blocks.
        {"partial_block.pkm", pkmHeader({8, 7, 8, 4}) + blocks + blocks, pkm},
        {"huge_claim.pkm", pkmHeader({65532, 65532, 65530, 65530}) + blocks, pkm},
        {"other_size_companion.pkm", pkm, pkmHeader({4, 4, 4, 4}) + etc1SolidBlock(1, 2, 3)},
        {"junk.pkm", std::string(64, 'x'), pkm},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(parses(writePair(c.name, c.color, c.alpha))) << c.name;
    }
}

class GxTextureETCGLTest : public GxGLTest {
protected:
    std::string writePair(const std::string& color, const std::string& alpha) {
        m_temp.write("image_alpha.pkm", alpha);
        return m_temp.write("image.pkm", color);
    }

    GxTempDir m_temp;
};

TEST_F(GxTextureETCGLTest, ColourAndAlphaUploadOrTheLoadFails) {
    // The companion is white on the left and black on the right, yet both halves are expected at
    // alpha 255 below: the drawing checks the colour image alone.
    const std::string path = writePair(twoBlockPkm(31, 0, 0, 0, 0, 31), twoBlockPkm(31, 31, 31, 0, 0, 0));
    auto* texture = new GxTexture2D;
    texture->autorelease();
    // Without ETC1 the load has to fail cleanly, with a log line that gives the reason and no GL
    // name left in the texture.
    if (!GxTextureSupport::supportsETC1()) {
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(texture->initWithETCFile(path.c_str()));
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("ETC1 textures are not supported"), std::string::npos) << log;
        EXPECT_EQ(texture->getName(), 0u);
        return;
    }
    ASSERT_TRUE(texture->initWithETCFile(path.c_str()));
    EXPECT_EQ(texture->getPixelFormat(), kGxTexture2DPixelFormatETC);
    EXPECT_EQ(texture->getPixelsWide(), 8u);
    EXPECT_EQ(texture->getPixelsHigh(), 4u);
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_NE(texture->getAlphaName(), 0u);
    // Colour and alpha are uploaded as two separate GL textures.
    EXPECT_NE(texture->getAlphaName(), texture->getName());
    // Nearest filtering keeps red and blue from blending where the two blocks meet.
    texture->setAliasTexParameters();
    drawTexture(texture);
    // The blocks store 5-bit channels, so the expected values go through the same expansion
    // instead of being written as 0 and 255.
    const gxColor4B red{etc1SolidChannel(31), etc1SolidChannel(0), etc1SolidChannel(0), 255};
    const gxColor4B blue{etc1SolidChannel(0), etc1SolidChannel(0), etc1SolidChannel(31), 255};
    EXPECT_TRUE(pixelNear(kGxGLTestWidth / 4, kGxGLTestHeight / 2, red));
    EXPECT_TRUE(pixelNear(kGxGLTestWidth * 3 / 4, kGxGLTestHeight / 2, blue));
}

TEST_F(GxTextureETCGLTest, DecodedParsersBecomeTexturesAndTakeTheirNamesAlong) {
    if (!GxTextureSupport::supportsETC1()) {
        GTEST_SKIP() << "this GL has no ETC1";
    }
    const std::string pkm = twoBlockPkm(0, 31, 0, 0, 31, 0);
    const std::string path = writePair(pkm, pkm);
    auto* parser = new GxTextureETC;
    ASSERT_TRUE(parser->initWithFile(path.c_str(), false));
    auto* texture = new GxTexture2D;
    // The texture takes over the parser, so the test does not release it, and with it both GL
    // names.
    ASSERT_TRUE(texture->initWithDecodedTexture(parser, kGxDecodedTextureETC));
    drawTexture(texture);
    EXPECT_TRUE(pixelNear(kGxGLTestWidth / 2, kGxGLTestHeight / 2,
                          {etc1SolidChannel(0), etc1SolidChannel(31), etc1SolidChannel(0), 255}));
    // Copied now because the texture is gone when the names are checked a second time.
    const GLuint name = texture->getName();
    const GLuint alphaName = texture->getAlphaName();
    EXPECT_TRUE(glIsTexture(name) && glIsTexture(alphaName));
    // This texture was not autoreleased, so the release destroys it at once and has to delete both
    // names.
    texture->release();
    EXPECT_FALSE(glIsTexture(name) || glIsTexture(alphaName));
}

}  // namespace
}  // namespace gx::test
