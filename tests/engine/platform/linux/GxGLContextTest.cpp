/*
 * Checks the GL context that the fixture shares with its tests, and the fixture's own pixel check.
 * The tests draw with plain clears, so each expected colour is known exactly, and read the result
 * back through pixelNear. The last test makes that check fail on purpose, then follows the path in
 * its message to the saved PNG and compares the picture's rows with what was drawn.
 */
#include "engine/platform/linux/GxGLContext.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/GxGLTest.h"
#include "tests/support/GxPngFile.h"

namespace gx::test {
namespace {

class GxGLContextTest : public GxGLTest {};

TEST_F(GxGLContextTest, GivesAnES2ContextWithTheRequestedBuffers) {
    GxGLContext* context = gxTestGLContext();
    const GxSize size = context->getDrawableSize();
    EXPECT_EQ(size.width, kGxGLTestWidth);
    EXPECT_EQ(size.height, kGxGLTestHeight);

    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(version.rfind("OpenGL ES ", 0), 0u) << version;
    const struct {
        GLenum query;
        GLint bits;
    } buffers[] = {{GL_RED_BITS, 8},   {GL_GREEN_BITS, 8},  {GL_BLUE_BITS, 8},
                   {GL_ALPHA_BITS, 8}, {GL_DEPTH_BITS, 24}, {GL_STENCIL_BITS, 8}};
    for (const auto& buffer : buffers) {
        GLint bits = 0;
        glGetIntegerv(buffer.query, &bits);
        EXPECT_EQ(bits, buffer.bits) << "query 0x" << std::hex << buffer.query;
    }
}

TEST_F(GxGLContextTest, DrawsAgainAfterASwap) {
    GxGLContext* context = gxTestGLContext();
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(pixelNear(5, 5, {255, 0, 0, 255}, 0));

    context->swapBuffers();
    ASSERT_TRUE(context->makeCurrent());
    // A swap leaves the back buffer's content undefined, so the frame is cleared again before it
    // is read. Blue instead of red shows that the pixel comes from the new frame.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(pixelNear(kGxGLTestWidth - 1, kGxGLTestHeight - 1, {0, 0, 255, 255}, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

class GxGLTestFixtureTest : public GxGLTest {};

// A failed pixel check leaves a PNG behind for a person to look at; it must hold the frame upright.
TEST_F(GxGLTestFixtureTest, AFailedPixelCheckSavesTheFrameUpright) {
    glEnable(GL_SCISSOR_TEST);
    // The scissor also limits glClear, so only the bottom row turns green and the picture has a
    // distinct top and bottom.
    glScissor(0, 0, kGxGLTestWidth, 1);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    // The pixel is green and white is expected. The result is kept in a variable, since passing it
    // to EXPECT_TRUE would fail this test as well.
    const ::testing::AssertionResult result = pixelNear(0, 0, {255, 255, 255, 255});
    ASSERT_FALSE(result);
    const std::string message = result.message();
    const std::size_t at = message.find("frame saved to ");
    ASSERT_NE(at, std::string::npos) << message;
    // The path is the last part of the message, so everything after the marker belongs to it.
    const std::string path = message.substr(at + std::strlen("frame saved to "));
    EXPECT_NE(path.find("GxGLTestFixtureTest.AFailedPixelCheckSavesTheFrameUpright.png"), std::string::npos);

    GxPngFile file;
    ASSERT_TRUE(gxReadPng(path, &file)) << path;
    ASSERT_EQ(file.width, kGxGLTestWidth);
    ASSERT_EQ(file.height, kGxGLTestHeight);
    const std::vector<std::uint8_t>& pixels = file.rgba;
    // The pixels are already in memory, so the file can go before the checks that may fail.
    std::remove(path.c_str());

    // GL's bottom row is the file's last row.
    const std::size_t lastRow = static_cast<std::size_t>(kGxGLTestHeight - 1) * kGxGLTestWidth * 4;
    // Offsets 1 and 3 are the green and alpha bytes of the row's first pixel.
    EXPECT_EQ(pixels[lastRow + 1], 255);
    EXPECT_EQ(pixels[lastRow + 3], 255);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(pixels[3], 0);
}

}  // namespace
}  // namespace gx::test
