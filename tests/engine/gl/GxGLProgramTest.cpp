/*
 * Checks how a shader program wrapper finds its uniforms, fills the built-in ones and avoids
 * uploads that would change nothing. Most tests link a small program, make it current, then create
 * a call counter and watch which GL calls the next setters cause; reading a uniform back from GL
 * confirms what actually arrived. The order matters: locations exist only after linking and
 * updateUniforms(), and a counter made too early would also count the set-up. Failure paths cover
 * missing locations, a failed link and a shader that does not compile.
 */
#include "engine/gl/GxGLProgram.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/gl/GxGLStateCache.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/math/GxMatrixStack.h"
#include "tests/support/GxGLCallCounter.h"
#include "tests/support/GxGLTest.h"

namespace gx::test {
namespace {

// The varying carries its own precision because fragment shaders in OpenGL ES have no default one
// for floats.
const char* const kPlainFragment = R"(
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// A program whose vertex stage feeds the given expression of built-in uniforms into the colour, so
// that exactly the uniforms it names stay active after linking.
GxGLProgram* programUsing(const std::string& expression) {
    // The GX_ names are used without being declared, so the declarations have to be added when the
    // source is compiled. GX_MVPMatrix is active in each of these programs, whatever the
    // expression says.
    const std::string vertex =
        "attribute vec4 a_position;\n"
        "varying lowp vec4 v_color;\n"
        "void main() {\n"
        "    gl_Position = GX_MVPMatrix * a_position;\n"
        "    v_color = " +
        expression + ";\n}\n";
    auto* program = new GxGLProgram();
    // The caller gets a program it does not own and must not release.
    program->autorelease();
    program->initWithVertexShaderByteArray(vertex.c_str(), kPlainFragment);
    // Attribute locations take effect at the next link, so this has to come before it.
    program->addAttribute(kGxAttributeNamePosition, kGxVertexAttribPosition);
    EXPECT_TRUE(program->link());
    // Looks up the locations, which GL assigns during linking.
    program->updateUniforms();
    return program;
}

GxVec4 uniformValue(const GxGLProgram* program, GxGLUniform uniform) {
    GLfloat values[4] = {};
    // Asks GL and not the wrapper's own cache, so a value that was remembered but never uploaded
    // would be noticed.
    glGetUniformfv(program->getProgram(), program->getUniformLocation(uniform), values);
    return GxVec4{values[0], values[1], values[2], values[3]};
}

void expectVec4Near(const GxVec4& actual, const GxVec4& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
    EXPECT_NEAR(actual.w, expected.w, 1e-6f);
}

class GxGLProgramTest : public GxGLTest {
protected:
    void TearDown() override {
        // The installed source captures the fixture, so it must be removed before the fixture is
        // destroyed.
        gxGLSetShaderTimeSource(nullptr);
        GxGLTest::TearDown();
    }

    // Counts how often the director's values are read.
    void installShaderTime(unsigned int frames, double interval) {
        gxGLSetShaderTimeSource([this, frames, interval] {
            // Counting happens inside the source, so a program that needs no time should leave the
            // count at zero.
            ++timeReads;
            return GxShaderTime{frames, interval};
        });
    }

    // Starts at zero in each test, because the framework creates a new fixture object for each.
    int timeReads = 0;
};

TEST_F(GxGLProgramTest, SettingAUniformToTheValueItHoldsUploadsNothing) {
    GxGLProgram* program =
        GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionTextureColorShift);
    program->use();
    const GLint hue = program->getUniformLocationForName("GX_Hue_Shift");
    ASSERT_GE(hue, 0);
    // Looking a uniform up by name and by its index has to lead to the same location, or the two
    // would keep separate cached values.
    EXPECT_EQ(hue, program->getUniformLocation(kGxUniformHueShift));

    GxGLCallCounter counter;
    program->setUniformLocationWith1f(hue, 0.0f);  // what updateUniforms left there
    EXPECT_EQ(counter.count(GxGLCall::kUniform1f), 0u);
    program->setUniformLocationWith1f(hue, 0.25f);
    program->setUniformLocationWith1f(hue, 0.25f);
    // Two equal calls make one upload.
    EXPECT_EQ(counter.count(GxGLCall::kUniform1f), 1u);
    program->setUniformLocationWith1f(hue, -0.25f);
    EXPECT_EQ(counter.count(GxGLCall::kUniform1f), 2u);

    GLfloat uploaded = 0.0f;
    // 0.25 and its negative are exact in binary, so the value can be compared without a tolerance.
    glGetUniformfv(program->getProgram(), hue, &uploaded);
    EXPECT_EQ(uploaded, -0.25f);
}

TEST_F(GxGLProgramTest, UnchangedMatricesAreNotSentAgain) {
    // With the product used for the position, three matrices are active: projection, model-view
    // and their product.
    GxGLProgram* program = programUsing("GX_PMatrix[0] + GX_MVMatrix[0]");
    program->use();
    // The first call may upload; it fills the cache that the counted calls are compared with.
    program->setUniformsForBuiltins();

    GxGLCallCounter counter;
    program->setUniformsForBuiltins();
    EXPECT_EQ(counter.total(), 0u);

    // Moving the model-view changes it and the product; the projection stays as it was.
    gxGLTranslatef(1.0f, 2.0f, 0.0f);
    program->setUniformsForBuiltins();
    // One for the model-view and one for the product. Three would mean the unchanged projection
    // was sent again.
    EXPECT_EQ(counter.count(GxGLCall::kUniformMatrix4fv), 2u);

    GLfloat mvp[16] = {};
    glGetUniformfv(program->getProgram(), program->getUniformLocation(kGxUniformMVPMatrix), mvp);
    // Matrices are stored by columns, so the translation of 1 and 2 sits at indices 12 and 13.
    EXPECT_EQ(mvp[12], 1.0f);
    EXPECT_EQ(mvp[13], 2.0f);
}

TEST_F(GxGLProgramTest, TheValueCacheComparesLengthAsWellAsBytes) {
    // Never compiled or linked: the cache works on locations and bytes alone.
    GxGLProgram program;
    // Both lengths start at the same byte, so going from 4 to 8 leaves the first four equal and
    // only the length can reveal the change.
    const unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const struct {
        GLint location;
        std::size_t length;
        bool changed;
    } steps[] = {
        {-1, 4, false},  // nothing is ever kept for "not present"
        {3, 4, true},   {3, 4, false}, {3, 8, true},
        {3, 8, false},  {3, 4, true},  // shorter again: the entry now holds 4 bytes
        {4, 4, true},                  // another location has its own entry
    };
    for (const auto& step : steps) {
        // The result tells the setter whether an upload is needed, and the call also records the
        // new bytes.
        EXPECT_EQ(program.updateUniformLocation(step.location, bytes, step.length), step.changed)
            << "location " << step.location << ", " << step.length << " bytes";
    }
}

TEST_F(GxGLProgramTest, SettersIgnoreAMissingLocation) {
    GxGLProgram* program = GxShaderCache::sharedShaderCache()->programForKey(kGxShaderPositionColor);
    program->use();
    const GLfloat values[16] = {};
    // GL itself ignores location -1, so the absence of an error would not be enough; the count
    // shows that the setters return before calling it.
    GxGLCallCounter counter;
    program->setUniformLocationWith1i(-1, 1);
    program->setUniformLocationWith1f(-1, 1.0f);
    program->setUniformLocationWith4f(-1, 1.0f, 2.0f, 3.0f, 4.0f);
    program->setUniformLocationWith4fv(-1, values, 1);
    program->setUniformLocationWithMatrix4fv(-1, values, 1);
    EXPECT_EQ(counter.total(), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Which time uniforms a program uses decides whether the director is asked and what is uploaded.
struct TimeCase {
    const char* expression;
    // Must agree with the uniforms named in the expression, since the test derives its expected
    // counts from these flags.
    bool time, sinTime, cosTime;
};

class GxGLProgramTimeTest : public GxGLProgramTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(GxGLProgramTimeTest, SetsExactlyThePresentTimeUniforms) {
    const TimeCase& c = GetParam();
    GxGLProgram* program = programUsing(c.expression);
    program->use();
    installShaderTime(30, 1.0 / 60.0);
    // 30 frames of 1/60 second each make half a second.
    const float t = 0.5f;

    GxGLCallCounter counter;
    program->setUniformsForBuiltins();
    const unsigned int present = int(c.time) + int(c.sinTime) + int(c.cosTime);
    // One read serves all the time uniforms of the program, so even three of them ask the director
    // once.
    EXPECT_EQ(timeReads, present > 0 ? 1 : 0);
    EXPECT_EQ(counter.count(GxGLCall::kUniform4f), present);
    // The linker drops a uniform that no shader uses, and its location is then -1.
    EXPECT_EQ(program->getUniformLocation(kGxUniformTime) != -1, c.time);
    EXPECT_EQ(program->getUniformLocation(kGxUniformSinTime) != -1, c.sinTime);
    EXPECT_EQ(program->getUniformLocation(kGxUniformCosTime) != -1, c.cosTime);
    if (c.time) {
        // For half a second this is 0.05, 0.5, 1 and 2.
        expectVec4Near(uniformValue(program, kGxUniformTime), {t / 10.0f, t, 2.0f * t, 4.0f * t});
    }
    if (c.sinTime) {
        // Only the last component is a sine; the first three are plain fractions of the time, here
        // 0.0625, 0.125 and 0.25.
        expectVec4Near(uniformValue(program, kGxUniformSinTime), {t / 8.0f, t / 4.0f, t / 2.0f, std::sin(t)});
    }
    if (c.cosTime) {
        expectVec4Near(uniformValue(program, kGxUniformCosTime), {t / 8.0f, t / 4.0f, t / 2.0f, std::cos(t)});
    }
}

INSTANTIATE_TEST_SUITE_P(Uses, GxGLProgramTimeTest,
                         ::testing::Values(TimeCase{"vec4(1.0)", false, false, false},
                                           TimeCase{"GX_SinTime", false, true, false},
                                           TimeCase{"GX_Time + GX_CosTime", true, false, true},
                                           TimeCase{"GX_Time + GX_SinTime + GX_CosTime", true, true, true}));

TEST_F(GxGLProgramTest, WithoutADirectorTheShaderTimeIsZero) {
    GxGLProgram* program = programUsing("GX_Time");
    program->use();
    program->setUniformsForBuiltins();
    expectVec4Near(uniformValue(program, kGxUniformTime), {0.0f, 0.0f, 0.0f, 0.0f});
}

TEST_F(GxGLProgramTest, Random01TakesFourFreshDrawsInOrder) {
    GxGLProgram* program = programUsing("GX_Random01");
    program->use();
    // The same seed is set twice: once to note the four numbers in advance and once for the
    // program to draw them itself. An extra draw in between, or another order, would shift the
    // components.
    std::srand(7);
    float expected[4];
    for (float& value : expected) {
        // Dividing by 2 to the power 31 brings the result of rand() into the range from 0 to 1.
        value = static_cast<float>(std::rand()) / 2147483648.0f;
    }
    std::srand(7);
    program->setUniformsForBuiltins();
    expectVec4Near(uniformValue(program, kGxUniformRandom01),
                   {expected[0], expected[1], expected[2], expected[3]});
}

TEST_F(GxGLProgramTest, AFailedLinkLeavesAnInertProgram) {
    // Each shader is valid alone, but v_shared has two components here and three in the fragment
    // shader, so the error appears only when they are linked.
    const char* vertex =
        "attribute vec4 a_position;\nvarying vec2 v_shared;\n"
        "void main() { v_shared = a_position.xy; gl_Position = a_position; }\n";
    const char* fragment = "varying vec3 v_shared;\nvoid main() { gl_FragColor = vec4(v_shared, 1.0); }\n";
    GxGLProgram program;
    program.initWithVertexShaderByteArray(vertex, fragment);

    ::testing::internal::CaptureStdout();
    const bool linked = program.link();
    const std::string log = ::testing::internal::GetCapturedStdout();
    // Checked after the capture has ended, so that a failure message is not swallowed by it.
    EXPECT_FALSE(linked);
    EXPECT_EQ(program.getProgram(), 0u);
    EXPECT_NE(log.find("does not link"), std::string::npos) << log;

    // Must be harmless without a GL program and leave each location at -1, which is what makes the
    // setters below do nothing.
    program.updateUniforms();
    for (int uniform = 0; uniform < kGxUniformCount; ++uniform) {
        EXPECT_EQ(program.getUniformLocation(static_cast<GxGLUniform>(uniform)), -1);
    }
    GxGLCallCounter counter;
    program.setUniformsForBuiltins();
    program.setUniformLocationWith1f(program.getUniformLocationForName("v_shared"), 1.0f);
    EXPECT_EQ(counter.total(), 0u);
}

TEST_F(GxGLProgramTest, ReleasingTheCurrentProgramForgetsIt) {
    // Not autoreleased, so the release() below drops the last reference and deletes the program at
    // once.
    auto* program = new GxGLProgram();
    GxShaderCache::sharedShaderCache()->loadDefaultShader(program, kGxShaderTypePositionColor);
    // Kept aside because the wrapper no longer exists when the name is used again.
    const GLuint name = program->getProgram();
    ASSERT_NE(name, 0u);
    program->use();

    GxGLCallCounter counter;
    program->release();
    EXPECT_EQ(counter.count(GxGLCall::kDeleteProgram), 1u);
    // GL may hand the same name to the next program; using it must reach GL.
    gxGLUseProgram(name);
    // If the state cache still took the deleted program for the current one, it would skip this
    // call and the count would be 0.
    EXPECT_EQ(counter.count(GxGLCall::kUseProgram), 1u);
    // Leaves no program current for the tests that follow.
    gxGLUseProgram(0);
}

using GxGLProgramDeathTest = GxGLProgramTest;

// The log goes to standard output; the death test reads standard error, so the child joins the two.
TEST_F(GxGLProgramDeathTest, AShaderThatDoesNotCompileLogsWhyAndAborts) {
    // Runs the child as a fresh process instead of a bare fork, which matters when a GL driver has
    // started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The missing semicolon stops the vertex shader, so the null fragment source does not matter.
    // The compiler's wording differs between drivers, so the pattern asks only for "error" after
    // the fixed part.
    EXPECT_DEATH(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            GxGLProgram program;
            program.initWithVertexShaderByteArray("void main() { gl_Position = vec4(1.0) }\n", nullptr);
        },
        "Gx: GxGLProgram: the vertex shader does not compile:\n.*error");
}

}  // namespace
}  // namespace gx::test
