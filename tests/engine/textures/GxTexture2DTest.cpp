/*
 * Builds textures from raw pixels, images and text, then checks what they report and, in many
 * tests, what they draw when the frame is read back. Images are converted to a default alpha
 * format that is static, shared by all textures, so a test sets it before initWithImage and the
 * fixture puts it back afterwards. Failed initialisations are checked through getName, which must
 * stay 0. Most textures and images belong to the autorelease pool; only the test of the GL name's
 * lifetime releases its texture by hand.
 */
#include "engine/textures/GxTexture2D.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gl/GxShaderCache.h"
#include "engine/platform/linux/GxImage.h"
#include "tests/support/GxGLTest.h"
#include "tests/support/GxTextureDraw.h"

namespace gx::test {
namespace {

// Used for both axes in expectQuarters, so the quarter checks assume a square test frame.
constexpr int kHalf = kGxGLTestWidth / 2;

class GxTexture2DTest : public GxGLTest {
protected:
    void TearDown() override {
        // The default is static and would otherwise carry over into the next test, where images
        // would convert to whatever format the last one chose.
        GxTexture2D::setDefaultAlphaPixelFormat(kGxTexture2DPixelFormatRGBA8888);
        GxGLTest::TearDown();
    }

    // Owned by the test's pool.
    GxTexture2D* newTexture() {
        // The reference from new is handed to the pool, so a test must not release the texture
        // itself.
        auto* texture = new GxTexture2D;
        texture->autorelease();
        return texture;
    }

    GxImage* rawImage(const std::vector<gxColor4B>& pixels, int width, int height) {
        auto* image = new GxImage;
        image->autorelease();
        // Four bytes a pixel, so width * height must match the number of pixels given. EXPECT is
        // used because ASSERT returns without a value and cannot stand in a function that returns
        // a pointer.
        EXPECT_TRUE(image->initWithImageData(pixels.data(), static_cast<long>(pixels.size() * 4),
                                             kGxImageFormatRawData, width, height, 8));
        return image;
    }

    // Draws a 2 x 2 texture over the frame and checks the middle of each quarter; texel 0 is bottom-left.
    void expectQuarters(GxTexture2D* texture, const gxColor4B (&expected)[4]) {
        texture->setAliasTexParameters();
        drawTexture(texture);
        // The points lie a quarter and three quarters along each axis, in the middle of each drawn
        // texel and away from the seams. Rows run upwards, so expected[2] and expected[3] are the
        // top row.
        EXPECT_TRUE(pixelNear(kHalf / 2, kHalf / 2, expected[0]));
        EXPECT_TRUE(pixelNear(kHalf + kHalf / 2, kHalf / 2, expected[1]));
        EXPECT_TRUE(pixelNear(kHalf / 2, kHalf + kHalf / 2, expected[2]));
        EXPECT_TRUE(pixelNear(kHalf + kHalf / 2, kHalf + kHalf / 2, expected[3]));
    }
};

TEST_F(GxTexture2DTest, RawRGBA8888DrawsAsGiven) {
    // The last texel has four different channels and partial alpha, so a swapped channel, blending
    // or a premultiplied colour would change what is read back.
    const std::vector<gxColor4B> texels = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 99, 199, 77}};
    GxTexture2D* texture = newTexture();
    ASSERT_TRUE(texture->initWithData(texels.data(), kGxTexture2DPixelFormatRGBA8888, 2, 2, GxSize(2, 2)));
    EXPECT_NE(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelsWide(), 2u);
    EXPECT_EQ(texture->getPixelsHigh(), 2u);
    EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
    EXPECT_FLOAT_EQ(texture->getMaxT(), 1.0f);
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->getShaderProgram(),
              GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTexture));
    expectQuarters(texture, {texels[0], texels[1], texels[2], texels[3]});
}

TEST_F(GxTexture2DTest, ContentSmallerThanThePixelsSetsTheTextureFractions) {
    GxTexture2D* texture = newTexture();
    // Null data gives the texture its size without any pixels. The fractions are content over
    // pixels: 48 / 64 = 0.75 across and 8 / 32 = 0.25 up.
    ASSERT_TRUE(texture->initWithData(nullptr, kGxTexture2DPixelFormatA8, 64, 32, GxSize(48, 8)));
    EXPECT_FLOAT_EQ(texture->getMaxS(), 0.75f);
    EXPECT_FLOAT_EQ(texture->getMaxT(), 0.25f);
    EXPECT_FLOAT_EQ(texture->getContentSize().width, 48.0f);
    EXPECT_FLOAT_EQ(texture->getContentSize().height, 8.0f);
    EXPECT_EQ(texture->bitsPerPixelForFormat(), 8);
}

// Each default alpha format converts an image so that GL reads back what the format keeps.
struct DrawnFormat {
    GxTexture2DPixelFormat format;
    // What the texture reports, which for RGB888 is 32 although its upload rows count 24 bits a
    // pixel.
    int bitsPerPixel;
    // In the order of expectQuarters, after GL has widened the stored bits to 8 a channel and
    // filled in the channels the format lacks.
    gxColor4B expected[4];
};

class GxTexture2DFormatTest : public GxTexture2DTest, public ::testing::WithParamInterface<DrawnFormat> {};

TEST_P(GxTexture2DFormatTest, ImagesConvertToTheDefaultAlphaFormat) {
    const DrawnFormat& c = GetParam();
    // Alphas 128 and 127 lie on either side of the one-bit threshold, so RGB5A1 gives 255 and 0.
    // RGBA4444 keeps the top four bits, 8 and 7, which GL widens by 17 to 136 and 119. White with
    // alpha 0 must stay white where the format keeps colour, which shows that raw pixels are not
    // premultiplied.
    const std::vector<gxColor4B> pixels = {
        {255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 127}, {255, 255, 255, 0}};
    // Has to come before initWithImage, which picks the format while it converts.
    GxTexture2D::setDefaultAlphaPixelFormat(c.format);
    GxTexture2D* texture = newTexture();
    ASSERT_TRUE(texture->initWithImage(rawImage(pixels, 2, 2)));
    EXPECT_EQ(texture->getPixelFormat(), c.format);
    EXPECT_EQ(texture->bitsPerPixelForFormat(), c.bitsPerPixel);
    expectQuarters(texture, c.expected);
}

// I8 of red, green, blue and white: 77, 149, 29, 255.
INSTANTIATE_TEST_SUITE_P(
    Formats, GxTexture2DFormatTest,
    ::testing::Values(
        DrawnFormat{kGxTexture2DPixelFormatRGBA8888,
                    32,
                    {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 127}, {255, 255, 255, 0}}},
        DrawnFormat{kGxTexture2DPixelFormatRGB888,
                    32,
                    {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}},
        DrawnFormat{kGxTexture2DPixelFormatRGB565,
                    16,
                    {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}},
        DrawnFormat{kGxTexture2DPixelFormatRGBA4444,
                    16,
                    {{255, 0, 0, 255}, {0, 255, 0, 136}, {0, 0, 255, 119}, {255, 255, 255, 0}}},
        DrawnFormat{kGxTexture2DPixelFormatRGB5A1,
                    16,
                    {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 0}, {255, 255, 255, 0}}},
        DrawnFormat{
            kGxTexture2DPixelFormatA8, 8, {{0, 0, 0, 255}, {0, 0, 0, 128}, {0, 0, 0, 127}, {0, 0, 0, 0}}},
        DrawnFormat{kGxTexture2DPixelFormatI8,
                    8,
                    {{77, 77, 77, 255}, {149, 149, 149, 255}, {29, 29, 29, 255}, {255, 255, 255, 255}}},
        DrawnFormat{kGxTexture2DPixelFormatAI88,
                    16,
                    {{77, 77, 77, 255}, {149, 149, 149, 128}, {29, 29, 29, 127}, {255, 255, 255, 0}}}),
    [](const ::testing::TestParamInfo<DrawnFormat>& info) {
        // GoogleTest needs a distinct alphanumeric name for each case; the format numbers provide
        // that as long as no format is listed twice.
        return "Format" + std::to_string(info.param.format);
    });

struct AlignmentCase {
    GxTexture2DPixelFormat format;
    unsigned int width;
    // The largest of 1, 2, 4 and 8 that divides the bytes in a row: 12 gives 4, 6 gives 2, 9 gives
    // 1 and 16 gives 8.
    GLint alignment;
};

TEST_F(GxTexture2DTest, UnpackAlignmentFollowsTheRowLength) {
    const AlignmentCase cases[] = {
        {kGxTexture2DPixelFormatRGBA8888, 3, 4},  // 12 bytes a row
        {kGxTexture2DPixelFormatRGB565, 3, 2},    // 6
        {kGxTexture2DPixelFormatRGBA8888, 2, 8},  // 8
        {kGxTexture2DPixelFormatRGB888, 3, 1},    // 9: RGB888 rows count 24 bits a pixel
        {kGxTexture2DPixelFormatRGB888, 4, 4},    // 12
        {kGxTexture2DPixelFormatA8, 3, 1},        // 3
        {kGxTexture2DPixelFormatAI88, 3, 2},      // 6
        {kGxTexture2DPixelFormatA8, 16, 8},       // 16
    };
    for (const AlignmentCase& c : cases) {
        GxTexture2D* texture = newTexture();
        // Each case starts from the same value, so a result of 1, 2 or 8 must come from this
        // upload and not from the case before.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        ASSERT_TRUE(texture->initWithData(nullptr, c.format, c.width, 3, GxSize(c.width, 3)));
        GLint alignment = 0;
        // The alignment is read after the upload because initWithData leaves its setting in place.
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, c.alignment) << "format " << c.format << ", width " << c.width;
    }
}

// Rows of 9 bytes are read back to back, not padded to GL's default of 4.
TEST_F(GxTexture2DTest, OddRowsAreReadTight) {
    // One colour a row, bottom row first. With 4-byte padding GL would step 12 bytes a row and
    // start the second at byte 12 instead of 9, so its last pixel would come from bytes 18 to 20,
    // which are blue, and the third row would run past the array.
    const unsigned char rows[] = {255, 0,   0,   255, 0,   0,   255, 0,   0,  //
                                  0,   255, 0,   0,   255, 0,   0,   255, 0,  //
                                  0,   0,   255, 0,   0,   255, 0,   0,   255};
    GxTexture2D* texture = newTexture();
    ASSERT_TRUE(texture->initWithData(rows, kGxTexture2DPixelFormatRGB888, 3, 3, GxSize(3, 3)));
    texture->setAliasTexParameters();
    drawTexture(texture);
    const int third = kGxGLTestHeight / 3;
    // The right-hand column is the one that would show wrong padding in the middle row; the other
    // two would still be green.
    for (int x : {4, kGxGLTestWidth / 2, kGxGLTestWidth - 4}) {
        EXPECT_TRUE(pixelNear(x, third / 2, {255, 0, 0, 255}));
        EXPECT_TRUE(pixelNear(x, third + third / 2, {0, 255, 0, 255}));
        EXPECT_TRUE(pixelNear(x, kGxGLTestHeight - third / 2, {0, 0, 255, 255}));
    }
}

TEST_F(GxTexture2DTest, CompressedFormatsDoNotComeFromMemory) {
    const unsigned char bytes[64] = {};
    // The pointer is valid and the size is ordinary, so only the format can be the reason for the
    // refusal.
    for (GxTexture2DPixelFormat format :
         {kGxTexture2DPixelFormatPVRTC4, kGxTexture2DPixelFormatPVRTC2, kGxTexture2DPixelFormatETC}) {
        GxTexture2D* texture = newTexture();
        EXPECT_FALSE(texture->initWithData(bytes, format, 4, 4, GxSize(4, 4)));
        EXPECT_EQ(texture->getName(), 0u);
    }
}

TEST_F(GxTexture2DTest, AnUploadTheGLRefusesFails) {
    // A width GL reads as negative: refused before anything is allocated.
    GxTexture2D* texture = newTexture();
    // As a GLsizei 0x80000000 is -2147483648, for which glTexImage2D raises GL_INVALID_VALUE. The
    // init has to notice that error, fail and give up the name it generated.
    EXPECT_FALSE(texture->initWithData(nullptr, kGxTexture2DPixelFormatA8, 0x80000000u, 1, GxSize(1, 1)));
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the error was taken, not left behind";
}

TEST_F(GxTexture2DTest, ImagesPastTheMaximumSizeAreRefused) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    ASSERT_GT(maxSize, 0);
    // One run of maxSize + 1 pixels serves both shapes, a single row and a single column, so each
    // side is tested against the limit on its own.
    const std::vector<gxColor4B> row(static_cast<size_t>(maxSize) + 1, gxColor4B{1, 2, 3, 4});
    for (auto size : {std::make_pair(maxSize + 1, 1), std::make_pair(1, maxSize + 1)}) {
        GxTexture2D* texture = newTexture();
        EXPECT_FALSE(texture->initWithImage(rawImage(row, size.first, size.second)));
        EXPECT_EQ(texture->getName(), 0u);
    }
    GxTexture2D* texture = newTexture();
    EXPECT_FALSE(texture->initWithImage(nullptr));
    // An image that was never initialised, as opposed to no image at all; both must fail and leave
    // the texture without a name.
    GxImage* empty = new GxImage;
    empty->autorelease();
    EXPECT_FALSE(texture->initWithImage(empty));
    EXPECT_EQ(texture->getName(), 0u);
}

TEST_F(GxTexture2DTest, DecodedImagesConvertAndKeepTheirPremultipliedFlag) {
    GxTexture2D::setDefaultAlphaPixelFormat(kGxTexture2DPixelFormatRGBA4444);
    // rgb.png has no alpha channel and rgba.png has one, which is what the flag follows here.
    const struct {
        const char* file;
        bool premultiplied;
    } cases[] = {{"rgb.png", false}, {"rgba.png", true}};
    for (const auto& c : cases) {
        auto* image = new GxImage;
        image->autorelease();
        ASSERT_TRUE(image->initWithImageFile((std::string(GX_FIXTURES_DIR) + "/images/" + c.file).c_str(),
                                             kGxImageFormatPNG));
        GxTexture2D* texture = newTexture();
        ASSERT_TRUE(texture->initWithImage(image)) << c.file;
        // Decoded images always report alpha, so an opaque one goes to the alpha default too.
        EXPECT_EQ(texture->getPixelFormat(), kGxTexture2DPixelFormatRGBA4444) << c.file;
        EXPECT_EQ(texture->bitsPerPixelForFormat(), 16);
        EXPECT_EQ(texture->hasPremultipliedAlpha(), c.premultiplied) << c.file;
        // Opacity follows the file and not the pixel format, which is RGBA4444 for both images.
        EXPECT_EQ(texture->isOpaque(), !c.premultiplied) << c.file << ": opaque when the file has no alpha";
        // The content has the size of the image itself, with no rounding up to a power of two.
        EXPECT_FLOAT_EQ(texture->getContentSizeInPixels().width, image->getWidth());
        EXPECT_FLOAT_EQ(texture->getContentSizeInPixels().height, image->getHeight());
    }
}

TEST_F(GxTexture2DTest, DefaultsThatImagesCannotTakeFailTheConversion) {
    const std::vector<gxColor4B> pixels(4, gxColor4B{1, 2, 3, 4});
    // The setter takes a compressed format without reporting anything; the failure only appears
    // when an image has to be converted to it.
    GxTexture2D::setDefaultAlphaPixelFormat(kGxTexture2DPixelFormatPVRTC4);
    GxTexture2D* texture = newTexture();
    EXPECT_FALSE(texture->initWithImage(rawImage(pixels, 2, 2)));
    EXPECT_EQ(texture->getName(), 0u);
}

TEST_F(GxTexture2DTest, TextsRenderPremultipliedIntoTheirSize) {
    gxFontDefinition definition;
    definition.m_fontName = "Arial";
    definition.m_fontSize = 24;
    // The fractions are cut, not rounded: 60.7 gives a texture 60 wide where rounding would give
    // 61.
    definition.m_dimensions = GxSize(60.7f, 30.2f);
    definition.m_alignment = kGxTextAlignmentCenter;
    definition.m_vertAlignment = kGxVerticalTextAlignmentCenter;
    GxTexture2D* texture = newTexture();
    ASSERT_TRUE(texture->initWithString("Hg", definition));
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_FLOAT_EQ(texture->getContentSize().width, 60.0f);
    EXPECT_FLOAT_EQ(texture->getContentSize().height, 30.0f);
    drawTexture(texture);
    const std::vector<std::uint8_t> frame = readFrame();
    int inked = 0;
    // Starts at 3 and steps by 4 to visit the alpha byte of each pixel. The low bound below asks
    // only for visible ink, not for exact glyph shapes.
    for (size_t i = 3; i < frame.size(); i += 4) {
        inked += frame[i] > 128;
    }
    EXPECT_GT(inked, 20);

    // Text, font and size are those that worked above, so the refusal can only come from this
    // alignment value.
    definition.m_vertAlignment = static_cast<GxVerticalTextAlignment>(3);
    GxTexture2D* refused = newTexture();
    EXPECT_FALSE(refused->initWithString("Hg", definition));
    EXPECT_EQ(refused->getName(), 0u);
}

TEST_F(GxTexture2DTest, TheGLNameDiesWithTheTexture) {
    // Not autoreleased, so that release() below drops the last reference and destroys the texture
    // at a known point.
    auto* texture = new GxTexture2D;
    const gxColor4B texel{1, 2, 3, 4};
    ASSERT_TRUE(texture->initWithData(&texel, kGxTexture2DPixelFormatRGBA8888, 1, 1, GxSize(1, 1)));
    const GLuint name = texture->getName();
    EXPECT_TRUE(glIsTexture(name));
    // A second init replaces the texture rather than leaking the first.
    ASSERT_TRUE(texture->initWithData(&texel, kGxTexture2DPixelFormatRGBA8888, 1, 1, GxSize(1, 1)));
    const GLuint second = texture->getName();
    // GL may hand a freed name out again, so the first name is allowed to be alive only if it is
    // now the second texture's.
    EXPECT_FALSE(glIsTexture(name) && name != second);
    texture->release();
    // Uses the saved number, as the texture object no longer exists here.
    EXPECT_FALSE(glIsTexture(second));
}

}  // namespace
}  // namespace gx::test
