/*
 * Checks how GxImage turns encoded files, raw bytes and strings into 8-bit RGBA bitmaps. The
 * decoding half compares fixture pixels, then feeds in cut, forged and oversized input and
 * measures peak allocation to show that refusals come before large buffers are made. The text half
 * draws strings and judges them by their ink: bounds, coverage and colour, mostly against a plain
 * drawing of the same text. Both fixtures collect the images they create and release them in
 * TearDown, so a test can stop at a failed assertion without leaking.
 */
#include "engine/platform/linux/GxImage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/linux/GxTextRasterizer.h"
#include "tests/support/GxAllocationCounter.h"
#include "tests/support/GxFileSandbox.h"
#include "tests/support/GxTempDir.h"

namespace gx::test {
namespace {

using Pixel = std::array<int, 4>;

std::string imagePath(const std::string& name) {
    return std::string(GX_FIXTURES_DIR) + "/images/" + name;
}

std::string imageBytes(const std::string& name) {
    return gxReadFile(imagePath(name));
}

// Rows follow each other without padding, four bytes to a pixel: in a 2-wide image, pixel 1,1
// starts at (1 * 2 + 1) * 4 = 12. Nothing is checked here, so the image must hold pixels and the
// position must lie inside it.
Pixel pixelAt(GxImage& image, int x, int y) {
    const unsigned char* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    return Pixel{p[0], p[1], p[2], p[3]};
}

// Each call gets its own image, released at the end of the test.
class GxImageDecodeTest : public GxFileSandbox {
protected:
    void TearDown() override {
        // Drops the one reference that each image got from new, whether its init succeeded or not.
        for (GxImage* image : m_images) {
            image->release();
        }
        GxFileSandbox::TearDown();
    }
    // The fixture keeps the reference, so tests must not release what they get from here.
    GxImage* newImage() {
        m_images.push_back(new GxImage());
        return m_images.back();
    }
    // For tests that need only the verdict. Each call decodes into a fresh image, so no earlier
    // result can leak into the next one.
    bool decode(const std::string& bytes, GxImageFormat format = kGxImageFormatPNG) {
        return newImage()->initWithImageData(bytes.data(), static_cast<long>(bytes.size()), format);
    }

    std::vector<GxImage*> m_images;
};

// One fixture file and what it must decode to. The pixels vector needs width * height entries,
// because the test indexes it without a check.
struct DecodeCase {
    const char* file;
    int width;
    int height;
    bool premultiplied;
    std::vector<Pixel> pixels;  // row by row
    int tolerance;
};

class GxImageFixtureTest : public GxImageDecodeTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(GxImageFixtureTest, DecodesToRgbaAsThePlatformWould) {
    const DecodeCase& c = GetParam();
    GxImage* image = newImage();
    // JPEG fixtures are announced as PNG too, since the content decides which decoder runs.
    ASSERT_TRUE(image->initWithImageFile(imagePath(c.file).c_str(), kGxImageFormatPNG));
    EXPECT_EQ(image->getWidth(), c.width);
    EXPECT_EQ(image->getHeight(), c.height);
    EXPECT_EQ(image->getBitsPerComponent(), 8);
    // True even for files without alpha: the bitmap is always RGBA, and isOpaque tells the two
    // kinds apart.
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_EQ(image->isPremultipliedAlpha(), c.premultiplied);
    EXPECT_EQ(image->isOpaque(), !c.premultiplied) << "opaque exactly when the file has no alpha";
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const Pixel expected = c.pixels[static_cast<size_t>(y) * c.width + x];
            const Pixel actual = pixelAt(*image, x, y);
            for (int channel = 0; channel < 4; ++channel) {
                EXPECT_NEAR(actual[channel], expected[channel], c.tolerance)
                    << c.file << " pixel " << x << "," << y << " channel " << channel;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, GxImageFixtureTest,
    ::testing::Values(
        // Colour bytes scaled by alpha, rounded: 200 * 64 / 255 = 50.2.
        DecodeCase{
            "rgba.png", 2, 2, true, {{255, 0, 0, 255}, {0, 128, 0, 128}, {0, 0, 0, 0}, {50, 25, 13, 64}}, 0},
        DecodeCase{"rgb.png", 2, 1, false, {{10, 20, 30, 255}, {250, 128, 0, 255}}, 0},
        DecodeCase{"grey.png", 2, 1, false, {{0, 0, 0, 255}, {200, 200, 200, 255}}, 0},
        DecodeCase{"grey1.png", 3, 1, false, {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}, 0},
        DecodeCase{"grey_alpha.png", 1, 1, true, {{100, 100, 100, 128}}, 0},
        DecodeCase{"rgba16.png", 1, 2, true, {{255, 128, 0, 255}, {128, 128, 128, 128}}, 0},
        DecodeCase{"palette_alpha.png", 2, 1, true, {{255, 0, 0, 255}, {0, 0, 128, 128}}, 0},
        DecodeCase{"palette4.png", 3, 1, false, {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}}, 0},
        // Lossy even at full quality: a few levels either way.
        DecodeCase{"rgb.jpg", 16, 16, false, std::vector<Pixel>(256, Pixel{200, 100, 50, 255}), 3},
        DecodeCase{"grey.jpg", 8, 8, false, std::vector<Pixel>(64, Pixel{128, 128, 128, 255}), 2},
        DecodeCase{"progressive.jpg", 16, 16, false, std::vector<Pixel>(256, Pixel{30, 160, 90, 255}), 3}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) {
        // Test names may hold only letters, digits and underscores, so "rgba.png" becomes
        // "rgba_png".
        std::string name = info.param.file;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

TEST_F(GxImageDecodeTest, TheBytesDecideTheDecoderNotTheFormatNumber) {
    const std::string png = imageBytes("rgb.png");
    const std::string jpg = imageBytes("grey.jpg");
    EXPECT_TRUE(decode(png, kGxImageFormatJPG));
    EXPECT_TRUE(decode(png, static_cast<GxImageFormat>(7)));
    EXPECT_TRUE(decode(jpg, kGxImageFormatPNG));
    EXPECT_TRUE(decode(jpg, kGxImageFormatTIFF));
    // WebP is the exception: asking for it fails, even when the bytes are a valid PNG.
    EXPECT_FALSE(decode(png, kGxImageFormatWEBP));
    EXPECT_FALSE(newImage()->_initWithWebpData(png.data(), static_cast<long>(png.size())));
}

TEST_F(GxImageDecodeTest, UnsupportedOrEmptyInputFailsAndLeavesTheImageEmpty) {
    // The lengths are given because most of these literals contain zero bytes, at which a plain C
    // string would end. The inputs are either other formats or signatures with nothing behind
    // them.
    const std::vector<std::string> inputs = {
        std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 13),
        std::string("II*\x00\x08\x00\x00\x00", 8),
        std::string("RIFF\x00\x00\x00\x00WEBPVP8 ", 16),
        std::string("\x89PNG", 4),
        std::string("\xFF\xD8", 2),
        "plain text",
    };
    for (const std::string& bytes : inputs) {
        GxImage* image = newImage();
        EXPECT_FALSE(
            image->initWithImageData(bytes.data(), static_cast<long>(bytes.size()), kGxImageFormatPNG));
        EXPECT_EQ(image->getData(), nullptr);
        EXPECT_EQ(image->getWidth(), 0);
    }
    const std::string png = imageBytes("rgb.png");
    // The pointer and the length are refused separately: null with a positive length, then good
    // data with a length of zero and of -1.
    EXPECT_FALSE(newImage()->initWithImageData(nullptr, 10, kGxImageFormatPNG));
    EXPECT_FALSE(newImage()->initWithImageData(png.data(), 0, kGxImageFormatPNG));
    EXPECT_FALSE(newImage()->initWithImageData(png.data(), -1, kGxImageFormatPNG));
}

TEST_F(GxImageDecodeTest, AFailedInitEmptiesAnImageThatHeldPixels) {
    GxImage* image = newImage();
    const std::string png = imageBytes("rgb.png");
    ASSERT_TRUE(image->initWithImageData(png.data(), static_cast<long>(png.size()), kGxImageFormatPNG));
    // 20 bytes end inside the header chunk: 8 of signature, 8 of chunk length and type, and 4 of
    // width. The image must drop its earlier pixels instead of keeping them beside a false result.
    EXPECT_FALSE(image->initWithImageData(png.data(), 20, kGxImageFormatPNG));
    EXPECT_EQ(image->getData(), nullptr);
    EXPECT_EQ(image->getWidth(), 0);
    EXPECT_FALSE(image->hasAlpha());
}

TEST_F(GxImageDecodeTest, FilesMissingOrEmptyFail) {
    EXPECT_FALSE(newImage()->initWithImageFile(imagePath("no-such.png").c_str(), kGxImageFormatPNG));
    const std::string empty = m_temp.write("empty.png", "");
    EXPECT_FALSE(newImage()->initWithImageFile(empty.c_str(), kGxImageFormatPNG));
    EXPECT_FALSE(newImage()->initWithImageFile(nullptr, kGxImageFormatPNG));
}

TEST_F(GxImageDecodeTest, FilesAreFoundThroughTheSearchPaths) {
    // The bare file name below can be resolved only through this path.
    fileUtils()->addSearchPath(std::string(GX_FIXTURES_DIR) + "/images/");
    GxImage* image = newImage();
    ASSERT_TRUE(image->initWithImageFile("rgba.png", kGxImageFormatPNG));
    EXPECT_EQ(pixelAt(*image, 1, 1), (Pixel{50, 25, 13, 64}));
}

// Every prefix of a file is a file cut short: none may decode, read out of bounds or leak.
TEST_F(GxImageDecodeTest, TruncatedFilesFailCleanly) {
    for (const char* name : {"rgba.png", "palette_alpha.png", "rgba16.png", "rgb.jpg", "grey.jpg"}) {
        // The second byte of a PNG signature is 'P'. A JPEG gets no allowance, so even losing its
        // last byte, half of the end marker, must make it fail.
        const std::string bytes = imageBytes(name);
        // A PNG's last chunk (IEND, 12 bytes) holds no pixels: only what comes before it must be whole.
        const size_t whole = bytes.size() - (bytes[1] == 'P' ? 12 : 0);
        for (size_t length = 1; length < whole; ++length) {
            const std::string cut = bytes.substr(0, length);
            EXPECT_FALSE(decode(cut)) << name << " cut to " << length << " bytes";
        }
        // The whole file must still decode, or the refusals above would prove nothing.
        EXPECT_TRUE(decode(bytes)) << name;
    }
}

TEST_F(GxImageDecodeTest, HeadersClaimingHugeImagesAreRefusedBeforeAnyBufferIsSized) {
    EXPECT_FALSE(decode(imageBytes("huge.png")));
    EXPECT_FALSE(decode(imageBytes("too_many_pixels.png")));

    // The same JPEG claiming 65000 x 65000 in its frame header.
    std::string jpeg = imageBytes("grey.jpg");
    // FF C0 marks a baseline frame. After the marker come two bytes of length and one of
    // precision, which puts the height at offsets 5 and 6 and the width at 7 and 8.
    const size_t frame = jpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    // Both sizes are stored high byte first: 0xFDE8 is 65000.
    jpeg[frame + 5] = jpeg[frame + 7] = static_cast<char>(0xFD);
    jpeg[frame + 6] = jpeg[frame + 8] = static_cast<char>(0xE8);
    EXPECT_FALSE(decode(jpeg));
}

std::string fuzzCaseBytes(const std::string& name) {
    return gxReadFile(std::string(GX_FIXTURES_DIR) + "/fuzz-cases/" + name);
}

// rgba.png with its header claiming 8192 x 8192, the largest bitmap allowed: its pixel data cannot
// inflate to that (deflate's 1032 to 1), so no buffer is made for it.
TEST_F(GxImageDecodeTest, APngHeaderClaimingMoreThanItsDataCanHoldIsRefusedBeforeAllocating) {
    // The limit on the peak means something only if allocations are being counted.
    ASSERT_TRUE(GxAllocationCounter::isAvailable());
    std::string png = imageBytes("rgba.png");
    // The first chunk starts after the 8-byte signature, and its type follows 4 bytes of length,
    // hence offset 12.
    ASSERT_EQ(png.substr(12, 4), "IHDR");
    // Writes a number high byte first, as PNG stores it: 8192 is 0x2000 and becomes 00 00 20 00.
    const auto put = [&png](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            png[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
        }
    };
    // The width is at offset 16 and the height at 20.
    put(16, 8192);
    put(20, 8192);
    // The checksum covers the type and 13 bytes of data, 17 bytes from offset 12, and is stored
    // right behind them at 29. Without a matching one the file could be refused for its checksum,
    // and the size check would go untested.
    put(29, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
    const size_t peak = gxPeakBytesOf([&] { EXPECT_FALSE(decode(png)); });
    EXPECT_LE(peak, size_t{1024} * 1024);
}

// Files of a few bytes that once made the decoders allocate or inflate hundreds of megabytes. The bound
// is on what the decode holds at its worst, counted by the allocator: none of them has pixels to hold.
struct BoundedDecodeCase {
    const char* file;
    // Whether the file still gives a picture. The bound on memory holds in both cases.
    bool decodes;
    size_t maxPeakBytes;
};

class GxImageBoundedDecodeTest : public GxImageDecodeTest,
                                 public ::testing::WithParamInterface<BoundedDecodeCase> {};

TEST_P(GxImageBoundedDecodeTest, FailsOrDecodesWithinItsBound) {
    ASSERT_TRUE(GxAllocationCounter::isAvailable());
    const BoundedDecodeCase& c = GetParam();
    const std::string bytes = fuzzCaseBytes(c.file);
    GxImage* image = newImage();
    bool decoded = false;
    // Only the decode is measured: the file's bytes and the image object exist before counting
    // starts.
    const size_t peak = gxPeakBytesOf([&] {
        decoded = image->initWithImageData(bytes.data(), static_cast<long>(bytes.size()), kGxImageFormatPNG);
    });
    EXPECT_EQ(decoded, c.decodes);
    EXPECT_LE(peak, c.maxPeakBytes);
}

INSTANTIATE_TEST_SUITE_P(
    FuzzCases, GxImageBoundedDecodeTest,
    ::testing::Values(
        // Chunk headers claiming 1.7 and 1.2 GiB for chunks the engine never reads.
        BoundedDecodeCase{"oversized-iTXt-chunk.png", false, 256 * 1024},
        BoundedDecodeCase{"oversized-sPLT-chunk.png", false, 256 * 1024},
        // A 1 x 1 picture behind ten compressed texts of 8 MB each: the picture is all that is read.
        BoundedDecodeCase{"ten-ztxt-8MB-each.png", true, 256 * 1024},
        // 8192 x 8192 progressive frames in 80 and 3 KB, and a 26120 x 2048 baseline one in 199 bytes
        // whose bad codes libjpeg would have filled with grey: frames no file of that size can hold are
        // refused before anything is allocated for them.
        BoundedDecodeCase{"progressive-800-scans.jpg", false, 1024 * 1024},
        BoundedDecodeCase{"progressive-colour-8192-30-scans.jpg", false, 1024 * 1024},
        BoundedDecodeCase{"baseline-26120x2048-in-199-bytes.jpg", false, 256 * 1024},
        // Arithmetic coding has no such floor: a 32-byte progressive frame asked for 33 MB of
        // coefficients. Such files are refused, as the phones' decoders do.
        BoundedDecodeCase{"arithmetic-65296x242-in-32-bytes.jpg", false, 256 * 1024}),
    [](const ::testing::TestParamInfo<BoundedDecodeCase>& info) {
        std::string name = info.param.file;
        // Cuts the extension off before the other characters are replaced, so
        // "ten-ztxt-8MB-each.png" becomes "ten_ztxt_8MB_each".
        name = name.substr(0, name.find('.'));
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

// A file large enough to hold its 8192 x 8192 colour frame (comments fill it out): the coefficient buffers
// (384 MiB) do not fit beside the bitmap, and are refused before either is allocated.
TEST_F(GxImageDecodeTest, AProgressiveFrameWhoseBuffersDoNotFitIsRefusedBeforeAllocating) {
    ASSERT_TRUE(GxAllocationCounter::isAvailable());
    const std::string file = fuzzCaseBytes("progressive-colour-8192-30-scans.jpg");
    // A JPEG comment: the marker FF FE, then a length of 0xFFFF that counts its own two bytes,
    // which leaves 65533 for the text. This is the longest segment the format allows, 65537 bytes
    // with its marker.
    const std::string comment = "\xFF\xFE\xFF\xFF" + std::string(0xFFFF - 2, ' ');
    // The comments go behind the two-byte start marker, which has to stay first in the file.
    const std::string padded = file.substr(0, 2) + comment + comment + comment + file.substr(2);
    // Guards the premise of the test. 8192 * 8192 / 512 is 131072 bytes, and the three comments
    // alone add 196611, so a refusal cannot be put down to a file shorter than that.
    ASSERT_GE(padded.size() * 512, size_t{8192} * 8192);
    const size_t peak = gxPeakBytesOf([&] { EXPECT_FALSE(decode(padded)); });
    EXPECT_LE(peak, size_t{1024} * 1024);
}

// The 800-scan file with its frame cut to 64 x 64, where memory is no object: the scans alone decide.
std::string smallFrameWithScans(int scans) {
    std::string jpeg = fuzzCaseBytes("progressive-800-scans.jpg");
    // FF C2 marks a progressive frame; its height and width lie at the same offsets as in a
    // baseline one.
    const size_t frame = jpeg.find("\xFF\xC2");
    jpeg[frame + 5] = jpeg[frame + 7] = 0;
    // With the high bytes cleared above, both sizes read 0x0040, which is 64.
    jpeg[frame + 6] = jpeg[frame + 8] = 64;
    size_t cut = 0;
    // Runs once more than the number of scans to keep, so that cut ends on the first scan to drop:
    // for 64 scans it stops at the 65th FF DA marker.
    for (int i = 0; i <= scans; ++i) {
        cut = jpeg.find("\xFF\xDA", cut + 1);
        // No scan lies beyond the number asked for, so the file is used with all it has.
        if (cut == std::string::npos) {
            return jpeg;
        }
    }
    // The cut also removes the end marker, so a new one is added; otherwise the file would count
    // as cut short.
    return jpeg.substr(0, cut) + "\xFF\xD9";
}

TEST_F(GxImageDecodeTest, AProgressiveFileOfTooManyScansIsRefused) {
    // 64 and 65 lie on either side of the limit, which pins it exactly.
    EXPECT_TRUE(decode(smallFrameWithScans(64)));
    EXPECT_FALSE(decode(smallFrameWithScans(65)));
    EXPECT_FALSE(decode(smallFrameWithScans(800)));
}

TEST_F(GxImageDecodeTest, RawDataIsCopiedAsItIs) {
    std::vector<unsigned char> bytes(20);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The largest value is 19 * 11 = 209, so no byte wraps and all 20 differ. A shifted or
        // reordered copy would show.
        bytes[i] = static_cast<unsigned char>(i * 11);
    }
    GxImage* image = newImage();
    // The 4 is the number of bits per component. It is reported back as given but does not shrink
    // the data: 2 x 2 pixels still take 16 bytes.
    ASSERT_TRUE(image->initWithImageData(bytes.data(), 20, kGxImageFormatRawData, 2, 2, 4));
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 2);
    EXPECT_EQ(image->getBitsPerComponent(), 4);
    EXPECT_TRUE(image->hasAlpha());
    EXPECT_FALSE(image->isPremultipliedAlpha());
    // Only the 16 bytes that the size calls for are compared; the last four of the input are
    // surplus.
    EXPECT_EQ(std::vector<unsigned char>(image->getData(), image->getData() + 16),
              std::vector<unsigned char>(bytes.begin(), bytes.begin() + 16));
}

TEST_F(GxImageDecodeTest, RawDataWithoutASizeOrTheBytesForItIsRefused) {
    const std::vector<unsigned char> bytes(64, 0xFF);
    struct Case {
        int width;
        int height;
        long length;
    };
    // At four bytes a pixel, 4 x 4 needs 64 bytes, so 63 is one short, and 5 x 4 needs 80. The
    // cases before them have a zero or negative side, or one of 70000.
    for (const Case& c : {Case{0, 2, 64}, Case{2, 0, 64}, Case{-2, 2, 64}, Case{70000, 1, 64}, Case{4, 4, 63},
                          Case{5, 4, 64}}) {
        EXPECT_FALSE(newImage()->initWithImageData(bytes.data(), c.length, kGxImageFormatRawData, c.width,
                                                   c.height, 8))
            << c.width << "x" << c.height << " from " << c.length << " bytes";
    }
}

// The texture loader decodes on its own thread while the main thread decodes too.
TEST_F(GxImageDecodeTest, DecodesOnSeveralThreadsAtOnce) {
    const std::string png = imageBytes("rgba.png");
    const std::string jpg = imageBytes("rgb.jpg");
    std::vector<std::thread> threads;
    // Each thread writes only its own element, so the counters need no lock.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                // Neighbouring threads start on different formats, so the PNG and JPEG decoders
                // get to run side by side.
                const std::string& bytes = (i + t) % 2 ? png : jpg;
                // Created and released inside the thread, because newImage would change the shared
                // m_images from several threads at once.
                GxImage* image = new GxImage();
                // The pixel is read only after a successful init, since a failed one leaves no
                // data. For the JPEG, success alone is checked.
                if (!image->initWithImageData(bytes.data(), static_cast<long>(bytes.size()),
                                              kGxImageFormatPNG) ||
                    (bytes == png && pixelAt(*image, 1, 1) != Pixel{50, 25, 13, 64})) {
                    ++failures[t];
                }
                image->release();
            }
        });
    }
    // The counters may be read only once all threads have ended.
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST_F(GxImageDecodeTest, TheDecodedTextureRidesAlongUnowned) {
    GxImage* image = newImage();
    GxObject parser;
    image->setDecodedTexture(&parser);
    EXPECT_EQ(image->getDecodedTexture(), &parser);
    // A count still at 1 shows that the image took no reference. The parser dies with the test
    // body while the image is released later, in TearDown, so the image must not release the
    // pointer.
    EXPECT_EQ(parser.retainCount(), 1u);
}

// ---- text ----

constexpr int kFontSize = 32;

// The bounds start inside out, so the first pixel found sets all four. A picture without ink keeps
// a count of 0 and a minimum above its maximum.
struct Ink {
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
    long count = 0;
    long alphaSum = 0;
};

// The bounds of the pixels with alpha above the threshold.
Ink inkOf(GxImage& image, int threshold = 0) {
    Ink ink;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            const int alpha = pixelAt(image, x, y)[3];
            // The sum takes in every pixel, whatever the threshold, so it measures total coverage
            // and not just the counted ink.
            ink.alphaSum += alpha;
            if (alpha > threshold) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
                ++ink.count;
            }
        }
    }
    return ink;
}

// Fixture for drawing text. Drawing and layOut use the same font and size, so a measured layout
// can be compared with a bitmap directly.
class GxImageTextTest : public GxPooledTest {
protected:
    void TearDown() override {
        for (GxImage* image : m_images) {
            image->release();
        }
        GxPooledTest::TearDown();
    }

    // Draws white text unless a test says otherwise; fails the test when drawing fails.
    GxImage& draw(const char* text, int width = 0, int height = 0, GxTextAlignCode align = kGxAlignTopLeft,
                  const char* font = "Arial") {
        GxImage* image = newImage();
        // ASSERT_TRUE works only in functions that return void, so a failure is recorded here and
        // the caller goes on with an image that holds no pixels.
        EXPECT_TRUE(image->initWithString(text, width, height, align, font, kFontSize)) << text;
        return *image;
    }
    GxImage* newImage() {
        m_images.push_back(new GxImage());
        return m_images.back();
    }
    // Measures the text without drawing it, which gives the tests sizes that do not come from
    // GxImage.
    static GxTextLayout layOut(const char* text, int width = 0, int height = 0) {
        GxTextLayout layout;
        EXPECT_TRUE(GxTextRasterizer::layOut(text, "Arial", kFontSize, width, height, layout));
        return layout;
    }

    std::vector<GxImage*> m_images;
};

TEST_F(GxImageTextTest, TheBitmapIsTheTextSizeAndPremultiplied) {
    for (const char* text : {"Hello", "Hi\nHello, world"}) {
        const GxTextLayout layout = layOut(text);
        GxImage& image = draw(text);
        // A width and height of 0 let the text decide the size of the bitmap.
        EXPECT_EQ(image.getWidth(), layout.textWidth) << text;
        EXPECT_EQ(image.getHeight(), layout.textHeight) << text;
        EXPECT_EQ(image.getBitsPerComponent(), 8);
        EXPECT_TRUE(image.hasAlpha());
        EXPECT_TRUE(image.isPremultipliedAlpha());
    }
    // The height follows the lines and not the ink, so two lines are exactly twice as high as one,
    // whichever letters they hold.
    EXPECT_EQ(draw("Hi\nHello, world").getHeight(), 2 * draw("Hi").getHeight());
}

TEST_F(GxImageTextTest, FillColourIsPremultipliedByCoverage) {
    GxImage* image = newImage();
    ASSERT_TRUE(image->initWithString("Hello", 0, 0, kGxAlignTopLeft, "Arial", kFontSize, 1.0f, 0.5f, 0.0f));
    long solid = 0;
    for (int y = 0; y < image->getHeight(); ++y) {
        for (int x = 0; x < image->getWidth(); ++x) {
            const Pixel p = pixelAt(*image, x, y);
            // A premultiplied colour is the fill times the alpha, so no channel can exceed the
            // alpha, even at the soft edges of a letter.
            ASSERT_LE(p[0], p[3]);
            ASSERT_LE(p[1], p[3]);
            ASSERT_EQ(p[2], 0);
            if (p[3] == 255) {
                // At full coverage the fill shows unscaled: 0.5 * 255 = 127.5, rounded up to 128.
                EXPECT_EQ(p, (Pixel{255, 128, 0, 255}));
                ++solid;
            }
        }
    }
    // Without enough solid pixels, the colour check above would have passed on nothing.
    EXPECT_GT(solid, 20);
}

// An alignment code and the place it stands for on each axis; the numbers index the tables of
// expected shifts in the test.
struct AlignCase {
    GxTextAlignCode code;
    int horizontal;  // 0 left, 1 centre, 2 right
    int vertical;    // 0 top, 1 centre, 2 bottom
};

// Used by the test framework to name a failing case. The stream keeps its number base, so it is
// set back to decimal.
std::ostream& operator<<(std::ostream& out, const AlignCase& c) {
    return out << "code 0x" << std::hex << static_cast<int>(c.code) << std::dec;
}

class GxImageAlignTest : public GxImageTextTest, public ::testing::WithParamInterface<AlignCase> {};

// The same text drawn top left and with the code: the ink moves by the box's spare room.
TEST_P(GxImageAlignTest, PlacesTheTextInTheBox) {
    const AlignCase& c = GetParam();
    const GxTextLayout layout = layOut("Ig");
    // Drawn in the same box as the tested code, so the letters' own bearings cancel out and only
    // the shift remains.
    const Ink origin = inkOf(draw("Ig", 200, 100, kGxAlignTopLeft));
    GxImage& image = draw("Ig", 200, 100, c.code);
    EXPECT_EQ(image.getWidth(), 200);
    EXPECT_EQ(image.getHeight(), 100);
    const Ink ink = inkOf(image);
    const int spareY = 100 - layout.textHeight;
    // Text 37 pixels high would leave 63 rows spare and so move by 0, 31 or 63.
    const int expectedY[] = {0, spareY / 2, spareY};
    EXPECT_EQ(ink.minY - origin.minY, expectedY[c.vertical]);
    // Checking the lower edge as well shows that the text was moved whole, without being cut off
    // at the box.
    EXPECT_EQ(ink.maxY - origin.maxY, expectedY[c.vertical]);
    const float spareX = 200.0f - layout.lines[0].width;
    const float expectedX[] = {0.0f, spareX / 2.0f, spareX};
    // The line width is a fraction, so the text can start between two pixels; the first inked
    // column may then be off by one.
    EXPECT_NEAR(ink.minX - origin.minX, expectedX[c.horizontal], 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Codes, GxImageAlignTest,
                         ::testing::Values(AlignCase{kGxAlignTopLeft, 0, 0}, AlignCase{kGxAlignTop, 1, 0},
                                           AlignCase{kGxAlignTopRight, 2, 0}, AlignCase{kGxAlignLeft, 0, 1},
                                           AlignCase{kGxAlignCenter, 1, 1}, AlignCase{kGxAlignRight, 2, 1},
                                           AlignCase{kGxAlignBottomLeft, 0, 2},
                                           AlignCase{kGxAlignBottom, 1, 2},
                                           AlignCase{kGxAlignBottomRight, 2, 2}));

TEST_F(GxImageTextTest, AStrokePadsTheBitmapByItsSizeRaisedToWholePixels) {
    GxImage& plain = draw("Hello");
    GxImage* stroked = newImage();
    // Shadow off, stroke on, in red with a size of 1.5. That size is raised to 2, the amount by
    // which both sides grow below.
    ASSERT_TRUE(stroked->initWithString("Hello", 0, 0, kGxAlignTopLeft, "Arial", kFontSize, 1, 1, 1, false, 0,
                                        0, 0, 0, true, 1, 0, 0, 1.5f));
    EXPECT_EQ(stroked->getWidth(), plain.getWidth() + 2);
    EXPECT_EQ(stroked->getHeight(), plain.getHeight() + 2);
    // Red along the outlines, white left inside the stems.
    long red = 0;
    long white = 0;
    for (int y = 0; y < stroked->getHeight(); ++y) {
        for (int x = 0; x < stroked->getWidth(); ++x) {
            const Pixel p = pixelAt(*stroked, x, y);
            // Each comparison adds 0 or 1. Opaque pixels with full red and almost no green are
            // stroke that has not blended with the white fill.
            red += p[3] == 255 && p[0] == 255 && p[1] < 20;
            white += p == Pixel{255, 255, 255, 255};
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(white, 5);
    EXPECT_GT(inkOf(*stroked).count, inkOf(plain).count);
}

// A shadow offset and the margin it puts before the text. A positive x moves the shadow right and
// a positive y moves it up, while bitmap rows count downwards. With (-3, 2) the shadow goes left
// and up, so the text moves 3 right and 2 down to make room; with (3, -2) it stays at the corner.
struct ShadowCase {
    float offsetX;
    float offsetY;
    int textShiftX;  // where the text lands against the plain drawing
    int textShiftY;
};

std::ostream& operator<<(std::ostream& out, const ShadowCase& c) {
    return out << "offset (" << c.offsetX << ", " << c.offsetY << ")";
}

class GxImageShadowTest : public GxImageTextTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(GxImageShadowTest, TheBitmapMakesRoomForTheShadowOnItsSide) {
    const ShadowCase& c = GetParam();
    GxImage& plain = draw("Hello");
    GxImage* shadowed = newImage();
    ASSERT_TRUE(shadowed->initWithString("Hello", 0, 0, kGxAlignTopLeft, "Arial", kFontSize, 1, 1, 1, true,
                                         c.offsetX, c.offsetY, 1.0f, 0.0f));
    // The bitmap grows by the size of the offset on each axis, whatever its sign.
    ASSERT_EQ(shadowed->getWidth(), plain.getWidth() + static_cast<int>(std::fabs(c.offsetX)));
    ASSERT_EQ(shadowed->getHeight(), plain.getHeight() + static_cast<int>(std::fabs(c.offsetY)));
    // A black shadow adds no colour: the red channel is the text alone, moved by the margin.
    const int shadowX = c.textShiftX + static_cast<int>(c.offsetX);
    // The y offset is subtracted because it points up. For (-3, 2) the shadow lands at -3 + 3 = 0
    // and 2 - 2 = 0, the corner of the bitmap.
    const int shadowY = c.textShiftY - static_cast<int>(c.offsetY);
    long shadowOnly = 0;
    for (int y = 0; y < plain.getHeight(); ++y) {
        for (int x = 0; x < plain.getWidth(); ++x) {
            const Pixel text = pixelAt(plain, x, y);
            ASSERT_EQ(pixelAt(*shadowed, x + c.textShiftX, y + c.textShiftY)[0], text[0]) << x << "," << y;
            const int sx = x + shadowX;
            const int sy = y + shadowY;
            if (sx >= 0 && sy >= 0 && sx < shadowed->getWidth() && sy < shadowed->getHeight()) {
                const Pixel under = pixelAt(*shadowed, sx, sy);
                // The shadow is drawn at full opacity, so where a text pixel is repeated by its
                // shadow, the alpha cannot be lower than that of the text.
                EXPECT_GE(under[3], text[3]) << "shadow at " << sx << "," << sy;
                // Alpha without any red is shadow with no text over it.
                shadowOnly += under[3] > 0 && under[0] == 0;
            }
        }
    }
    // Shows that a shadow is really visible beside the text and not just hidden under it.
    EXPECT_GT(shadowOnly, 20);
}

// The four cases cover each combination of signs, so the margin is tried on both sides of both
// axes.
INSTANTIATE_TEST_SUITE_P(Offsets, GxImageShadowTest,
                         ::testing::Values(ShadowCase{-3, 2, 3, 2}, ShadowCase{3, -2, 0, 0},
                                           ShadowCase{2, 3, 0, 3}, ShadowCase{-2, -3, 2, 0}));

TEST_F(GxImageTextTest, ABlurredShadowSpreads) {
    Ink sharp;
    Ink blurred;
    for (float blur : {0.0f, 4.0f}) {
        GxImage* image = newImage();
        ASSERT_TRUE(image->initWithString("Hello", 0, 0, kGxAlignTopLeft, "Arial", kFontSize, 1, 1, 1, true,
                                          2, -2, 0.8f, blur));
        (blur > 0 ? blurred : sharp) = inkOf(*image);
    }
    // Ink is counted from the faintest alpha upwards, so the soft rim of the blur adds to it.
    EXPECT_GT(blurred.count, sharp.count);
}

// However wide the blur asked for, the shadow is drawn within the bitmap: the text stays as it is and
// the shadow only ever adds alpha under it.
TEST_F(GxImageTextTest, AnyBlurWidthDrawsTheTextWithItsShadowUnder) {
    GxImage& plain = draw("Hello");
    // From a blur wider than the letters up to values that are infinite or not a number; each must
    // end in a finished drawing.
    for (float blur :
         {40.0f, 1.0e12f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        GxImage* image = newImage();
        ASSERT_TRUE(image->initWithString("Hello", 0, 0, kGxAlignTopLeft, "Arial", kFontSize, 1, 1, 1, true,
                                          2, -2, 0.8f, blur))
            << blur;
        // Room is made for the offset of 2 only; the blur does not enlarge the bitmap.
        ASSERT_EQ(image->getWidth(), plain.getWidth() + 2) << blur;
        for (int y = 0; y < plain.getHeight(); ++y) {
            for (int x = 0; x < plain.getWidth(); ++x) {
                const Pixel text = pixelAt(plain, x, y);
                // The offset (2, -2) points right and down, so the text keeps its place and both
                // images can be read at the same position.
                const Pixel drawn = pixelAt(*image, x, y);
                // The shadow is black and adds no red, so this channel must match the drawing
                // without a shadow exactly.
                ASSERT_EQ(drawn[0], text[0]) << blur << " at " << x << "," << y;
                ASSERT_GE(drawn[3], text[3]) << blur << " at " << x << "," << y;
            }
        }
    }
}

// An offset that is not a number moves the shadow nowhere.
TEST_F(GxImageTextTest, AShadowOffsetThatIsNotANumberCountsAsZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The reference has a shadow too, with a zero offset, so the comparison covers the shadow's
    // darkening and not just the text.
    GxImage& plain = *newImage();
    ASSERT_TRUE(plain.initWithString("Hello", 0, 0, kGxAlignTopLeft, "Arial", kFontSize, 1, 1, 1, true, 0.0f,
                                     0.0f, 1.0f, 0.0f));
    // Each axis is tried alone and then both together, so one bad value cannot hide behind the
    // other.
    for (const auto& offset :
         {std::make_pair(nan, 0.0f), std::make_pair(0.0f, nan), std::make_pair(nan, nan)}) {
        GxImage* image = newImage();
        ASSERT_TRUE(image->initWithString("Hello", 0, 0, kGxAlignTopLeft, "Arial", kFontSize, 1, 1, 1, true,
                                          offset.first, offset.second, 1.0f, 0.0f));
        ASSERT_EQ(image->getWidth(), plain.getWidth());
        ASSERT_EQ(image->getHeight(), plain.getHeight());
        for (int y = 0; y < plain.getHeight(); ++y) {
            for (int x = 0; x < plain.getWidth(); ++x) {
                ASSERT_EQ(pixelAt(*image, x, y), pixelAt(plain, x, y)) << x << "," << y;
            }
        }
    }
}

// Chinese draws whatever Latin or unknown font the label names.
TEST_F(GxImageTextTest, ChineseRendersInEveryFontTheGameNames) {
    for (const char* font : {"FZDaHei-B02S", "STHeitiJ-Medium", "Arial", "Arial-BoldMT", "Helvetica",
                             "HelveticaNeue-Medium", "TrebuchetMS-Bold", "GurmukhiMN-Bold",
                             "Arial-BoldMT-bold", "NoSuchFont-Regular", "fonts/Marker Felt.ttf", ""}) {
        GxImage& image = draw("中文", 0, 0, kGxAlignTopLeft, font);
        // Two characters at size 32 should come to about 64 pixels. More than 48 shows that both
        // take up room.
        ASSERT_GT(image.getWidth(), kFontSize * 3 / 2) << font;
        // Each half holds about one character, so counting the halves apart catches a case where
        // only one of them was drawn.
        const int half = image.getWidth() / 2;
        long left = 0;
        long right = 0;
        for (int y = 0; y < image.getHeight(); ++y) {
            for (int x = 0; x < image.getWidth(); ++x) {
                (x < half ? left : right) += pixelAt(image, x, y)[3] > 128;
            }
        }
        EXPECT_GT(left, 40) << font;
        EXPECT_GT(right, 40) << font;
    }
}

TEST_F(GxImageTextTest, BoldNamesDrawBolderThanTheirRegularFamily) {
    // Total coverage is compared, and bold must exceed regular by more than a tenth, so small
    // differences in the edges do not count as bold.
    EXPECT_GT(inkOf(draw("Hello", 0, 0, kGxAlignTopLeft, "Arial-BoldMT")).alphaSum,
              inkOf(draw("Hello", 0, 0, kGxAlignTopLeft, "Arial")).alphaSum * 11 / 10);
}

TEST_F(GxImageTextTest, EmptyTextDrawsOnlyIntoAGivenBox) {
    // With neither text nor box there is no size for a bitmap, so this fails; with a box, the
    // result is a blank bitmap of that size.
    EXPECT_FALSE(newImage()->initWithString("", 0, 0, kGxAlignCenter, "Arial", kFontSize));
    GxImage& boxed = draw("", 40, 20);
    EXPECT_EQ(boxed.getWidth(), 40);
    EXPECT_EQ(inkOf(boxed).count, 0);
}

TEST_F(GxImageTextTest, NoTextNoSizeOrAnOversizedBoxFail) {
    const struct {
        const char* text;
        int width;
        int height;
        int size;
    } cases[] = {{nullptr, 0, 0, kFontSize},
                 {"a", 0, 0, 0},
                 {"a", 70000, 10, kFontSize},
                 {"a", 10000, 10000, kFontSize}};
    // In turn: no text, a font size of zero, a side of 70000, and a box whose sides are each
    // moderate but multiply to 100 million pixels.
    for (const auto& c : cases) {
        GxImage* image = newImage();
        EXPECT_FALSE(image->initWithString(c.text, c.width, c.height, kGxAlignCenter, "Arial", c.size));
        // A failed init must leave no bitmap behind, as with the decoders.
        EXPECT_EQ(image->getData(), nullptr);
    }
}

}  // namespace
}  // namespace gx::test
