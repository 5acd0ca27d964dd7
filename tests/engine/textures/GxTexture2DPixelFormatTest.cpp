/*
 * Checks how RGBA8888 pixels turn into the smaller texture formats, along with the size queries
 * that go with the conversion; none of it calls GL directly. The table test passes each pixel
 * through convertOne, which folds the output bytes into one integer that can be compared with a
 * literal. The image test then takes single-pixel conversion as the reference for a longer run.
 * Formats without a conversion report zero bytes a pixel and must leave the output buffer as it
 * was.
 */
#include "engine/textures/GxTexture2DPixelFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace gx::test {
namespace {

struct ConversionCase {
    GxTexture2DPixelFormat target;
    unsigned char rgba[4];
    // A native 16-bit word for the packed formats, else the bytes from the lowest up.
    uint32_t expected;
};

// What one pixel becomes: the converted bytes read as the expected value is written.
uint32_t convertOne(GxTexture2DPixelFormat target, const unsigned char* rgba) {
    unsigned char out[4] = {};
    EXPECT_TRUE(gxConvertRGBA8888Pixels(rgba, 1, target, out));
    const size_t bytes = gxConvertedBytesPerPixel(target);
    // Packed formats are written as one 16-bit word, so they are read back as one whatever the
    // byte order of the machine. AI88 also takes two bytes, but they are separate channels,
    // intensity then alpha, and go through the byte loop below.
    if (bytes == 2 && target != kGxTexture2DPixelFormatAI88) {
        uint16_t word;
        std::memcpy(&word, out, 2);
        return word;
    }
    uint32_t value = 0;
    for (size_t i = 0; i < bytes; ++i) {
        value |= static_cast<uint32_t>(out[i]) << (8 * i);
    }
    return value;
}

TEST(GxTexture2DPixelFormatTest, ConvertsEachPixelKeepingTheTopBits) {
    // Low bits are cut, not rounded. For RGB565, 0x87, 0x65, 0x43 become 16, 25 and 8, and 16 <<
    // 11 | 25 << 5 | 8 is 0x8328. In RGB5A1 the alpha bit is the top bit of the byte, so 127 gives
    // 0 and 128 gives 1. The I8 results of the three primaries, 77 + 149 + 29, add up to the 255
    // of white.
    const ConversionCase cases[] = {
        {kGxTexture2DPixelFormatRGB565, {255, 0, 0, 255}, 0xF800},
        {kGxTexture2DPixelFormatRGB565, {0, 255, 0, 0}, 0x07E0},
        {kGxTexture2DPixelFormatRGB565, {0, 0, 255, 9}, 0x001F},
        {kGxTexture2DPixelFormatRGB565, {0x87, 0x65, 0x43, 0x21}, 0x8328},
        {kGxTexture2DPixelFormatRGBA4444, {0x12, 0x34, 0x56, 0x78}, 0x1357},
        {kGxTexture2DPixelFormatRGBA4444, {0xFF, 0x0F, 0xF0, 0x80}, 0xF0F8},
        {kGxTexture2DPixelFormatRGB5A1, {255, 255, 255, 127}, 0xFFFE},
        {kGxTexture2DPixelFormatRGB5A1, {255, 255, 255, 128}, 0xFFFF},
        {kGxTexture2DPixelFormatRGB5A1, {0x87, 0x65, 0x43, 0x80}, 0x8311},
        {kGxTexture2DPixelFormatRGB5A1, {0, 0, 0, 255}, 0x0001},
        {kGxTexture2DPixelFormatA8, {1, 2, 3, 0x9A}, 0x9A},
        {kGxTexture2DPixelFormatI8, {255, 255, 255, 0}, 255},
        {kGxTexture2DPixelFormatI8, {255, 0, 0, 255}, 77},
        {kGxTexture2DPixelFormatI8, {0, 255, 0, 255}, 149},
        {kGxTexture2DPixelFormatI8, {0, 0, 255, 255}, 29},
        {kGxTexture2DPixelFormatI8, {0x40, 0x40, 0x40, 255}, 0x40},
        {kGxTexture2DPixelFormatAI88, {255, 0, 0, 0x40}, 0x4000 | 77},
        {kGxTexture2DPixelFormatRGB888, {0x11, 0x22, 0x33, 0x44}, 0x332211},
    };
    for (const ConversionCase& c : cases) {
        EXPECT_EQ(convertOne(c.target, c.rgba), c.expected)
            << "format " << c.target << " from " << int(c.rgba[0]) << "," << int(c.rgba[1]) << ","
            << int(c.rgba[2]) << "," << int(c.rgba[3]);
    }
}

// A whole image converts as its pixels do one by one, each in its own place.
TEST(GxTexture2DPixelFormatTest, WholeImagesConvertPixelByPixel) {
    std::vector<unsigned char> image(257 * 4);
    for (size_t i = 0; i < image.size(); ++i) {
        // From one pixel to the next each channel moves by 4 * 37 + 1 = 149, modulo 256. That step
        // is odd, so 256 pixels take every channel through all its values, and the 257th leaves a
        // remainder for a converter that works in groups.
        image[i] = static_cast<unsigned char>(i * 37 + i / 4);
    }
    const size_t pixels = image.size() / 4;
    for (GxTexture2DPixelFormat target :
         {kGxTexture2DPixelFormatRGB888, kGxTexture2DPixelFormatRGB565, kGxTexture2DPixelFormatA8,
          kGxTexture2DPixelFormatI8, kGxTexture2DPixelFormatAI88, kGxTexture2DPixelFormatRGBA4444,
          kGxTexture2DPixelFormatRGB5A1}) {
        const size_t bytes = gxConvertedBytesPerPixel(target);
        std::vector<unsigned char> whole(pixels * bytes);
        ASSERT_TRUE(gxConvertRGBA8888Pixels(image.data(), pixels, target, whole.data()));
        for (size_t p = 0; p < pixels; ++p) {
            unsigned char one[4] = {};
            gxConvertRGBA8888Pixels(image.data() + p * 4, 1, target, one);
            ASSERT_EQ(std::memcmp(whole.data() + p * bytes, one, bytes), 0)
                << "format " << target << " pixel " << p;
        }
    }
}

TEST(GxTexture2DPixelFormatTest, FormatsWithoutConversionAreRefused) {
    const unsigned char pixel[4] = {1, 2, 3, 4};
    // The 9s differ from every input byte, so a refused conversion that still wrote its first byte
    // would show.
    unsigned char out[4] = {9, 9, 9, 9};
    for (GxTexture2DPixelFormat target : {kGxTexture2DPixelFormatRGBA8888, kGxTexture2DPixelFormatPVRTC4,
                                          kGxTexture2DPixelFormatPVRTC2, kGxTexture2DPixelFormatETC}) {
        EXPECT_EQ(gxConvertedBytesPerPixel(target), 0u);
        EXPECT_FALSE(gxConvertRGBA8888Pixels(pixel, 1, target, out));
    }
    EXPECT_EQ(out[0], 9);
}

TEST(GxTexture2DPixelFormatTest, BitsPerPixel) {
    // Indexed by the numeric value of the format, so renumbering the enumeration breaks this
    // table. The first number past it, 11, must give -1.
    const int expected[] = {32, 32, 16, 8, 8, 16, 16, 16, 4, 2, 24};
    for (int format = 0; format <= 10; ++format) {
        EXPECT_EQ(gxTexture2DBitsPerPixel(static_cast<GxTexture2DPixelFormat>(format)), expected[format])
            << format;
    }
    EXPECT_EQ(gxTexture2DBitsPerPixel(static_cast<GxTexture2DPixelFormat>(11)), -1);
}

}  // namespace
}  // namespace gx::test
