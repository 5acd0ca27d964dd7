#include "engine/gl/GxRenderer.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/math/GxMatrixStack.h"
#include "tests/support/GxGLCallCounter.h"
#include "tests/support/GxGLTest.h"

namespace gx::test {
namespace {

constexpr gxColor4B kRed{255, 0, 0, 255};
constexpr gxColor4B kBlue{0, 0, 255, 255};

// A quad over the clip-space rectangle from (left, bottom) to (right, top), in one colour.
gxV3F_C4B_T2F_Quad quad(float left, float bottom, float right, float top, gxColor4B color) {
    gxV3F_C4B_T2F_Quad q{};
    q.tl = {{left, top, 0.0f}, color, {0.0f, 0.0f}};
    q.bl = {{left, bottom, 0.0f}, color, {0.0f, 1.0f}};
    q.tr = {{right, top, 0.0f}, color, {1.0f, 0.0f}};
    q.br = {{right, bottom, 0.0f}, color, {1.0f, 1.0f}};
    return q;
}

class GxRendererTest : public GxGLTest {
protected:
    void SetUp() override {
        GxGLTest::SetUp();
        useClipSpace();
        m_white.emplace(1, 1, std::vector<gxColor4B>{gxColor4B{255, 255, 255, 255}});
        m_state.program = GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTextureColor);
        m_state.texture = m_white->name();
        m_state.blend = {GL_ONE, GL_ZERO};
    }

    void TearDown() override {
        renderer()->flush();
        renderer()->setBatching(true);
        m_white.reset();
        GxGLTest::TearDown();
    }

    static GxRenderer* renderer() { return GxRenderer::sharedRenderer(); }

    std::optional<GxGLTestTexture> m_white;
    GxRenderState m_state;
};

TEST_F(GxRendererTest, GeometryOfOneStateGoesOutInOneDrawInTheOrderAdded) {
    const gxV3F_C4B_T2F_Quad red = quad(-1.0f, -1.0f, 0.5f, 1.0f, kRed);
    const gxV3F_C4B_T2F_Quad blue = quad(0.0f, -1.0f, 1.0f, 1.0f, kBlue);
    const gxV2F_C4B_T2F triangle[3] = {{{-1.0f, 0.5f}, kBlue, {0.0f, 0.0f}},
                                       {{-0.5f, 0.5f}, kBlue, {0.0f, 0.0f}},
                                       {{-1.0f, 1.0f}, kBlue, {0.0f, 0.0f}}};
    const std::uint16_t indices[3] = {0, 1, 2};
    GxGLCallCounter counter;
    const unsigned int before = g_uNumberOfDraws;
    renderer()->addQuads(m_state, &red, 1);
    renderer()->addQuads(m_state, &blue, 1);
    renderer()->addTriangles(m_state, triangle, 3, indices, 3);
    EXPECT_EQ(g_uNumberOfDraws, before) << "nothing is drawn before it must be";
    EXPECT_TRUE(pixelNear(16, 32, kRed));
    EXPECT_TRUE(pixelNear(40, 32, kBlue)) << "the later quad covers the earlier";
    EXPECT_TRUE(pixelNear(2, 50, kBlue)) << "the triangle";
    EXPECT_EQ(g_uNumberOfDraws - before, 1u);
    EXPECT_EQ(counter.count(GxGLCall::kDrawElements), 1u);
    EXPECT_EQ(counter.count(GxGLCall::kDrawArrays), 0u);
}

TEST_F(GxRendererTest, WhateverReachesGLFirstDrawsWhatIsPending) {
    GxGLProgram* other = GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionColor);
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"a program", [&] { other->use(); }},
        {"the same program", [&] { m_state.program->use(); }},
        {"blending", [] { gxGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }},
        {"a texture", [] { gxGLBindTexture2D(0); }},
        {"client arrays", [] { gxGLEnableVertexAttribs(kGxVertexAttribFlagPosition); }},
        {"a vertex array object", [] { gxGLBindVAO(0); }},
        {"a uniform",
         [&] {
             const GLint sampler = m_state.program->getUniformLocation(kGxUniformSampler);
             m_state.program->setUniformLocationWith1i(sampler, 1);
             m_state.program->setUniformLocationWith1i(sampler, 0);
         }},
        {"frame buffers, scissor and the like", [] { gxGLFlushPendingDraws(); }},
    };
    const gxV3F_C4B_T2F_Quad red = quad(-1.0f, -1.0f, 1.0f, 1.0f, kRed);
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        renderer()->addQuads(m_state, &red, 1);
        const unsigned int before = g_uNumberOfDraws;
        call();
        EXPECT_EQ(g_uNumberOfDraws - before, 1u);
        EXPECT_FALSE(renderer()->hasPending());
    }
}

TEST_F(GxRendererTest, ADifferentStateStartsANewDraw) {
    GxRenderState blended = m_state;
    blended.blend = {GL_ONE, GL_ONE};
    GxRenderState shifted = m_state;
    shifted.colorShift = true;
    shifted.hueShift = 0.25f;
    GxRenderState shiftedMore = shifted;
    shiftedMore.hueShift = 0.5f;
    GxRenderState textured = m_state;
    textured.texture = 0;
    const gxV3F_C4B_T2F_Quad red = quad(-1.0f, -1.0f, 1.0f, 1.0f, kRed);
    const unsigned int before = g_uNumberOfDraws;
    for (const GxRenderState& state : {m_state, m_state, blended, shifted, shifted, shiftedMore, textured}) {
        renderer()->addQuads(state, &red, 1);
    }
    renderer()->flush();
    EXPECT_EQ(g_uNumberOfDraws - before, 5u);
}

TEST_F(GxRendererTest, WithoutBatchingEachNodeDrawsAlone) {
    const gxV3F_C4B_T2F_Quad red = quad(-1.0f, -1.0f, 1.0f, 1.0f, kRed);
    const unsigned int before = g_uNumberOfDraws;
    for (bool batching : {true, false}) {
        renderer()->setBatching(batching);
        for (int node = 0; node < 3; ++node) {
            renderer()->addQuads(m_state, &red, 1);
            renderer()->addQuads(m_state, &red, 1);
            renderer()->endNode();
        }
    }
    renderer()->flush();
    EXPECT_EQ(g_uNumberOfDraws - before, 1u + 3u);
}

// The positions go through the matrices when added: a node's later transform does not move them.
TEST_F(GxRendererTest, GeometryIsPlacedWithTheMatricesOfItsMoment) {
    const gxV3F_C4B_T2F_Quad left = quad(-1.0f, -1.0f, 0.0f, 1.0f, kRed);
    gxGLPushMatrix();
    gxGLTranslatef(1.0f, 0.0f, 0.0f);
    renderer()->addQuads(m_state, &left, 1);
    gxGLPopMatrix();
    renderer()->addQuads(m_state, &left, 1);
    EXPECT_TRUE(pixelNear(48, 32, kRed));
    EXPECT_TRUE(pixelNear(16, 32, kRed));
}

}  // namespace
}  // namespace gx::test
