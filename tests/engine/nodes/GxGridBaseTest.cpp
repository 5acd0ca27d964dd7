/*
 * Checks that drawing through a grid is redirected to a texture and that the GL state is put back
 * afterwards. The helper classes record which framebuffer is bound at the moment of drawing and of
 * blitting, and the tests compare these with the one bound before. The grabber is tested by itself
 * first, then as part of a node's visit.
 */
#include "engine/nodes/GxGridBase.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/nodes/GxGrabber.h"
#include "engine/nodes/GxNode.h"
#include "engine/textures/GxTexture2D.h"
#include "tests/support/GxDirectorFixture.h"

namespace gx::test {
namespace {

GLint boundFramebuffer() {
    GLint name = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
    return name;
}

GxTexture2D* targetTexture() {
    auto* texture = new GxTexture2D();
    const std::vector<unsigned char> pixels(16 * 16 * 4, 0);
    EXPECT_TRUE(
        texture->initWithData(pixels.data(), kGxTexture2DPixelFormatRGBA8888, 16, 16, GxSize(16, 16)));
    texture->autorelease();
    return texture;
}

class CountingGrid : public GxGridBase {
public:
    // Noting the binding here shows whether the screen's framebuffer was restored before the blit,
    // not merely by the end of the visit.
    void blit() override {
        ++blits;
        framebufferAtBlit = boundFramebuffer();
    }
    int blits = 0;
    // Starts at -1 because 0 is a valid binding, the default framebuffer, and could pass for a
    // recorded one.
    GLint framebufferAtBlit = -1;
};

// Notes the framebuffer its drawing goes to.
class Probe : public GxNode {
public:
    void draw() override { framebufferAtDraw = boundFramebuffer(); }
    GLint framebufferAtDraw = -1;
};

class GxGridBaseTest : public GxDirectorFixture {
protected:
    void SetUp() override {
        GxDirectorFixture::SetUp();
        attachView();
    }
};

TEST_F(GxGridBaseTest, TheGrabberPutsTheFramebufferAndClearColourBack) {
    GxGrabber grabber;
    GxTexture2D* texture = targetTexture();
    ASSERT_TRUE(grabber.grab(texture));
    const GLint before = boundFramebuffer();
    // Four different values, so channels restored in the wrong order would show up.
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    grabber.beforeRender(texture);
    EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(grabber.getFramebuffer()));
    grabber.afterRender(texture);
    EXPECT_EQ(boundFramebuffer(), before);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.25f);
    EXPECT_FLOAT_EQ(clear[1], 0.5f);
    EXPECT_FLOAT_EQ(clear[2], 0.75f);
    EXPECT_FLOAT_EQ(clear[3], 1.0f);
}

TEST_F(GxGridBaseTest, AnActiveGridDrawsTheSubtreeIntoItsTextureAndBlitsIt) {
    auto* grid = new CountingGrid();
    ASSERT_TRUE(grid->initWithTexture(targetTexture()));
    auto* node = new Probe();
    node->setGrid(grid);
    const GLint screen = boundFramebuffer();

    node->visit();
    EXPECT_EQ(grid->blits, 0) << "an inactive grid does nothing";
    EXPECT_EQ(node->framebufferAtDraw, screen);

    grid->setActive(true);
    // Kept for comparison: the visit must leave the director with the projection it had before.
    const GxDirectorProjection projection = director()->getProjection();
    node->visit();
    EXPECT_EQ(grid->blits, 1);
    // The node draws off screen while the blit finds the screen bound again, which proves the
    // order: redirect, draw, restore, blit.
    EXPECT_NE(node->framebufferAtDraw, screen);
    EXPECT_EQ(grid->framebufferAtBlit, screen);
    EXPECT_EQ(director()->getProjection(), projection);
    node->release();
    grid->release();
}

TEST_F(GxGridBaseTest, AGridNeedsATexture) {
    auto* grid = new CountingGrid();
    EXPECT_FALSE(grid->initWithTexture(nullptr));
    grid->release();
}

}  // namespace
}  // namespace gx::test
