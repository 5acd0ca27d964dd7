/*
 * Checks the fixed bytes at both ends of the embedded PNG to confirm its size, its pixel format
 * and the length reported for it.
 */
#include "engine/services/GxFpsImages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace gx::test {
namespace {

// PNG stores its numbers with the highest byte first: 0, 0, 1, 0 gives 1 << 8, which is 256.
uint32_t bigEndian(const unsigned char* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

TEST(GxFpsImagesTest, IsA256By32RgbaPngOfTheAnsweredLength) {
    const unsigned char* png = gx_fps_images_png;
    const unsigned int length = gx_fps_images_len();
    // The signature takes 8 bytes, the IHDR chunk 25 and the IEND chunk 12. Stopping here on a
    // shorter length keeps the reads below within the data.
    ASSERT_GT(length, 8u + 25u + 12u);
    EXPECT_EQ(std::memcmp(png, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(std::memcmp(png + 12, "IHDR", 4), 0);
    EXPECT_EQ(bigEndian(png + 16), 256u);
    EXPECT_EQ(bigEndian(png + 20), 32u);
    EXPECT_EQ(png[24], 8);  // bits per channel
    EXPECT_EQ(png[25], 6);  // RGBA
    // The answered length ends exactly after the closing chunk.
    EXPECT_EQ(std::memcmp(png + length - 8, "IEND", 4), 0);
}

}  // namespace
}  // namespace gx::test
