/*
 * Adds quads to a triangle batch, flushes it and checks two things: how many element draws reached
 * GL, and which pixels they left. The fixture owns a two-texel texture and binds a textured,
 * coloured program whose output replaces the destination, so a pixel reads as texel times vertex
 * colour. Geometry waits in the batch until a flush or until a further add forces the draw, which
 * is why the counts are read between those calls.
 */
#include "engine/textures/GxTriangleBatch.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/textures/GxTexture2D.h"
#include "tests/support/GxGLCallCounter.h"
#include "tests/support/GxGLTest.h"

namespace gx::test {
namespace {

constexpr gxColor4B kRed{255, 0, 0, 255};
constexpr gxColor4B kGreen{0, 255, 0, 255};
constexpr gxColor4B kWhite{255, 255, 255, 255};
// Two triangles over the corners of quadAt: 0, 1, 2 is the top left half, 2, 3, 0 the bottom right
// half.
constexpr std::uint16_t kQuad[6] = {0, 1, 2, 2, 3, 0};

// The corners of [left, right] x [-1, 1] in clip space, counter-clockwise from the bottom left.
std::vector<float> quadAt(float left, float right) {
    return {left, -1, left, 1, right, 1, right, -1};
}

// Every corner on the texel centre at u of the 2 x 1 texture (red, green).
std::vector<float> texelAt(float u) {
    // With one u on all four corners the whole quad takes a single colour: 0.25 is the centre of
    // the red texel, 0.75 of the green one.
    return {u, 0.5f, u, 0.5f, u, 0.5f, u, 0.5f};
}

class GxTriangleBatchTest : public GxGLTest {
protected:
    void SetUp() override {
        GxGLTest::SetUp();
        useClipSpace();
        m_texture = new GxTexture2D();
        const std::vector<gxColor4B> texels = {kRed, kGreen};
        ASSERT_TRUE(
            m_texture->initWithData(texels.data(), kGxTexture2DPixelFormatRGBA8888, 2, 1, GxSize(2, 1)));
        m_texture->setAliasTexParameters();
        GxGLProgram* program =
            GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTextureColor);
        // GL writes uniforms to the program in use, so this comes before they are set.
        program->use();
        program->setUniformsForBuiltins();
        // Source times one plus destination times zero: earlier drawing cannot tint the pixels
        // under test.
        gxGLBlendFunc(GL_ONE, GL_ZERO);
    }

    void TearDown() override {
        gxReleaseNull(m_texture);
        GxGLTest::TearDown();
    }

    void addQuad(GxTriangleBatch* batch, float left, float right, float u, gxColor4B colour = kWhite) {
        const std::vector<float> vertices = quadAt(left, right);
        const std::vector<float> uvs = texelAt(u);
        batch->add(m_texture, vertices.data(), uvs.data(), 4, kQuad, 6, colour);
    }

    GxTexture2D* m_texture = nullptr;
};

TEST_F(GxTriangleBatchTest, TrianglesOfOneTextureDrawInOneCallWithTheirColours) {
    GxTriangleBatch* batch = GxTriangleBatch::createWithCapacity(8);
    ASSERT_NE(batch, nullptr);
    GxGLCallCounter calls;
    addQuad(batch, -1, 0, 0.25f);
    addQuad(batch, 0, 1, 0.25f, gxColor4B{0, 0, 255, 255});
    EXPECT_EQ(calls.count(GxGLCall::kDrawElements), 0u) << "nothing is drawn before the flush";
    batch->flush();
    EXPECT_EQ(calls.count(GxGLCall::kDrawElements), 1u);
    expectPixel(16, 32, kRed);
    EXPECT_TRUE(pixelNear(48, 32, gxColor4B{0, 0, 0, 255})) << "red texel times blue";
    // The count staying at 1 shows that the first flush also emptied the batch.
    batch->flush();
    EXPECT_EQ(calls.count(GxGLCall::kDrawElements), 1u) << "an empty batch draws nothing";
}

TEST_F(GxTriangleBatchTest, AnotherTextureOrAFullBatchDrawsWhatCameBefore) {
    // Capacity counts vertices, so a single quad fills this batch.
    GxTriangleBatch* batch = GxTriangleBatch::createWithCapacity(4);
    ASSERT_NE(batch, nullptr);
    GxGLCallCounter calls;
    addQuad(batch, -1, 0, 0.25f);
    addQuad(batch, 0, 1, 0.75f);
    EXPECT_EQ(calls.count(GxGLCall::kDrawElements), 1u) << "four vertices fill it";
    batch->flush();
    expectPixel(16, 32, kRed);
    expectPixel(48, 32, kGreen);

    GxTexture2D* other = new GxTexture2D();
    const std::vector<gxColor4B> white(4, kWhite);
    ASSERT_TRUE(other->initWithData(white.data(), kGxTexture2DPixelFormatRGBA8888, 2, 2, GxSize(2, 2)));
    calls.reset();
    // Eight vertices are far from filling 100, so only the change of texture can account for the
    // first of the two draws.
    GxTriangleBatch* roomy = GxTriangleBatch::createWithCapacity(100);
    addQuad(roomy, -1, 0, 0.25f);
    const std::vector<float> vertices = quadAt(0, 1);
    const std::vector<float> uvs = texelAt(0.5f);
    roomy->add(other, vertices.data(), uvs.data(), 4, kQuad, 6, kWhite);
    roomy->flush();
    EXPECT_EQ(calls.count(GxGLCall::kDrawElements), 2u);
    expectPixel(48, 32, kWhite);
    other->release();
}

TEST_F(GxTriangleBatchTest, WhatCanNeverFitIsRefused) {
    EXPECT_EQ(GxTriangleBatch::createWithCapacity(0), nullptr);
    // 65537 vertices would need index 65536, one past the largest 16-bit value, 65535.
    EXPECT_EQ(GxTriangleBatch::createWithCapacity(65537), nullptr) << "beyond 16-bit indices";
    GxTriangleBatch* batch = GxTriangleBatch::createWithCapacity(3);
    ASSERT_NE(batch, nullptr);
    GxGLCallCounter calls;
    // Four vertices do not fit a capacity of three even when the batch is empty. The quad is
    // dropped whole, and the pixel keeps its cleared value.
    addQuad(batch, -1, 1, 0.25f);
    batch->flush();
    EXPECT_EQ(calls.count(GxGLCall::kDrawElements), 0u);
    expectPixel(32, 32, gxColor4B{0, 0, 0, 0});
}

}  // namespace
}  // namespace gx::test
