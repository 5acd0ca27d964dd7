/*
 * Checks that the built-in shader programs link, keep their attributes in fixed slots and compute
 * the expected pixels. A pixel test fetches a program by key, sets the uniforms and textures it
 * needs, fills the viewport through drawQuad and compares single pixels with values worked out by
 * hand. Blending is off throughout, so a pixel holds what the shader wrote. The colour shift runs
 * as a parameterised suite, with each table row drawn by the built-in program and by a
 * medium-precision build of the same source.
 */
#include "engine/gl/GxShaderCache.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxShaders.h"
#include "tests/support/GxGLTest.h"

namespace gx::test {
namespace {

// Kept by hand, apart from the cache: a new built-in program is covered by the link test only once
// its key is added here.
const char* const kAllKeys[] = {
    kGxShaderPositionTextureColor,
    kGxShaderPositionTextureColorAlphaTest,
    kGxShaderPositionTextureColorShift,
    kGxShaderPositionColor,
    kGxShaderPositionTexture,
    kGxShaderPositionTextureUColor,
    kGxShaderPositionTextureA8Color,
    kGxShaderPositionUColor,
    kGxShaderPositionLengthTextureColor,
    kGxShaderSwitchMask,
};

// Fills the viewport with one quad: positions straight in clip space (the matrix stacks are identities
// after the fixture's invalidation), one vertex colour, texture coordinates from lo to hi on both axes.
void drawQuad(GxGLProgram* program, gxColor4B color, float lo = 0.0f, float hi = 1.0f) {
    // Must come before the uniforms, because GL sets uniforms on the program in use.
    program->use();
    program->setUniformsForBuiltins();
    // All three arrays are enabled for every program; one that lacks a colour or texture attribute
    // simply does not read that array.
    gxGLEnableVertexAttribs(kGxVertexAttribFlagPosColorTex);
    // Triangle strip order: bottom left, bottom right, top left, top right. The texture
    // coordinates below follow the same order.
    const GLfloat positions[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat texCoords[] = {lo, lo, hi, lo, lo, hi, hi, hi};
    const gxColor4B colors[] = {color, color, color, color};
    // These are client-side arrays, which GL reads during glDrawArrays, so they must stay alive
    // until that call. No array buffer may be bound, or the pointers would be taken as offsets
    // into it.
    glVertexAttribPointer(kGxVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
    // GL_TRUE maps the bytes 0 to 255 onto 0 to 1 for the shader.
    glVertexAttribPointer(kGxVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colors);
    glVertexAttribPointer(kGxVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

class GxShaderCacheTest : public GxGLTest {
protected:
    void SetUp() override {
        GxGLTest::SetUp();
        cache = GxShaderCache::sharedShaderCache();
        ASSERT_NE(cache, nullptr);
        // This pair replaces the pixel, so the expected colours need no allowance for what was
        // there before.
        gxGLBlendFunc(GL_ONE, GL_ZERO);
    }

    GxShaderCache* cache = nullptr;
};

TEST_F(GxShaderCacheTest, EveryBuiltInProgramLinksUnderItsKey) {
    for (const char* key : kAllKeys) {
        GxGLProgram* program = cache->programForKey(key);
        ASSERT_NE(program, nullptr) << key;
        EXPECT_NE(program->getProgram(), 0u) << key;
        GLint linked = GL_FALSE;
        glGetProgramiv(program->getProgram(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << key;
    }
    // An unknown key and a null key both give null, so a caller has to be ready for it.
    EXPECT_EQ(cache->programForKey("ShaderNoSuchThing"), nullptr);
    EXPECT_EQ(cache->programForKey(nullptr), nullptr);
}

TEST_F(GxShaderCacheTest, AttributesSitInTheirFixedSlots) {
    // The numbers are the locations GL reports; -1 means that the program has no such active
    // attribute.
    const struct {
        const char* key;
        GLint position, color, texCoord;
    } cases[] = {
        {kGxShaderPositionTextureColor, 0, 1, 2},       {kGxShaderPositionColor, 0, 1, -1},
        {kGxShaderPositionTexture, 0, -1, 2},           {kGxShaderPositionUColor, 0, -1, -1},
        {kGxShaderPositionLengthTextureColor, 0, 1, 2},
    };
    for (const auto& c : cases) {
        const GLuint name = cache->programForKey(c.key)->getProgram();
        EXPECT_EQ(glGetAttribLocation(name, kGxAttributeNamePosition), c.position) << c.key;
        EXPECT_EQ(glGetAttribLocation(name, kGxAttributeNameColor), c.color) << c.key;
        EXPECT_EQ(glGetAttribLocation(name, kGxAttributeNameTexCoord), c.texCoord) << c.key;
    }
}

TEST_F(GxShaderCacheTest, PurgeDropsTheProgramsAndTheNextCacheBuildsThemAgain) {
    GxGLProgram* before = cache->programForKey(kGxShaderPositionColor);
    // Keeps the old program alive across the purge. Without this reference it could be freed, and
    // the new program might get the same address, which would make the comparison below
    // meaningless.
    before->retain();
    GxShaderCache::purgeSharedShaderCache();
    // Only the test's reference is left, which shows that the cache gave up its own.
    EXPECT_EQ(before->retainCount(), 1u);
    // The fixture's cache pointer was fetched before the purge, so the rest of the test uses the
    // one fetched here.
    GxShaderCache* rebuilt = GxShaderCache::sharedShaderCache();
    GxGLProgram* after = rebuilt->programForKey(kGxShaderPositionColor);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_NE(after->getProgram(), 0u);
    before->release();
}

// One texel colour and vertex colour in, one pixel out, for every stage but the colour shift.
TEST_F(GxShaderCacheTest, EachProgramDrawsWhatItsStagesCompute) {
    const gxColor4B texel = {200, 100, 50, 255};
    GxGLTestTexture texture(1, 1, {texel});
    const int mid = kGxGLTestWidth / 2;

    // Texture times vertex colour: 200 x 128 / 255 is about 100, and the other channels are
    // multiplied by one. The A8 program takes only alpha from the texel, so the result is the pure
    // vertex red. The texture program ignores the vertex colour, here all zeros.
    const struct {
        const char* key;
        gxColor4B vertexColor;
        gxColor4B expected;
    } cases[] = {
        {kGxShaderPositionTextureColor, {128, 255, 255, 255}, {100, 100, 50, 255}},
        {kGxShaderPositionColor, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {kGxShaderPositionTexture, {0, 0, 0, 0}, texel},
        {kGxShaderPositionTextureA8Color, {255, 0, 0, 255}, {255, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        gxGLBindTexture2D(texture.name());
        drawQuad(cache->programForKey(c.key), c.vertexColor);
        EXPECT_TRUE(pixelNear(mid, mid, c.expected));
    }
}

TEST_F(GxShaderCacheTest, UniformColourProgramsMultiplyByUColor) {
    GxGLTestTexture texture(1, 1, {{200, 100, 50, 255}});
    GxGLProgram* textured = cache->programForKey(kGxShaderPositionTextureUColor);
    textured->use();
    textured->setUniformLocationWith4f(textured->getUniformLocationForName("u_color"), 0.5f, 1.0f, 1.0f,
                                       1.0f);
    // Texel, uniform and vertex colour all multiply: red is 200 x 0.5 = 100, and blue is 50 x 128
    // / 255, about 25. The value of u_color stays with the program when drawQuad puts it in use
    // again.
    drawQuad(textured, {255, 255, 128, 255});
    EXPECT_TRUE(pixelNear(10, 10, {100, 100, 25, 255}));

    GxGLProgram* plain = cache->programForKey(kGxShaderPositionUColor);
    plain->use();
    plain->setUniformLocationWith4f(plain->getUniformLocationForName("u_color"), 0.0f, 1.0f, 0.0f, 1.0f);
    // The red vertices must not show, since this program takes its colour from u_color alone.
    drawQuad(plain, {255, 0, 0, 255});
    EXPECT_TRUE(pixelNear(10, 10, {0, 255, 0, 255}));
}

TEST_F(GxShaderCacheTest, AlphaTestDiscardsTexelsAtOrBelowTheThreshold) {
    // The alphas are 1 and 64 / 255, about 0.25, on either side of the threshold of 0.5. The
    // second texel is discarded, so its half of the frame keeps the cleared zeros.
    GxGLTestTexture texture(2, 1, {{255, 0, 0, 255}, {64, 0, 0, 64}});
    GxGLProgram* program = cache->programForKey(kGxShaderPositionTextureColorAlphaTest);
    program->use();
    program->setUniformLocationWith1f(program->getUniformLocationForName("GX_alpha_value"), 0.5f);
    drawQuad(program, {255, 255, 255, 255});
    // A quarter and three quarters of the width are the centres of the two texels, away from the
    // border between them.
    EXPECT_TRUE(pixelNear(kGxGLTestWidth / 4, 10, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(kGxGLTestWidth * 3 / 4, 10, {0, 0, 0, 0}));
}

TEST_F(GxShaderCacheTest, LengthProgramPremultipliesAndMasksOutsideTheUnitCircle) {
    // With coordinates from -1 to 1, a fragment's texture coordinate is its offset from the
    // centre. Its length is near 0 in the middle, and about 1.35 at pixel (1, 1), which is outside
    // the circle. In the middle, red 255 times alpha 128 / 255 gives 128.
    drawQuad(cache->programForKey(kGxShaderPositionLengthTextureColor), {255, 0, 0, 128}, -1.0f, 1.0f);
    EXPECT_TRUE(pixelNear(kGxGLTestWidth / 2, kGxGLTestHeight / 2, {128, 0, 0, 128}));
    EXPECT_TRUE(pixelNear(1, 1, {0, 0, 0, 0}));
}

TEST_F(GxShaderCacheTest, SwitchMaskTakesItsAlphaFromTheTextureOnUnitTwo) {
    GxGLTestTexture texture(1, 1, {{200, 100, 50, 255}});
    GxGLTestTexture mask(1, 1, {{0, 0, 0, 128}});
    gxGLBindTexture2DN(2, mask.name());
    // Bound last, so unit 0 is the active one again when the quad is drawn.
    gxGLBindTexture2DN(0, texture.name());
    drawQuad(cache->programForKey(kGxShaderSwitchMask), {255, 255, 255, 255});
    // Only alpha comes from the mask; the colour is not multiplied by it and stays as in the
    // texture.
    EXPECT_TRUE(pixelNear(10, 10, {200, 100, 50, 128}));
    gxGLBindTexture2DN(2, 0);
}

// The colour shift. Six texels side by side; each case lists what each one must become.
constexpr int kShiftTexels = 6;
// A pure primary, two mixed colours with different dominant channels, and a grey, black and white.
// The last three have no hue, so a hue shift must leave them alone.
const std::vector<gxColor4B> kShiftTexture = {
    {255, 0, 0, 255},     {200, 100, 50, 255}, {30, 60, 90, 255},
    {128, 128, 128, 255}, {0, 0, 0, 255},      {255, 255, 255, 255},
};

struct ShiftCase {
    const char* name;
    float hue;         // turns
    float saturation;  // -1..1
    float value;       // -1..1
    // In the order of kShiftTexture, so that expected[i] belongs to texel i.
    gxColor4B expected[kShiftTexels];
};

// A case traced through, saturation plus 50 percent on (200, 100, 50): the lightness is 125 and S
// is 150 / 250 = 0.6, halfway to 1 is 0.8, so the channels spread 100 to either side, from 25 to
// 225. Green keeps its place a third of the way up, at about 92. Grey has no hue and is treated as
// red, so it becomes (191, 64, 64). Black and white have no room to spread and stay.
const ShiftCase kShiftCases[] = {
    {"NoShift",
     0.0f,
     0.0f,
     0.0f,
     {{255, 0, 0, 255},
      {200, 100, 50, 255},
      {30, 60, 90, 255},
      {128, 128, 128, 255},
      {0, 0, 0, 255},
      {255, 255, 255, 255}}},
    // Grey at the lightness (max + min) / 2.
    {"SaturationMinus99_9Percent",
     0.0f,
     -0.999f,
     0.0f,
     {{128, 128, 128, 255},
      {125, 125, 125, 255},
      {60, 60, 60, 255},
      {128, 128, 128, 255},
      {0, 0, 0, 255},
      {255, 255, 255, 255}}},
    {"SaturationMinus100Percent",
     0.0f,
     -1.0f,
     0.0f,
     {{128, 128, 128, 255},
      {125, 125, 125, 255},
      {60, 60, 60, 255},
      {128, 128, 128, 255},
      {0, 0, 0, 255},
      {255, 255, 255, 255}}},
    // Halfway to full saturation around the same lightness: (30, 60, 90) has S = 0.5, so 0.75.
    {"SaturationPlus50Percent",
     0.0f,
     0.5f,
     0.0f,
     {{255, 0, 0, 255},
      {225, 92, 25, 255},
      {15, 60, 105, 255},
      {191, 64, 64, 255},
      {0, 0, 0, 255},
      {255, 255, 255, 255}}},
    // v + (1 - v) x channel.
    {"ValuePlus50Percent",
     0.0f,
     0.0f,
     0.5f,
     {{255, 128, 128, 255},
      {228, 178, 153, 255},
      {143, 158, 173, 255},
      {192, 192, 192, 255},
      {128, 128, 128, 255},
      {255, 255, 255, 255}}},
    // channel x (1 + v).
    {"ValueMinus50Percent",
     0.0f,
     0.0f,
     -0.5f,
     {{128, 0, 0, 255},
      {100, 50, 25, 255},
      {15, 30, 45, 255},
      {64, 64, 64, 255},
      {0, 0, 0, 255},
      {128, 128, 128, 255}}},
    {"ValuePlus100Percent",
     0.0f,
     0.0f,
     1.0f,
     {{255, 255, 255, 255},
      {255, 255, 255, 255},
      {255, 255, 255, 255},
      {255, 255, 255, 255},
      {255, 255, 255, 255},
      {255, 255, 255, 255}}},
    {"ValueMinus100Percent",
     0.0f,
     0.0f,
     -1.0f,
     {{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}}},
    // A third of a turn sends red to green, green to blue and blue to red: (r, g, b) -> (b, r, g).
    {"HuePlus120Degrees",
     1.0f / 3.0f,
     0.0f,
     0.0f,
     {{0, 255, 0, 255},
      {50, 200, 100, 255},
      {90, 30, 60, 255},
      {128, 128, 128, 255},
      {0, 0, 0, 255},
      {255, 255, 255, 255}}},
    {"HueMinus120Degrees",
     -1.0f / 3.0f,
     0.0f,
     0.0f,
     {{0, 0, 255, 255},
      {100, 50, 200, 255},
      {60, 90, 30, 255},
      {128, 128, 128, 255},
      {0, 0, 0, 255},
      {255, 255, 255, 255}}},
};

// GoogleTest finds this overload through the type's namespace and uses it to print parameters,
// which gives a readable name instead of the bytes of the struct.
void PrintTo(const ShiftCase& c, std::ostream* os) {
    *os << c.name;
}

// The built-in program, or the same source built as if the GL had no high-precision fragment floats.
enum class ShiftPrecision { kBuiltIn, kMediumFallback };

void PrintTo(ShiftPrecision precision, std::ostream* os) {
    *os << (precision == ShiftPrecision::kBuiltIn ? "built-in" : "medium-precision fallback");
}

// The parameter interface is mixed in separately because the GL set-up has to come from GxGLTest,
// which fills the place of the test base class.
class GxColorShiftTest : public GxGLTest,
                         public ::testing::WithParamInterface<std::tuple<ShiftCase, ShiftPrecision>> {
protected:
    void SetUp() override {
        GxGLTest::SetUp();
        gxGLBlendFunc(GL_ONE, GL_ZERO);
    }

    // The caller must not release the result in either case: the cache keeps the built-in program,
    // and the fallback is autoreleased.
    GxGLProgram* shiftProgram(ShiftPrecision precision) {
        if (precision == ShiftPrecision::kBuiltIn) {
            return GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTextureColorShift);
        }
        std::string source = kGxPositionTextureColorShiftFrag;
        const std::string macro = "GL_FRAGMENT_PRECISION_HIGH";
        // Renaming the macro makes the shader's check for it fail, so the other precision branch
        // is compiled. Only the first occurrence is replaced, and the name has to be in the
        // source: if find came back empty-handed, replace would throw.
        source.replace(source.find(macro), macro.size(), "GX_NO_SUCH_PRECISION");
        // Built like the built-in one, from the altered source.
        auto* fallback = new GxGLProgram();
        fallback->autorelease();
        fallback->initWithVertexShaderByteArray(kGxPositionTextureColorVert, source.c_str());
        // Attribute slots take effect when the program is linked, so they have to be set before
        // link().
        fallback->addAttribute(kGxAttributeNamePosition, kGxVertexAttribPosition);
        fallback->addAttribute(kGxAttributeNameColor, kGxVertexAttribColor);
        fallback->addAttribute(kGxAttributeNameTexCoord, kGxVertexAttribTexCoords);
        EXPECT_TRUE(fallback->link());
        // Uniform locations exist only after linking, so this has to follow link().
        fallback->updateUniforms();
        return fallback;
    }
};

TEST_P(GxColorShiftTest, ShiftsEveryTexelAsSpecified) {
    const ShiftCase& c = std::get<0>(GetParam());
    GxGLTestTexture texture(kShiftTexels, 1, kShiftTexture);
    GxGLProgram* program = shiftProgram(std::get<1>(GetParam()));
    // The program must be in use before its three shift uniforms are set.
    program->use();
    program->setUniformLocationWith1f(program->getUniformLocationForName("GX_Hue_Shift"), c.hue);
    program->setUniformLocationWith1f(program->getUniformLocationForName("GX_Saturation_Shift"),
                                      c.saturation);
    program->setUniformLocationWith1f(program->getUniformLocationForName("GX_Value_Shift"), c.value);
    gxGLBindTexture2D(texture.name());
    // White vertices leave the shifted colour unmultiplied.
    drawQuad(program, {255, 255, 255, 255});
    for (int i = 0; i < kShiftTexels; ++i) {
        // The centre of texel i on screen, away from its neighbours. With 64 pixels across, texel
        // 0 gives 64 / 12 = 5 and texel 5 gives 704 / 12 = 58.
        const int x = (2 * i + 1) * kGxGLTestWidth / (2 * kShiftTexels);
        EXPECT_TRUE(pixelNear(x, kGxGLTestHeight / 2, c.expected[i])) << "texel " << i;
    }
}

// Combines each of the ten cases with both precisions, which makes twenty tests.
INSTANTIATE_TEST_SUITE_P(Cases, GxColorShiftTest,
                         ::testing::Combine(::testing::ValuesIn(kShiftCases),
                                            ::testing::Values(ShiftPrecision::kBuiltIn,
                                                              ShiftPrecision::kMediumFallback)),
                         [](const ::testing::TestParamInfo<GxColorShiftTest::ParamType>& info) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores, which is why the case is spelt 99_9. The suffix keeps
                             // the two precisions apart, as in NoShift and NoShiftMediump.
                             const std::string name = std::get<0>(info.param).name;
                             return name +
                                    (std::get<1>(info.param) == ShiftPrecision::kBuiltIn ? "" : "Mediump");
                         });

}  // namespace
}  // namespace gx::test
