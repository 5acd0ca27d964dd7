/*
 * Creates renderers with windows and contexts of their own and asks GL whether the surfaces match
 * the formats, samples and size requested. GL queries answer for the current context, so a test
 * depends on the renderer it checks being current, and the fixture hands the harness's context
 * back afterwards. Drivers may give more than was asked for, so some values are checked as bounds
 * and others exactly.
 */
#include "engine/platform/linux/GxES2Renderer.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/linux/EAGLView.h"
#include "engine/platform/linux/GxGLContext.h"
#include "tests/support/GxGLTest.h"

namespace gx::test {
namespace {

class GxES2RendererTest : public GxGLTest {
protected:
    void TearDown() override {
        // Each renderer made here has its own window and context; the harness's is current again after.
        ASSERT_TRUE(gxTestGLContext()->makeCurrent());
        GxGLTest::TearDown();
    }

    static GLint integer(GLenum query) {
        // A query that fails leaves the variable unwritten, so -1 remains and the checks don't
        // pass by chance on 0.
        GLint value = -1;
        glGetIntegerv(query, &value);
        return value;
    }
};

TEST_F(GxES2RendererTest, TheFormatsAskedForBecomeTheSurfacesBuffers) {
    // Colour and depth sizes are the least the driver may give: llvmpipe has no 5-6-5 surface and gives
    // 8 bits a colour channel for it.
    const struct {
        unsigned int pixelFormat;
        unsigned int depthFormat;
        GLint red, green, alpha, depth, stencil;
    } cases[] = {
        {kGxGLRGBA8, kGxGLDepth24Stencil8, 8, 8, 8, 24, 8},
        {kGxGLRGB565, 0, 5, 6, 0, 0, 0},
        {kGxGLRGBA8, kGxGLDepthComponent16, 8, 8, 8, 16, 0},
    };
    for (const auto& c : cases) {
        auto renderer =
            GxES2Renderer::initWithDepthFormat(c.depthFormat, c.pixelFormat, false, 0, 32, 16, "r");
        ASSERT_NE(renderer, nullptr);
        EXPECT_GE(integer(GL_RED_BITS), c.red);
        EXPECT_GE(integer(GL_GREEN_BITS), c.green);
        EXPECT_EQ(integer(GL_ALPHA_BITS), c.alpha);
        EXPECT_GE(integer(GL_DEPTH_BITS), c.depth);
        // A larger depth buffer is accepted, but with a depth format of 0 there must be none at
        // all.
        EXPECT_EQ(integer(GL_DEPTH_BITS) > 0, c.depth > 0);
        EXPECT_EQ(integer(GL_STENCIL_BITS), c.stencil);
        EXPECT_EQ(renderer->depthFormat(), c.depthFormat);
        EXPECT_EQ(renderer->pixelFormat(), c.pixelFormat);
        EXPECT_FALSE(renderer->multiSampling());
        EXPECT_EQ(renderer->defaultFrameBuffer(), 0u) << "the window's own";
    }
}

TEST_F(GxES2RendererTest, MultisamplingUsesAtMostTheSamplesAskedFor) {
    // Kept until the process ends: llvmpipe loses a buffer of every multisampled surface it destroys.
    static GxES2Renderer* const renderer =
        GxES2Renderer::initWithDepthFormat(kGxGLDepth24Stencil8, kGxGLRGBA8, true, 4, 32, 16, "msaa")
            .release();
    ASSERT_NE(renderer, nullptr);
    // On such a repeat the harness's context is the current one, so it has to be switched here.
    ASSERT_TRUE(renderer->context()->makeCurrent());
    EXPECT_LE(renderer->samplesToUse(), 4u);
    EXPECT_EQ(integer(GL_SAMPLES), static_cast<GLint>(renderer->samplesToUse()));
    EXPECT_EQ(integer(GL_SAMPLE_BUFFERS), renderer->multiSampling() ? 1 : 0);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer->context()->swapBuffers();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GxES2RendererTest, ReportsItsBackingSizeAfterAResize) {
    auto renderer = GxES2Renderer::initWithDepthFormat(0, kGxGLRGBA8, false, 0, 40, 24, "size");
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->resizeFromLayer());
    EXPECT_TRUE(renderer->backingSize().equals(GxSize(40.0f, 24.0f)));
    const std::string description = renderer->description();
    // rfind() with position 0 matches at the start alone. The address after it changes from run to
    // run, so the head and the tail are compared separately.
    EXPECT_EQ(description.rfind("<GxES2Renderer = 0x", 0), 0u) << description;
    const std::string tail = " | size = 40x24>";
    // Without this a shorter description would make the subtraction below wrap round, and substr()
    // would throw.
    ASSERT_GT(description.size(), tail.size());
    EXPECT_EQ(description.substr(description.size() - tail.size()), tail);
}

TEST_F(GxES2RendererTest, PlatformColourFormatNamesMapToGLFormats) {
    EXPECT_EQ(EAGLView::convertPixelFormat(kEAGLColorFormatRGB565), kGxGLRGB565);
    // The literal name is accepted as well as the constant; an unknown name or null falls back to
    // RGBA8.
    EXPECT_EQ(EAGLView::convertPixelFormat("EAGLColorFormat565"), kGxGLRGB565);
    EXPECT_EQ(EAGLView::convertPixelFormat(kEAGLColorFormatRGBA8), kGxGLRGBA8);
    EXPECT_EQ(EAGLView::convertPixelFormat("anything else"), kGxGLRGBA8);
    EXPECT_EQ(EAGLView::convertPixelFormat(nullptr), kGxGLRGBA8);
}

}  // namespace
}  // namespace gx::test
