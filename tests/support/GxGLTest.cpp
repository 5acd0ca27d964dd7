/*
 * Gives GL tests one offscreen context, a known state to start from and pixel checks that leave a
 * picture behind when they fail. SetUp has to make the context current before anything else here
 * can use GL. The checks go through channelsNear, which reads one pixel and saves the whole frame
 * only on a mismatch. Reading flushes the engine's pending draws first, so a test can compare
 * right after drawing.
 */
#include "tests/support/GxGLTest.h"

#include <GLES2/gl2.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxRenderer.h"
#include "engine/math/GxMatrixStack.h"
#include "engine/platform/linux/GxGLContext.h"
#include "engine/platform/linux/GxPngWriter.h"

namespace gx::test {

namespace {

// There is no current test outside a running one, hence the plain "frame". Parameterised names
// contain slashes that would turn into folders: Sizes/Blend.Draws/0 becomes
// gl-failures/Sizes_Blend.Draws_0.png. Failures within one test share a path.
std::string failureImagePath() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "frame";
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    return "gl-failures/" + name + ".png";
}

}  // namespace

GxGLContext* gxTestGLContext() {
    // Left open until the process ends. Mesa's llvmpipe keeps a few allocations past context teardown
    // (a scissored clear is enough), and once the driver is unloaded the leak checker reports them
    // against stacks it can no longer name; open, they stay reachable and the checker stays quiet.
    static GxGLContext* const context = [] {
        // Has to come before the context is created, since SDL reads the variable when its video
        // part starts. The final 0 keeps a value already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // A failed attempt is remembered as null and not repeated, so later tests get the same
        // answer at once.
        return GxGLContext::create(kGxGLTestWidth, kGxGLTestHeight).release();
    }();
    return context;
}

static_assert(sizeof(gxColor4B) == 4, "texels are uploaded straight from gxColor4B arrays");

GxGLTestTexture::GxGLTestTexture(int width, int height, const std::vector<gxColor4B>& texels) {
    EXPECT_EQ(texels.size(), static_cast<std::size_t>(width) * height);
    glGenTextures(1, &m_name);
    // Bound through the cache so that its record matches GL; a direct call would leave it
    // believing in the previous texture.
    gxGLBindTexture2D(m_name);
    // GL's default minifying filter wants mipmaps, and with level 0 alone the texture would be
    // incomplete and sample as black. Clamping does the same service for sizes that are not powers
    // of two, which ES 2 cannot repeat.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows lie back to back in the vector. Under an alignment of 8 left by other code, a row of 3
    // texels (12 bytes) would be read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
}

GxGLTestTexture::~GxGLTestTexture() {
    gxGLDeleteTexture(m_name);
}

void GxGLTest::SetUp() {
    GxGLContext* context = gxTestGLContext();
    // A fatal failure here makes GoogleTest skip the test body, so no GL call is made without a
    // context.
    ASSERT_NE(context, nullptr) << "no headless GL context (SDL2 with SDL_VIDEODRIVER=offscreen and Mesa)";
    ASSERT_TRUE(context->makeCurrent());
    gxGLInvalidateStateCache();
    glViewport(0, 0, kGxGLTestWidth, kGxGLTestHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Positions then run from -1 to 1 across the frame: x = 0.5 lands at (0.5 + 1) / 2 * 64 = pixel
// 48. Model-view is left as the current matrix mode.
void GxGLTest::useClipSpace() {
    for (GxGLMatrixMode mode : {GX_GL_PROJECTION, GX_GL_MODELVIEW}) {
        gxGLMatrixMode(mode);
        gxGLLoadIdentity();
    }
}

gxColor4B GxGLTest::readPixel(int x, int y) const {
    // Draws still held back by the renderer are not in the frame yet; without this the old colour
    // would be read.
    gxGLFlushPendingDraws();
    std::uint8_t rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return gxColor4B{rgba[0], rgba[1], rgba[2], rgba[3]};
}

std::vector<std::uint8_t> GxGLTest::readFrame() const {
    // 64 * 64 * 4 = 16384 bytes. Pixel (x, y) starts at (y * 64 + x) * 4, so (2, 1) is at 264.
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kGxGLTestWidth) * kGxGLTestHeight * 4);
    gxGLFlushPendingDraws();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kGxGLTestWidth, kGxGLTestHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    return frame;
}

::testing::AssertionResult GxGLTest::pixelNear(int x, int y, gxColor4B expected, int tolerance) const {
    return channelsNear(x, y, expected, tolerance, 4);
}

::testing::AssertionResult GxGLTest::shownPixelNear(int x, int y, gxColor4B expected, int tolerance) const {
    return channelsNear(x, y, expected, tolerance, 3);
}

::testing::AssertionResult GxGLTest::channelsNear(int x, int y, gxColor4B expected, int tolerance,
                                                  int channels) const {
    const gxColor4B actual = readPixel(x, y);
    // Held as int so that the message prints numbers; bytes would be streamed as characters.
    const int got[4] = {actual.r, actual.g, actual.b, actual.a};
    const int want[4] = {expected.r, expected.g, expected.b, expected.a};
    for (int i = 0; i < channels; ++i) {
        // The tolerance is inclusive: 128 with 2 accepts 126 to 130. With three channels the loop
        // ends before alpha.
        if (std::abs(got[i] - want[i]) > tolerance) {
            const std::string saved = savePng();
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is (" << got[0] << ", " << got[1] << ", " << got[2]
                   << ", " << got[3] << "), expected (" << want[0] << ", " << want[1] << ", " << want[2]
                   << (channels == 4 ? ", " + std::to_string(want[3]) : std::string(", any")) << ") +-"
                   << tolerance << "; frame saved to "
                   << (saved.empty() ? "(nowhere: the PNG could not be written)" : saved);
        }
    }
    return ::testing::AssertionSuccess();
}

// A failure is reported at this line, not at the caller's.
void GxGLTest::expectPixel(int x, int y, gxColor4B expected, int tolerance) const {
    EXPECT_TRUE(pixelNear(x, y, expected, tolerance));
}

std::string GxGLTest::savePng(const std::string& path) const {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target = fs::absolute(path.empty() ? failureImagePath() : path, error);
    if (error) {
        return {};
    }
    if (target.has_parent_path()) {
        // The error is not looked at here: a folder that could not be made shows up when the PNG
        // cannot be written.
        fs::create_directories(target.parent_path(), error);
    }
    const std::vector<std::uint8_t> frame = readFrame();
    if (!writePng(target.string(), kGxGLTestWidth, kGxGLTestHeight, frame.data(), true)) {
        return {};
    }
    return target.string();
}

}  // namespace gx::test
