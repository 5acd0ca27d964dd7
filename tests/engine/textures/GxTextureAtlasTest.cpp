/*
 * Tests an atlas of textured quads, first as an array with a capacity and a total, then as
 * something that draws through a vertex buffer. The bookkeeping tests tell quads apart by one
 * coordinate and never draw. The drawing tests cover the left and right halves of clip space with
 * red and green, then read pixels back or count GL calls. They follow a fixed order: makeAtlas,
 * fill the quads, useProgram, draw. The atlas tracks changes in order to skip uploads, and several
 * tests depend on when that happens.
 */
#include "engine/textures/GxTextureAtlas.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/GxDirector.h"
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
// What the frame reads where nothing has been drawn.
constexpr gxColor4B kClear{0, 0, 0, 0};

// Texture coordinates of the texel centres of the 2 x 1 test texture.
constexpr float kRedU = 0.25f;
// Two texels across, so the centre of the second is at (1 + 0.5) / 2.
constexpr float kGreenU = 0.75f;

// A quad over [left, right] x [bottom, top] in clip space, all of it sampling the texel at u, in white.
gxV3F_C4B_T2F_Quad quadAt(float left, float right, float bottom, float top, float u) {
    // The white vertex colour leaves the texel unchanged when the shader multiplies the two, and
    // 0.5 is the middle of the single texel row.
    auto vertex = [u](float x, float y) {
        return gxV3F_C4B_T2F{{x, y, 0.0f}, {255, 255, 255, 255}, {u, 0.5f}};
    };
    // Top left, bottom left, top right, bottom right, in the order of the quad's fields; markAt
    // relies on the first being tl.
    return {vertex(left, top), vertex(left, bottom), vertex(right, top), vertex(right, bottom)};
}

// A quad told apart from others by its first x only, for the bookkeeping tests.
gxV3F_C4B_T2F_Quad marked(float mark) {
    // The vertex colours are still white, so even marked(0) is not a zero quad to isZero.
    return quadAt(mark, 0.0f, 0.0f, 0.0f, 0.0f);
}

const gxV3F_C4B_T2F_Quad kLeftRed = quadAt(-1.0f, 0.0f, -1.0f, 1.0f, kRedU);
const gxV3F_C4B_T2F_Quad kRightGreen = quadAt(0.0f, 1.0f, -1.0f, 1.0f, kGreenU);

bool isZero(const gxV3F_C4B_T2F_Quad& quad) {
    static const gxV3F_C4B_T2F_Quad zero{};
    return std::memcmp(&quad, &zero, sizeof(quad)) == 0;
}

// Holds one reference to the texture and one to the atlas for the length of a test. The texture is
// two texels wide, red then green, which gives each half of the frame its own colour.
class GxTextureAtlasTest : public GxGLTest {
protected:
    void SetUp() override {
        GxGLTest::SetUp();
        // Not autoreleased, which keeps the retain count predictable for the test that reads it.
        m_texture = new GxTexture2D();
        const std::vector<gxColor4B> texels = {kRed, kGreen};
        ASSERT_TRUE(
            m_texture->initWithData(texels.data(), kGxTexture2DPixelFormatRGBA8888, 2, 1, GxSize(2, 1)));
        m_texture->setAliasTexParameters();
    }

    void TearDown() override {
        // Both are released before the base fixture tears down, since destroying them also deletes
        // GL objects.
        gxReleaseNull(m_atlas);
        gxReleaseNull(m_texture);
        GxGLTest::TearDown();
    }

    // To be called once in a test: a second call would overwrite m_atlas without releasing the
    // first atlas.
    GxTextureAtlas* makeAtlas(unsigned int capacity) {
        m_atlas = new GxTextureAtlas();
        EXPECT_TRUE(m_atlas->initWithTexture(m_texture, capacity));
        return m_atlas;
    }

    // What a batch node does before it draws its atlas.
    void useProgram(const char* key = kGxShaderPositionTextureColor) {
        GxGLProgram* program = GxShaderCache::sharedShaderCache()->programForKey(key);
        m_atlas->setShaderProgram(program);
        // GL ES 2 writes uniforms to the program in use, so this has to come before the built-in
        // uniforms are set.
        program->use();
        program->setUniformsForBuiltins();
        // Source times one plus destination times zero: the frame takes the drawn colour exactly,
        // alpha included, so pixels can be compared with the texels.
        gxGLBlendFunc(GL_ONE, GL_ZERO);
    }

    // Reads through getQuads, which marks the quads as changed, so calling this between two draws
    // would force an upload.
    float markAt(unsigned int index) { return m_atlas->getQuads()[index].tl.vertices.x; }

    GxTexture2D* m_texture = nullptr;
    GxTextureAtlas* m_atlas = nullptr;
};

TEST_F(GxTextureAtlasTest, StartsEmptyWithZeroedQuadsAndHoldsItsTexture) {
    makeAtlas(4);
    EXPECT_EQ(m_atlas->getCapacity(), 4u);
    EXPECT_EQ(m_atlas->getTotalQuads(), 0u);
    EXPECT_EQ(m_atlas->getTexture(), m_texture);
    // One reference is the fixture's and the other is the atlas's own.
    EXPECT_EQ(m_texture->retainCount(), 2u);
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_TRUE(isZero(m_atlas->getQuads()[i])) << i;
    }
}

TEST_F(GxTextureAtlasTest, ACapacityBeyondSixteenBitIndicesIsRefused) {
    // Made by hand because makeAtlas expects the initialisation to succeed. A quad has four
    // vertices, so 16-bit indices can reach at most 65536 / 4 = 16384 quads.
    m_atlas = new GxTextureAtlas();
    EXPECT_FALSE(m_atlas->initWithTexture(m_texture, kGxTextureAtlasMaxCapacity + 1));
    EXPECT_EQ(m_atlas->getCapacity(), 0u);
    // A refused atlas takes no hold of the texture.
    EXPECT_EQ(m_atlas->getTexture(), nullptr);
}

TEST_F(GxTextureAtlasTest, UpdatingPastTheEndGrowsTheTotalAndLeavesTheSlotsBefore) {
    makeAtlas(8);
    // Writing slot 5 of an empty atlas makes the total 5 + 1 = 6, so slots 0 to 4 are now counted,
    // and would be drawn, although they were never set.
    m_atlas->updateQuad(marked(5.0f), 5);
    EXPECT_EQ(m_atlas->getTotalQuads(), 6u);
    for (unsigned int i = 0; i < 5; ++i) {
        EXPECT_TRUE(isZero(m_atlas->getQuads()[i])) << i;
    }
    EXPECT_EQ(markAt(5), 5.0f);

    m_atlas->updateQuad(marked(1.0f), 1);
    EXPECT_EQ(m_atlas->getTotalQuads(), 6u) << "updating inside the total does not change it";
    // With a capacity of 8 the last valid slot is 7.
    m_atlas->updateQuad(marked(8.0f), 8);
    EXPECT_EQ(m_atlas->getTotalQuads(), 6u) << "a slot outside the capacity is refused";
}

struct InsertCase {
    const char* name;
    unsigned int index;
    // The marks of all three quads, in slot order, after the insertion.
    std::vector<float> expected;
};

class GxTextureAtlasInsertTest : public GxTextureAtlasTest,
                                 public ::testing::WithParamInterface<InsertCase> {};

TEST_P(GxTextureAtlasInsertTest, MovesTheQuadsFromTheIndexUp) {
    makeAtlas(4);
    m_atlas->insertQuad(marked(1.0f), 0);
    m_atlas->insertQuad(marked(2.0f), 1);
    // Quads 1 and 2 are already in place. At index 1, quad 2 moves up to slot 2 and the result is
    // 1, 9, 2; at index 2, the total, nothing moves and the quad is appended.
    m_atlas->insertQuad(marked(9.0f), GetParam().index);
    ASSERT_EQ(m_atlas->getTotalQuads(), 3u);
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_EQ(markAt(i), GetParam().expected[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, GxTextureAtlasInsertTest,
                         ::testing::Values(InsertCase{"Front", 0, {9, 1, 2}},
                                           InsertCase{"Middle", 1, {1, 9, 2}},
                                           InsertCase{"End", 2, {1, 2, 9}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GxTextureAtlasTest, InsertingIntoAFullAtlasOrPastTheTotalIsRefused) {
    makeAtlas(2);
    m_atlas->insertQuad(marked(1.0f), 0);
    // The total is 1, so 0 and 1 are the only valid indices; 2 would leave a gap. updateQuad, in
    // contrast, accepts such an index and counts the gap.
    m_atlas->insertQuad(marked(2.0f), 2);
    EXPECT_EQ(m_atlas->getTotalQuads(), 1u) << "index beyond the total";
    m_atlas->insertQuad(marked(2.0f), 1);
    // The index is valid, but both slots are taken, and neither quad may move.
    m_atlas->insertQuad(marked(3.0f), 0);
    EXPECT_EQ(m_atlas->getTotalQuads(), 2u) << "no room";
    EXPECT_EQ(markAt(0), 1.0f);
    EXPECT_EQ(markAt(1), 2.0f);
}

TEST_F(GxTextureAtlasTest, RemovingMovesTheQuadsBehindDown) {
    makeAtlas(4);
    for (unsigned int i = 0; i < 3; ++i) {
        m_atlas->updateQuad(marked(static_cast<float>(i + 1)), i);
    }
    // Slots 1, 2, 3 become 2, 3, 3: the two quads behind move down and the last slot keeps its old
    // content outside the total.
    m_atlas->removeQuadAtIndex(0);
    ASSERT_EQ(m_atlas->getTotalQuads(), 2u);
    EXPECT_EQ(markAt(0), 2.0f);
    EXPECT_EQ(markAt(1), 3.0f);

    m_atlas->removeQuadAtIndex(1);
    EXPECT_EQ(m_atlas->getTotalQuads(), 1u);
    EXPECT_EQ(markAt(1), 3.0f) << "removing the last quad only lowers the count";

    m_atlas->removeQuadAtIndex(1);
    EXPECT_EQ(m_atlas->getTotalQuads(), 1u) << "no quad there";
    m_atlas->removeAllQuads();
    EXPECT_EQ(m_atlas->getTotalQuads(), 0u);
    EXPECT_EQ(markAt(0), 2.0f) << "the slots keep what they held";
}

TEST_F(GxTextureAtlasTest, ResizingKeepsTheQuadsThatFitAndZeroesNewSlots) {
    makeAtlas(3);
    for (unsigned int i = 0; i < 3; ++i) {
        m_atlas->updateQuad(marked(static_cast<float>(i + 1)), i);
    }
    EXPECT_TRUE(m_atlas->resizeCapacity(3));
    EXPECT_TRUE(m_atlas->resizeCapacity(6));
    EXPECT_EQ(m_atlas->getCapacity(), 6u);
    EXPECT_EQ(m_atlas->getTotalQuads(), 3u);
    EXPECT_EQ(markAt(2), 3.0f);
    for (unsigned int i = 3; i < 6; ++i) {
        EXPECT_TRUE(isZero(m_atlas->getQuads()[i])) << i;
    }

    // Shrinking from 6 to 2 drops the third quad, so the total has to fall from 3 to 2 along with
    // the capacity.
    EXPECT_TRUE(m_atlas->resizeCapacity(2));
    EXPECT_EQ(m_atlas->getCapacity(), 2u);
    EXPECT_EQ(m_atlas->getTotalQuads(), 2u) << "cut to the new capacity";
    EXPECT_EQ(markAt(1), 2.0f);

    EXPECT_FALSE(m_atlas->resizeCapacity(kGxTextureAtlasMaxCapacity + 1));
    EXPECT_EQ(m_atlas->getCapacity(), 2u) << "a refused capacity changes nothing";
    EXPECT_EQ(markAt(1), 2.0f);

    // 2 + 5 would be 7; the total stops at the capacity of 2.
    m_atlas->increaseTotalQuadsWith(5);
    EXPECT_EQ(m_atlas->getTotalQuads(), 2u) << "the total never passes the capacity";
    m_atlas->removeAllQuads();
    m_atlas->increaseTotalQuadsWith(1);
    EXPECT_EQ(m_atlas->getTotalQuads(), 1u);
}

// Lets one parameterised test drive three settings that each have their own setter and getter;
// setShift and getShift map the value to the call.
enum class Shift { kHue, kSaturation, kValue };

void setShift(GxTextureAtlas* atlas, Shift shift, float amount) {
    switch (shift) {
        case Shift::kHue:
            return atlas->setHue(amount);
        case Shift::kSaturation:
            return atlas->setSaturation(amount);
        case Shift::kValue:
            return atlas->setValue(amount);
    }
}

float getShift(GxTextureAtlas* atlas, Shift shift) {
    switch (shift) {
        case Shift::kHue:
            return atlas->getHue();
        case Shift::kSaturation:
            return atlas->getSaturation();
        case Shift::kValue:
            return atlas->getValue();
    }
    // Reached only with a value outside the enumeration; the function still has to return
    // something.
    return 0.0f;
}

struct ShiftCase {
    const char* name;
    Shift shift;
    float amount;
    // The uniform in the shader program that the setting ends up in.
    GxGLUniform uniform;
    float expected;
};

class GxTextureAtlasShiftTest : public GxTextureAtlasTest, public ::testing::WithParamInterface<ShiftCase> {};

// The uniform values keep the sign of the setting and drop whole turns.
TEST_P(GxTextureAtlasShiftTest, TheUniformIsTheFractionOfATurn) {
    const ShiftCase& c = GetParam();
    makeAtlas(1);
    setShift(m_atlas, c.shift, c.amount);
    // The getter returns the setting as given, -450 for example; only the uniform is reduced.
    EXPECT_EQ(getShift(m_atlas, c.shift), c.amount);
    m_atlas->setColorShift(true);
    // A quad is needed because drawing an empty atlas makes no GL call, so no uniform would be
    // sent.
    m_atlas->updateQuad(kLeftRed, 0);
    useProgram(kGxShaderPositionTextureColorShift);
    m_atlas->drawQuads();
    GxGLProgram* program = m_atlas->getShaderProgram();
    // No case expects -9, so a read that leaves the variable alone cannot pass.
    GLfloat value = -9.0f;
    glGetUniformfv(program->getProgram(), program->getUniformLocation(c.uniform), &value);
    EXPECT_NEAR(value, c.expected, 1e-6f);
}

// Hue is divided by 360, saturation and value by 100, and the whole part is dropped: -450 / 360 =
// -1.25 gives -0.25, and 130 / 100 = 1.3 gives 0.3. A full value of 100 therefore sends 0, the
// same as no shift.
INSTANTIATE_TEST_SUITE_P(
    Settings, GxTextureAtlasShiftTest,
    ::testing::Values(ShiftCase{"Hue720", Shift::kHue, 720.0f, kGxUniformHueShift, 0.0f},
                      ShiftCase{"HueMinus450", Shift::kHue, -450.0f, kGxUniformHueShift, -0.25f},
                      ShiftCase{"Hue90", Shift::kHue, 90.0f, kGxUniformHueShift, 0.25f},
                      ShiftCase{"SaturationMinus50", Shift::kSaturation, -50.0f, kGxUniformSaturationShift,
                                -0.5f},
                      ShiftCase{"Value100", Shift::kValue, 100.0f, kGxUniformValueShift, 0.0f},
                      ShiftCase{"Value130", Shift::kValue, 130.0f, kGxUniformValueShift, 0.3f}),
    [](const auto& info) { return info.param.name; });

TEST_F(GxTextureAtlasTest, TwoQuadsDrawTheirTexelsSideBySide) {
    makeAtlas(2);
    m_atlas->updateQuad(kLeftRed, 0);
    m_atlas->updateQuad(kRightGreen, 1);
    useProgram();
    m_atlas->drawQuads();
    EXPECT_TRUE(pixelNear(kGxGLTestWidth / 4, kGxGLTestHeight / 2, kRed));
    EXPECT_TRUE(pixelNear(3 * kGxGLTestWidth / 4, kGxGLTestHeight / 2, kGreen));
}

TEST_F(GxTextureAtlasTest, ARunFromAStartDrawsOnlyThoseQuads) {
    makeAtlas(2);
    m_atlas->updateQuad(kLeftRed, 0);
    m_atlas->updateQuad(kRightGreen, 1);
    useProgram();
    // The count comes first, then the start: one quad from slot 1. The left half staying clear
    // shows that slot 0 was skipped.
    m_atlas->drawNumberOfQuads(1, 1);
    EXPECT_TRUE(pixelNear(kGxGLTestWidth / 4, kGxGLTestHeight / 2, kClear));
    EXPECT_TRUE(pixelNear(3 * kGxGLTestWidth / 4, kGxGLTestHeight / 2, kGreen));
}

TEST_F(GxTextureAtlasTest, AThousandQuadsAreOneDrawCall) {
    makeAtlas(1000);
    for (unsigned int i = 0; i < 1000; ++i) {
        // Forty columns, each 2 / 40 = 0.05 wide, covered 25 times over by the 1000 quads. As 40
        // is even, i and its column are both odd or both even, so all quads in a column share one
        // colour and the first column is red whichever is drawn last.
        const float left = -1.0f + 2.0f * static_cast<float>(i % 40) / 40.0f;
        m_atlas->updateQuad(quadAt(left, left + 0.05f, -1.0f, 1.0f, i % 2 ? kGreenU : kRedU), i);
    }
    useProgram();
    // The counter is global and runs on from earlier draws, so only the difference is compared.
    const unsigned int draws = g_uNumberOfDraws;
    // Created after useProgram, so that only the calls made by the draw are counted.
    GxGLCallCounter counter;
    m_atlas->drawQuads();
    EXPECT_EQ(counter.count(GxGLCall::kDrawElements), 1u);
    EXPECT_EQ(counter.count(GxGLCall::kDrawArrays), 0u);
    EXPECT_EQ(g_uNumberOfDraws, draws + 1);
    EXPECT_TRUE(pixelNear(1, kGxGLTestHeight / 2, kRed));
}

TEST_F(GxTextureAtlasTest, NothingToDrawMakesNoGLCall) {
    makeAtlas(4);
    m_atlas->updateQuad(kLeftRed, 0);
    // With shifting on, a draw would also send the shift uniforms; the zero count shows that even
    // those are skipped when there is nothing to draw.
    m_atlas->setColorShift(true);
    useProgram(kGxShaderPositionTextureColorShift);
    const unsigned int draws = g_uNumberOfDraws;
    GxGLCallCounter counter;
    m_atlas->drawNumberOfQuads(0, 0);
    m_atlas->drawNumberOfQuads(0, 3);
    m_atlas->removeAllQuads();
    m_atlas->drawQuads();
    EXPECT_EQ(counter.total(), 0u);
    EXPECT_EQ(g_uNumberOfDraws, draws);
}

TEST_F(GxTextureAtlasTest, TheVertexBufferIsWrittenOnlyAfterAChange) {
    makeAtlas(2);
    m_atlas->updateQuad(kLeftRed, 0);
    useProgram();
    // The first draw uploads the quad and is not counted; the second finds nothing changed.
    m_atlas->drawQuads();
    GxGLCallCounter counter;
    m_atlas->drawQuads();
    EXPECT_EQ(counter.count(GxGLCall::kBufferSubData), 0u);

    // Asking for the quads counts as a change, written or not.
    m_atlas->getQuads()[0] = quadAt(-1.0f, 0.0f, -1.0f, 1.0f, kGreenU);
    counter.reset();
    m_atlas->drawQuads();
    EXPECT_EQ(counter.count(GxGLCall::kBufferSubData), 1u);
    EXPECT_EQ(counter.count(GxGLCall::kBufferData), 0u) << "the buffer keeps its store";
    EXPECT_TRUE(pixelNear(kGxGLTestWidth / 4, kGxGLTestHeight / 2, kGreen));
}

// An upload holds only the quads that draw needed; a later, longer draw of unchanged quads must still
// reach the ones behind them.
TEST_F(GxTextureAtlasTest, ALongerDrawAfterAShortOneDrawsEveryQuad) {
    makeAtlas(2);
    m_atlas->updateQuad(kLeftRed, 0);
    m_atlas->updateQuad(kRightGreen, 1);
    useProgram();
    m_atlas->drawNumberOfQuads(1, 0);
    EXPECT_TRUE(pixelNear(3 * kGxGLTestWidth / 4, kGxGLTestHeight / 2, kClear));
    // No quad has changed since the short draw, so the atlas has to know how many quads the buffer
    // holds, not just whether something changed.
    m_atlas->drawQuads();
    EXPECT_TRUE(pixelNear(kGxGLTestWidth / 4, kGxGLTestHeight / 2, kRed));
    EXPECT_TRUE(pixelNear(3 * kGxGLTestWidth / 4, kGxGLTestHeight / 2, kGreen));
}

TEST_F(GxTextureAtlasTest, QuadsKeptAcrossAResizeStillDraw) {
    makeAtlas(1);
    m_atlas->updateQuad(kLeftRed, 0);
    useProgram();
    // Puts quad 0 in the buffer before the resize. It is not set again afterwards, yet has to
    // appear in the last draw.
    m_atlas->drawQuads();
    ASSERT_TRUE(m_atlas->resizeCapacity(2));
    m_atlas->insertQuad(kRightGreen, 1);
    m_atlas->drawQuads();
    EXPECT_TRUE(pixelNear(kGxGLTestWidth / 4, kGxGLTestHeight / 2, kRed));
    EXPECT_TRUE(pixelNear(3 * kGxGLTestWidth / 4, kGxGLTestHeight / 2, kGreen));
}

TEST_F(GxTextureAtlasTest, AHalfTurnOfHueDrawsRedAsCyan) {
    makeAtlas(1);
    m_atlas->updateQuad(kLeftRed, 0);
    m_atlas->setHue(180.0f);
    m_atlas->setColorShift(true);
    useProgram(kGxShaderPositionTextureColorShift);
    m_atlas->drawQuads();
    // Half a turn, 180 / 360 = 0.5, takes red at hue 0 to cyan at full saturation and value. The
    // tolerance of 3 allows for rounding in the shader's colour conversion.
    EXPECT_TRUE(pixelNear(kGxGLTestWidth / 4, kGxGLTestHeight / 2, {0, 255, 255, 255}, 3));

    // The hue is still 180 in the atlas; with the flag off and the plain program in use it has no
    // effect.
    m_atlas->setColorShift(false);
    useProgram();
    m_atlas->drawQuads();
    EXPECT_TRUE(pixelNear(kGxGLTestWidth / 4, kGxGLTestHeight / 2, kRed)) << "shifting off";
}

TEST_F(GxTextureAtlasTest, SetQuadsCopiesTheWholeCapacity) {
    makeAtlas(2);
    const gxV3F_C4B_T2F_Quad quads[2] = {marked(4.0f), marked(5.0f)};
    // Copies as many quads as the capacity, so the array must hold at least that many. The total
    // stays 0, so drawQuads would draw nothing until the total is raised.
    m_atlas->setQuads(quads);
    EXPECT_EQ(markAt(0), 4.0f);
    EXPECT_EQ(markAt(1), 5.0f);
    EXPECT_EQ(m_atlas->getTotalQuads(), 0u);
}

}  // namespace
}  // namespace gx::test
