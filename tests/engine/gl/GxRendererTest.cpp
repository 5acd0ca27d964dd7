/*
 * Checks that the renderer holds geometry back and joins it into few draws without changing a
 * pixel. Tests queue quads or triangles under a GxRenderState, close nodes with endNode, and then
 * force the drawing with a flush, a state wrapper or a pixel read. They measure the growth of
 * g_uNumberOfDraws, so nothing older may be pending when the starting value is taken. The scene
 * tests run once without batching and once with it, and the first frame is the reference for the
 * second. The renderer is shared, so the fixture drains it and turns batching on again after each
 * test.
 */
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
    // The second texture coordinate is 0 at the top edge and 1 at the bottom, opposite to
    // clip-space y.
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
        // From here the quads' positions count as clip space: -1 to 1 spans the viewport in both
        // directions.
        useClipSpace();
        // White times the vertex colour is the vertex colour, so tests can expect the colour they
        // gave the quad. The optional lets the texture be made once GL is set up and destroyed
        // before the base fixture tears down.
        m_white.emplace(1, 1, std::vector<gxColor4B>{gxColor4B{255, 255, 255, 255}});
        m_state.program = GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTextureColor);
        m_state.texture = m_white->name();
        m_state.blend = {GL_ONE, GL_ZERO};
    }

    void TearDown() override {
        // Pending geometry still refers to the white texture, so it must be drawn before that
        // texture is destroyed below.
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
    // Overlaps the red quad from x = 0 to 0.5. With 64 pixels across, x = 40 lies at about 0.27,
    // inside that strip, so its colour tells which quad was drawn last.
    const gxV3F_C4B_T2F_Quad blue = quad(0.0f, -1.0f, 1.0f, 1.0f, kBlue);
    const gxV2F_C4B_T2F triangle[3] = {{{-1.0f, 0.5f}, kBlue, {0.0f, 0.0f}},
                                       {{-0.5f, 0.5f}, kBlue, {0.0f, 0.0f}},
                                       {{-1.0f, 1.0f}, kBlue, {0.0f, 0.0f}}};
    // Indices count from this call's own first vertex. In the joined draw the corners of two quads
    // come before it, so the renderer has to shift them for the triangle to land in its place.
    const std::uint16_t indices[3] = {0, 1, 2};
    GxGLCallCounter counter;
    const unsigned int before = g_uNumberOfDraws;
    renderer()->addQuads(m_state, &red, 1);
    renderer()->addQuads(m_state, &blue, 1);
    renderer()->addTriangles(m_state, triangle, 3, indices, 3);
    EXPECT_EQ(g_uNumberOfDraws, before) << "nothing is drawn before it must be";
    // Reading a pixel forces the pending geometry out. The draw count is unchanged just before
    // this line and one higher afterwards.
    EXPECT_TRUE(pixelNear(16, 32, kRed));
    EXPECT_TRUE(pixelNear(40, 32, kBlue)) << "the later quad covers the earlier";
    EXPECT_TRUE(pixelNear(2, 50, kBlue)) << "the triangle";
    EXPECT_EQ(g_uNumberOfDraws - before, 1u);
    EXPECT_EQ(counter.count(GxGLCall::kDrawElements), 1u);
    EXPECT_EQ(counter.count(GxGLCall::kDrawArrays), 0u);
}

TEST_F(GxRendererTest, WhateverReachesGLFirstDrawsWhatIsPending) {
    GxGLProgram* other = GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionColor);
    // Each call could alter what the pending quad is drawn with, or be followed by raw GL drawing
    // that must land on top of it. That is why using the same program again has to draw as well,
    // though the program stays the same.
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
             // The sampler moves to 1 and back to 0, so the value really changes and later rows
             // still sample unit 0. The quad goes out once for the pair, not once for each call.
             m_state.program->setUniformLocationWith1i(sampler, 1);
             m_state.program->setUniformLocationWith1i(sampler, 0);
         }},
        {"frame buffers, scissor and the like", [] { gxGLFlushPendingDraws(); }},
    };
    const gxV3F_C4B_T2F_Quad red = quad(-1.0f, -1.0f, 1.0f, 1.0f, kRed);
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        renderer()->addQuads(m_state, &red, 1);
        // Taken after the quad is added, so a quad drawn too early would leave a difference of 0
        // and fail.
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
    // Copied from shifted, so hueShift is the only difference: a changed shift amount alone must
    // separate two draws.
    GxRenderState shiftedMore = shifted;
    shiftedMore.hueShift = 0.5f;
    GxRenderState textured = m_state;
    textured.texture = 0;
    const gxV3F_C4B_T2F_Quad red = quad(-1.0f, -1.0f, 1.0f, 1.0f, kRed);
    const unsigned int before = g_uNumberOfDraws;
    // All quads cover the same area, so none can slip past another to join an earlier run. Only
    // neighbours of equal state join: two plain, one blended, two shifted, one shifted further and
    // one with another texture make 5 draws.
    for (const GxRenderState& state : {m_state, m_state, blended, shifted, shifted, shiftedMore, textured}) {
        renderer()->addQuads(state, &red, 1);
    }
    renderer()->flush();
    EXPECT_EQ(g_uNumberOfDraws - before, 5u);
}

TEST_F(GxRendererTest, WithoutBatchingEachNodeDrawsAlone) {
    const gxV3F_C4B_T2F_Quad red = quad(-1.0f, -1.0f, 1.0f, 1.0f, kRed);
    const unsigned int before = g_uNumberOfDraws;
    // Batched, the six quads of three nodes make one draw. Unbatched, the two quads inside a node
    // still join, which gives three. Had the batched quads been left to join the first unbatched
    // node, the total would be 3 instead of 4.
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

// Each case: quads with their states, in the order added, and the draws the joining rule makes of them.
// Batched or drawn one quad at a time, the pixels are the same.
TEST_F(GxRendererTest, GeometryJoinsTheEarliestRunOfItsStateThatNothingOverlappingItFollows) {
    const GxGLTestTexture grey(1, 1, std::vector<gxColor4B>{gxColor4B{200, 200, 200, 255}});
    GxRenderState over = m_state;
    // Premultiplied blending: the result depends on the order, so a quad moved past one it
    // overlaps would show in the pixels.
    over.blend = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    GxRenderState overGrey = over;
    overGrey.texture = grey.name();
    const GxGLTestTexture pink(1, 1, std::vector<gxColor4B>{gxColor4B{250, 120, 160, 255}});
    GxRenderState overPink = over;
    overPink.texture = pink.name();
    GxRenderState adds = m_state;
    adds.blend = {GL_ONE, GL_ONE};
    GxRenderState addsGrey = adds;
    addsGrey.texture = grey.name();
    // The source is weighed differently from adds, but the destination factor is still one. Both
    // kinds only add to the pixel, so they may pass each other even with different textures and
    // factors.
    addsGrey.blend = {GL_SRC_ALPHA, GL_ONE};
    // Colour already multiplied by its alpha, as the premultiplied pair expects. Half transparency
    // lets the quad underneath show, so a wrong order changes the frame.
    constexpr gxColor4B kHalfRed{128, 0, 0, 128};
    constexpr gxColor4B kHalfBlue{0, 0, 128, 128};
    constexpr gxColor4B kDimGreen{0, 60, 20, 90};
    struct Piece {
        const GxRenderState* state;
        gxV3F_C4B_T2F_Quad quad;
    };
    // The draws field holds for the batched pass; the unbatched one makes a draw for each piece.
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        unsigned int draws;
    };
    // In the first case grey spans -0.25 to 0.25 and the third quad starts at 0.5, so it goes back
    // to the first run: 2 draws. In the second it starts at 0, under grey's edge at 0.25, and
    // stays on top: 3. In the fourth, grey overlaps nothing before it, so its run is put below the
    // first, and the third quad, though it overlaps grey, can join that first run: 2. In the
    // fifth, each new quad overlaps the one before it, so no run can be shared: 4.
    const std::vector<Case> cases = {
        {"a quad passes one it does not overlap",
         {{&over, quad(-1.0f, -1.0f, -0.5f, 1.0f, kHalfRed)},
          {&overGrey, quad(-0.25f, -1.0f, 0.25f, 1.0f, kHalfBlue)},
          {&over, quad(0.5f, -1.0f, 1.0f, 1.0f, kHalfRed)}},
         2},
        {"but stays after one it overlaps",
         {{&over, quad(-1.0f, -1.0f, -0.5f, 1.0f, kHalfRed)},
          {&overGrey, quad(-0.75f, -1.0f, 0.25f, 1.0f, kHalfBlue)},
          {&over, quad(0.0f, -1.0f, 1.0f, 1.0f, kHalfRed)}},
         3},
        {"rectangles a hair apart count as overlapping",
         {{&over, quad(-1.0f, -1.0f, -0.5f, 1.0f, kHalfRed)},
          {&overGrey, quad(-0.499f, -1.0f, 0.0f, 1.0f, kHalfBlue)},
          {&over, quad(-1.0f, -1.0f, -0.5f, 1.0f, kHalfRed)}},
         3},
        {"a quad no run takes opens one below the runs it does not overlap, so the quad over it still joins "
         "the first run",
         {{&over, quad(-1.0f, -1.0f, -0.5f, 1.0f, kHalfRed)},
          {&overGrey, quad(-0.25f, -1.0f, 0.25f, 1.0f, kHalfBlue)},
          {&over, quad(-0.4f, -0.5f, 0.4f, 0.5f, kHalfRed)}},
         2},
        {"but above the last run it overlaps",
         {{&over, quad(-1.0f, -1.0f, -0.5f, 1.0f, kHalfRed)},
          {&overGrey, quad(-0.75f, -1.0f, 0.0f, 1.0f, kHalfBlue)},
          {&overPink, quad(-0.25f, -0.5f, 0.5f, 0.5f, kHalfRed)},
          {&over, quad(0.25f, -1.0f, 1.0f, 1.0f, kHalfBlue)}},
         4},
        {"figures of a part over and an added glow, side by side, take a run for each kind",
         {{&over, quad(-1.0f, -1.0f, -0.5f, 0.0f, kHalfRed)},
          {&adds, quad(-0.9f, -0.5f, -0.6f, 0.5f, kDimGreen)},
          {&over, quad(-0.4f, -1.0f, 0.1f, 0.0f, kHalfRed)},
          {&adds, quad(-0.3f, -0.5f, 0.0f, 0.5f, kDimGreen)},
          {&over, quad(0.2f, -1.0f, 0.7f, 0.0f, kHalfRed)},
          {&adds, quad(0.3f, -0.5f, 0.6f, 0.5f, kDimGreen)}},
         2},
        {"added glows pass each other where they overlap, since a sum has no order",
         {{&over, quad(-1.0f, -1.0f, 1.0f, 1.0f, kHalfBlue)},
          {&adds, quad(-1.0f, -1.0f, 0.5f, 0.5f, kDimGreen)},
          {&addsGrey, quad(-0.5f, -0.5f, 1.0f, 1.0f, kHalfRed)},
          {&adds, quad(-0.75f, -0.75f, 0.75f, 0.75f, kDimGreen)}},
         3},
        {"a part over a glow stays after it",
         {{&over, quad(-1.0f, -1.0f, 0.0f, 1.0f, kHalfBlue)},
          {&adds, quad(-1.0f, -1.0f, 0.5f, 0.5f, kDimGreen)},
          {&over, quad(-0.5f, -0.5f, 1.0f, 1.0f, kHalfRed)}},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> alone;
        // The unbatched pass has to come first, as it fills the reference frame that the batched
        // pass is compared with.
        for (bool batching : {false, true}) {
            renderer()->setBatching(batching);
            // A raw clear does not go through the renderer. It is in order here because the pass
            // before ended with a flush, leaving nothing pending.
            glClear(GL_COLOR_BUFFER_BIT);
            const unsigned int before = g_uNumberOfDraws;
            for (const Piece& piece : c.pieces) {
                renderer()->addQuads(*piece.state, &piece.quad, 1);
                // Closes a node after each piece, so without batching each piece is a draw of its
                // own.
                renderer()->endNode();
            }
            renderer()->flush();
            const unsigned int draws = g_uNumberOfDraws - before;
            if (!batching) {
                EXPECT_EQ(draws, c.pieces.size());
                alone = readFrame();
            } else {
                EXPECT_EQ(draws, c.draws);
                // The frames are compared byte for byte, without the tolerance of pixelNear.
                EXPECT_TRUE(readFrame() == alone) << "saved: " << savePng();
            }
        }
    }
}

// A quad that leaves every pixel as it was (a faded-out picture) is dropped, so what follows may join a
// run before it; one that still adds or replaces colour is drawn.
TEST_F(GxRendererTest, QuadsThatChangeNoPixelAreDroppedAndHoldNothingBack) {
    const GxGLTestTexture grey(1, 1, std::vector<gxColor4B>{gxColor4B{200, 200, 200, 255}});
    GxRenderState over = m_state;
    over.blend = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    struct Case {
        const char* what;
        gxBlendFunc blend;
        gxColor4B color;
        bool dropped;
    };
    // A quad may go when source times its factor is zero and the destination factor is one. With
    // {200, 10, 10, 0} weighed by alpha the source adds 0 and the pixel stays. Under (GL_ONE,
    // GL_ONE) the red of {200, 0, 0, 0} is added in spite of its zero alpha, and under (GL_ONE,
    // GL_ZERO) zeros overwrite the pixel, so both must be drawn.
    const std::vector<Case> cases = {
        {"faded out, premultiplied", {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}, {0, 0, 0, 0}, true},
        {"faded out, weighed by its alpha", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {200, 10, 10, 0}, true},
        {"an added glow faded out", {GL_SRC_ALPHA, GL_ONE}, {200, 10, 10, 0}, true},
        {"transparent but added whole", {GL_ONE, GL_ONE}, {200, 0, 0, 0}, false},
        {"transparent but replacing", {GL_ONE, GL_ZERO}, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GxRenderState faded = over;
        faded.texture = grey.name();
        faded.blend = c.blend;
        // The middle quad overlaps both outer ones, which do not touch each other. Drawn, it keeps
        // them apart and makes 3 draws; dropped, the outer two join into 1.
        const gxV3F_C4B_T2F_Quad pieces[3] = {quad(-1.0f, -1.0f, -0.25f, 1.0f, kRed),
                                              quad(-0.5f, -0.5f, 0.5f, 0.5f, c.color),
                                              quad(0.25f, -1.0f, 1.0f, 1.0f, kRed)};
        std::vector<std::uint8_t> alone;
        for (bool batching : {false, true}) {
            renderer()->setBatching(batching);
            // On a clear colour that is not black, the case that replaces pixels with zeros leaves
            // a visible mark.
            glClearColor(0.0f, 0.2f, 0.4f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            const unsigned int before = g_uNumberOfDraws;
            for (int p = 0; p < 3; ++p) {
                renderer()->addQuads(p == 1 ? faded : over, &pieces[p], 1);
                renderer()->endNode();
            }
            renderer()->flush();
            const unsigned int draws = g_uNumberOfDraws - before;
            if (!batching) {
                // The quad is dropped without batching too, so only the two outer ones count.
                EXPECT_EQ(draws, c.dropped ? 2u : 3u);
                alone = readFrame();
            } else {
                EXPECT_EQ(draws, c.dropped ? 1u : 3u);
                EXPECT_TRUE(readFrame() == alone) << "saved: " << savePng();
            }
        }
    }
    // Later tests clear with this colour and expect transparent black.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

// Geometry keeps the scissor of its moment without drawing what came before: inside the box it needs
// none and joins the runs around the clip, across the box's edge it keeps it, beyond it it is dropped.
TEST_F(GxRendererTest, TheScissorTravelsWithTheGeometryItCuts) {
    GxRenderState blue = m_state;
    // A different texture is enough to give these quads a run of their own.
    blue.texture = 0;
    const auto scissor = [](bool on) {
        if (on) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(16, 16, 32, 32);  // (-0.5, -0.5) to (0.5, 0.5)
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // The scissor is changed with raw GL calls while geometry may be pending, so the renderer
        // has to be told. Geometry added from now on takes the new box, and what is pending keeps
        // the old one.
        renderer()->scissorChanged();
    };
    const auto scene = [&](bool batching) {
        renderer()->setBatching(batching);
        // glClear obeys the scissor, so the test must be off here for the whole frame to be
        // cleared.
        glClear(GL_COLOR_BUFFER_BIT);
        const unsigned int before = g_uNumberOfDraws;
        const auto add = [](const GxRenderState& state, const gxV3F_C4B_T2F_Quad& quad) {
            renderer()->addQuads(state, &quad, 1);
            renderer()->endNode();
        };
        add(m_state, quad(-1.0f, -1.0f, -0.6f, 0.0f, kRed));
        scissor(true);
        add(blue, quad(-0.25f, -0.25f, 0.25f, 0.25f, kBlue));
        // Crosses the box's edge at x = 0.5 and y = -0.5, so it keeps the scissor and cannot share
        // a draw with the unclipped red quads.
        add(m_state, quad(0.25f, -0.75f, 0.75f, 0.0f, kRed));
        add(m_state, quad(0.6f, 0.6f, 1.0f, 1.0f, kRed));
        scissor(false);
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
        add(m_state, quad(-1.0f, 0.6f, -0.6f, 1.0f, kRed));
        // Its rectangle meets the full one of the crossing piece (x 0.6 to 0.75, y -0.75 to -0.6).
        // What the scissor leaves of that piece ends at x = 0.5, so overlap has to be judged on
        // the cut rectangle for this quad to reach the earlier blue run.
        add(blue, quad(0.6f, -1.0f, 1.0f, -0.6f, kBlue));
        renderer()->flush();
        // Drawing the cut run needs the scissor on for a moment, and the flush has to put back the
        // setting last announced.
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "GL's scissor is the last one told";
        return g_uNumberOfDraws - before;
    };
    EXPECT_EQ(scene(false), 5u) << "one draw a piece, none for the one beyond the box";
    const std::vector<std::uint8_t> alone = readFrame();
    EXPECT_EQ(scene(true), 3u) << "red and blue without the scissor, and the red piece it cuts";
    EXPECT_TRUE(readFrame() == alone) << "saved: " << savePng();
    // x = 44 is about 0.39 in clip space, inside the box and right of the blue quad; x = 52 is
    // about 0.64, still on the uncut piece but outside the box.
    EXPECT_TRUE(pixelNear(44, 24, kRed)) << "the cut piece inside the box";
    EXPECT_TRUE(pixelNear(52, 24, gxColor4B{0, 0, 0, 0})) << "the cut piece beyond the box";
    EXPECT_TRUE(pixelNear(60, 60, gxColor4B{0, 0, 0, 0})) << "the piece wholly beyond the box";
}

// A quad that sets every pixel of the viewport to a value of its own hides what is pending: those runs
// are dropped, and the frame is the one drawn node by node. Anything less draws everything.
TEST_F(GxRendererTest, AnOpaqueQuadOverTheWholeViewportDropsWhatItHides) {
    const GxGLTestTexture grey(1, 1, std::vector<gxColor4B>{gxColor4B{200, 180, 160, 255}});
    GxRenderState picture = m_state;
    picture.texture = grey.name();
    // Tells the renderer that the texture has no transparent texels. With vertex alpha at 255 as
    // well, the destination factor becomes zero and nothing beneath can show.
    picture.opaqueTexture = true;
    picture.blend = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    GxRenderState withAlpha = picture;
    withAlpha.opaqueTexture = false;
    GxRenderState added = picture;
    added.blend = {GL_ONE, GL_ONE};
    GxRenderState layer;
    layer.program = GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionUColor);
    layer.blend = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    // The colour comes from the state instead of the vertices, so here it is color.a that decides
    // whether the layer is opaque.
    layer.uniformColor = true;
    layer.color = {0.2f, 0.4f, 0.6f, 1.0f};
    GxRenderState halfLayer = layer;
    halfLayer.color.a = 0.5f;
    constexpr gxColor4B kWhite{255, 255, 255, 255};
    // Reaches 0.02 beyond the viewport on each side, so the covering does not rest on edges that
    // merely coincide.
    const gxV3F_C4B_T2F_Quad whole = quad(-1.02f, -1.02f, 1.02f, 1.02f, kWhite);
    // A square standing on its corner holds the points where |x| + |y| is at most reach. The
    // viewport's corners have a sum of 2, so 2.2 takes them in with some room, while 2.0 only
    // touches them and does not count as covering.
    const auto diamond = [](float reach) {
        gxV3F_C4B_T2F_Quad q = quad(0.0f, 0.0f, 0.0f, 0.0f, kWhite);
        q.tl.vertices = {0.0f, reach, 0.0f};
        q.bl.vertices = {-reach, 0.0f, 0.0f};
        q.tr.vertices = {reach, 0.0f, 0.0f};
        q.br.vertices = {0.0f, -reach, 0.0f};
        return q;
    };
    struct Case {
        const char* what;
        GxRenderState state;
        gxV3F_C4B_T2F_Quad cover;
        bool hides;
        bool keepAlpha = false;
    };
    // Each refusal leaves something of the pending pieces visible or possible. An edge at 0.98
    // misses the centre of the last pixel column, at about 0.984. Vertex alpha 254 lets 1/255 of
    // the pixel through, and half alpha lets through half. Adding keeps the whole pixel. With
    // alpha writes off, the old alpha stays in the frame.
    const std::vector<Case> cases = {
        {"an opaque picture over the whole viewport", picture, whole, true},
        {"turned, still holding every corner", picture, diamond(2.2f), true},
        {"an opaque colour layer", layer, whole, true},
        {"turned, touching the corners", picture, diamond(2.0f), false},
        {"one edge short of the viewport's", picture, quad(-1.02f, -1.02f, 0.98f, 1.02f, kWhite), false},
        {"its vertices not quite opaque", picture, quad(-1.02f, -1.02f, 1.02f, 1.02f, {254, 254, 254, 254}),
         false},
        {"a texture with alpha", withAlpha, whole, false},
        {"added to the pixel", added, whole, false},
        {"a colour layer half transparent", halfLayer, whole, false},
        {"alpha not written", picture, whole, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GxRenderState blue = m_state;
        blue.texture = 0;
        const auto scene = [&](bool batching) {
            renderer()->setBatching(batching);
            // glClear obeys the colour mask, so alpha writes must be on for the clear even in the
            // case that switches them off afterwards.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(0.0f, 0.2f, 0.4f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, c.keepAlpha ? GL_FALSE : GL_TRUE);
            const unsigned int before = g_uNumberOfDraws;
            const auto add = [](const GxRenderState& state, const gxV3F_C4B_T2F_Quad& quad) {
                renderer()->addQuads(state, &quad, 1);
                renderer()->endNode();
            };
            // Replaces the pixel, alpha 128 included. Where the cover does not write alpha, that
            // 128 remains, so dropping this quad would change the frame.
            add(m_state, quad(-1.0f, -1.0f, 0.0f, 0.0f, {255, 0, 0, 128}));
            add(blue, quad(-0.5f, -0.5f, 0.5f, 0.5f, kBlue));
            add(c.state, c.cover);
            // Overlaps the cover and so cannot go back to the first red run. A hiding cover leaves
            // 2 draws, itself and this quad; otherwise all 4 pieces are drawn.
            add(m_state, quad(0.5f, 0.5f, 1.0f, 1.0f, kRed));
            renderer()->flush();
            // After the flush, because the pending quads are drawn under the mask in force at that
            // moment.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            return g_uNumberOfDraws - before;
        };
        // Without batching each node is drawn before the cover arrives, so even a covering quad
        // saves nothing.
        EXPECT_EQ(scene(false), 4u);
        const std::vector<std::uint8_t> alone = readFrame();
        EXPECT_EQ(scene(true), c.hides ? 2u : 4u);
        EXPECT_TRUE(readFrame() == alone) << "saved: " << savePng();
    }
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

// The positions go through the matrices when added: a node's later transform does not move them.
TEST_F(GxRendererTest, GeometryIsPlacedWithTheMatricesOfItsMoment) {
    const gxV3F_C4B_T2F_Quad left = quad(-1.0f, -1.0f, 0.0f, 1.0f, kRed);
    gxGLPushMatrix();
    // Moves the quad from the left half, x -1 to 0, to the right half, x 0 to 1.
    gxGLTranslatef(1.0f, 0.0f, 0.0f);
    renderer()->addQuads(m_state, &left, 1);
    // The matrix is gone before anything is drawn. If positions were transformed only at the
    // flush, both quads would land on the left and the pixel at x = 48 would stay empty.
    gxGLPopMatrix();
    renderer()->addQuads(m_state, &left, 1);
    EXPECT_TRUE(pixelNear(48, 32, kRed));
    EXPECT_TRUE(pixelNear(16, 32, kRed));
}

}  // namespace
}  // namespace gx::test
