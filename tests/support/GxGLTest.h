#pragma once

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/GxTypes.h"
#include "tests/support/GxPooledTest.h"

namespace gx {
class GxGLContext;
}

namespace gx::test {

constexpr int kGxGLTestWidth = 64;
constexpr int kGxGLTestHeight = 64;

// The headless GL context of this test process (SDL_VIDEODRIVER=offscreen unless the environment says
// otherwise), opened at first use and kept open until the process ends; null when the platform has none.
GxGLContext* gxTestGLContext();

// An RGBA texture of width x height texels (row 0 at texture coordinate 0) with nearest filtering and
// clamped edges, bound to unit 0 through the GL state cache and deleted through it.
class GxGLTestTexture {
public:
    GxGLTestTexture(int width, int height, const std::vector<gxColor4B>& texels);
    ~GxGLTestTexture();
    GxGLTestTexture(const GxGLTestTexture&) = delete;
    GxGLTestTexture& operator=(const GxGLTestTexture&) = delete;

    GLuint name() const { return m_name; }

private:
    GLuint m_name = 0;
};

// For every test that touches GL: makes the shared context current, forgets the GL state cache's records
// (so each test starts from "unknown", never from what an earlier test left), sets the viewport to the
// whole kGxGLTestWidth x kGxGLTestHeight frame and clears it to transparent black. Pixel coordinates
// are GL's, origin bottom-left.
class GxGLTest : public GxPooledTest {
protected:
    void SetUp() override;

    // Identity projection and model-view matrices, so positions go straight to clip space (after a
    // director has set its projection).
    static void useClipSpace();

    gxColor4B readPixel(int x, int y) const;
    // The whole frame, RGBA, bottom row first.
    std::vector<std::uint8_t> readFrame() const;

    // Each channel within tolerance of expected. A failure saves the frame (see savePng) and names the file,
    // so use it as EXPECT_TRUE(pixelNear(...)) to keep the caller's line in the report.
    ::testing::AssertionResult pixelNear(int x, int y, gxColor4B expected, int tolerance = 2) const;
    void expectPixel(int x, int y, gxColor4B expected, int tolerance = 2) const;
    // The colour the screen shows: the window ignores what blending left in the frame's alpha.
    ::testing::AssertionResult shownPixelNear(int x, int y, gxColor4B expected, int tolerance = 2) const;

    // Writes the current frame as a PNG and answers its absolute path, or an empty string when it cannot.
    // Without a path the file is gl-failures/<suite>.<test>.png under the working directory.
    std::string savePng(const std::string& path = {}) const;

private:
    ::testing::AssertionResult channelsNear(int x, int y, gxColor4B expected, int tolerance,
                                            int channels) const;
};

}  // namespace gx::test
