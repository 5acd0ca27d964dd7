/*
 * Checks that the state wrappers issue a GL call only when the recorded state has to change, and
 * that the record still agrees with GL after deletions and invalidations. A test first brings the
 * state to a known point, then starts a GxGLCallCounter, repeats or varies the calls, and compares
 * the counts and, in many tests, GL's own answers. The record outlives a single test, so the
 * fixture puts arrays and blending back through the same wrappers. A derived fixture adds two
 * vertex array objects and skips its tests where GL has none.
 */
#include "engine/gl/GxGLStateCache.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/gl/GxGLProgram.h"
#include "engine/gl/GxShaderCache.h"
#include "engine/math/GxMatrixStack.h"
#include "tests/support/GxGLCallCounter.h"
#include "tests/support/GxGLTest.h"

namespace gx::test {
namespace {

// GL leaves the output alone when it rejects a query, so the starting -1 then fails the comparison
// instead of passing for a binding of 0.
GLint glInteger(GLenum query) {
    GLint value = -1;
    glGetIntegerv(query, &value);
    return value;
}

class GxGLStateCacheTest : public GxGLTest {
protected:
    // Going through the wrappers, not raw GL, changes the record and GL together; a raw call here
    // would leave the next test with a record that is out of step.
    void TearDown() override {
        gxGLEnableVertexAttribs(kGxVertexAttribFlagNone);
        gxGLBlendFunc(GL_ONE, GL_ZERO);
        GxGLTest::TearDown();
    }

    // The key has to be a built-in one: programForKey returns null for an unknown key and the
    // result is used unchecked.
    GLuint programName(const char* key) {
        return GxShaderCache::sharedShaderCache()->programForKey(key)->getProgram();
    }
};

TEST_F(GxGLStateCacheTest, UsingTheCurrentProgramAgainIssuesNothing) {
    const GLuint first = programName(kGxShaderPositionColor);
    const GLuint second = programName(kGxShaderPositionTexture);
    // Recorded before the counter starts, so the next call with the same name is a pure repeat.
    gxGLUseProgram(first);

    GxGLCallCounter counter;
    gxGLUseProgram(first);
    EXPECT_EQ(counter.count(GxGLCall::kUseProgram), 0u);
    gxGLUseProgram(second);
    gxGLUseProgram(second);
    EXPECT_EQ(counter.count(GxGLCall::kUseProgram), 1u);
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(second));
}

TEST_F(GxGLStateCacheTest, OneZeroDisablesBlendingInsteadOfSettingThePair) {
    gxGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    GxGLCallCounter counter;
    // Source times one plus destination times zero is what GL writes with blending off, so a
    // single glDisable does the work of this pair.
    gxGLBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_EQ(counter.count(GxGLCall::kDisable), 1u);
    EXPECT_EQ(counter.count(GxGLCall::kBlendFunc), 0u);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // The old factor is still in GL, since glBlendFunc was not called; only the enable bit
    // changed.
    EXPECT_EQ(glInteger(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);

    counter.reset();
    gxGLBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_EQ(counter.total(), 0u);

    // Coming back from disabled blending takes both an enable and a new pair, and the repeat on
    // the next line adds to neither count.
    gxGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gxGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(counter.count(GxGLCall::kEnable), 1u);
    EXPECT_EQ(counter.count(GxGLCall::kBlendFunc), 1u);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glInteger(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(glInteger(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(GxGLStateCacheTest, TexturesAreRecordedPerUnit) {
    GxGLTestTexture first(1, 1, {{1, 2, 3, 4}});
    GxGLTestTexture second(1, 1, {{5, 6, 7, 8}});
    // Leaves unit 0 active with the texture on it, which is what the counted gxGLBindTexture2D
    // below finds: that call works on unit 0.
    gxGLBindTexture2DN(0, first.name());

    GxGLCallCounter counter;
    gxGLBindTexture2D(first.name());
    EXPECT_EQ(counter.total(), 0u);

    // The same name on another unit is a new binding. The first call switches the unit and binds,
    // the second does neither.
    gxGLBindTexture2DN(1, first.name());
    gxGLBindTexture2DN(1, first.name());
    EXPECT_EQ(counter.count(GxGLCall::kActiveTexture), 1u);
    EXPECT_EQ(counter.count(GxGLCall::kBindTexture), 1u);
    EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(first.name()));

    counter.reset();
    gxGLBindTexture2DN(kGxMaxTextureUnits - 1, second.name());
    EXPECT_EQ(counter.count(GxGLCall::kBindTexture), 1u);
    ::testing::internal::CaptureStdout();
    // The first index past the end, as units run from 0 to kGxMaxTextureUnits - 1. The counter is
    // not reset, so the count of 1 below is still the bind on the last valid unit.
    gxGLBindTexture2DN(kGxMaxTextureUnits, second.name());
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(counter.count(GxGLCall::kBindTexture), 1u);
    EXPECT_NE(log.find("out of range"), std::string::npos) << log;
    gxGLBindTexture2DN(1, 0);
    gxGLBindTexture2DN(kGxMaxTextureUnits - 1, 0);
}

// Texture edits (parameters, uploads) act on the active unit, so binding a texture that is already
// recorded on a unit still makes that unit the active one.
TEST_F(GxGLStateCacheTest, BindingMakesTheUnitActiveEvenWhenTheTextureIsAlreadyThere) {
    GxGLTestTexture first(1, 1, {{1, 2, 3, 4}});
    GxGLTestTexture second(1, 1, {{5, 6, 7, 8}});
    gxGLBindTexture2DN(0, first.name());
    // Unit 1 is now the active one, while unit 0 keeps its texture. The counted call therefore
    // needs one glActiveTexture and no bind.
    gxGLBindTexture2DN(1, second.name());

    GxGLCallCounter counter;
    gxGLBindTexture2D(first.name());
    EXPECT_EQ(counter.count(GxGLCall::kActiveTexture), 1u);
    EXPECT_EQ(counter.count(GxGLCall::kBindTexture), 0u);
    EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(first.name()));
    gxGLBindTexture2DN(1, 0);
}

// GL unbinds a deleted texture from every unit and may give its name to the next texture; a record left
// behind on any unit would then skip a bind the new texture needs.
TEST_F(GxGLStateCacheTest, DeletingATextureForgetsItOnEveryUnit) {
    // A raw name instead of a GxGLTestTexture, because the test deletes it itself, more than once.
    GLuint name = 0;
    glGenTextures(1, &name);
    gxGLBindTexture2DN(0, name);
    gxGLBindTexture2DN(3, name);

    GxGLCallCounter counter;
    gxGLDeleteTexture(name);
    EXPECT_EQ(counter.count(GxGLCall::kDeleteTextures), 1u);
    // Binding a deleted name makes a new texture under it in GLES2, which plays the part of GL
    // handing the name out again. Both units must bind anew, hence the count of 2.
    gxGLBindTexture2DN(3, name);
    gxGLBindTexture2DN(0, name);
    EXPECT_EQ(counter.count(GxGLCall::kBindTexture), 2u);

    counter.reset();
    // The call names unit 3, yet the record of unit 0 has to go too, or the bind on the next line
    // would be skipped.
    gxGLDeleteTextureN(3, name);
    gxGLBindTexture2DN(0, name);
    EXPECT_EQ(counter.count(GxGLCall::kBindTexture), 1u);
    gxGLDeleteTexture(name);
}

// Each record, once invalidated, lets the very same call through again.
TEST_F(GxGLStateCacheTest, AfterInvalidationTheNextCallOfEachKindReachesGL) {
    const GLuint program = programName(kGxShaderPositionColor);
    GxGLTestTexture texture(1, 1, {{1, 2, 3, 4}});
    // Each row pairs a wrapper call with the GL call that shows it got through.
    const struct {
        const char* name;
        std::function<void()> call;
        GxGLCall counted;
    } kinds[] = {
        {"program", [&] { gxGLUseProgram(program); }, GxGLCall::kUseProgram},
        {"texture", [&] { gxGLBindTexture2D(texture.name()); }, GxGLCall::kBindTexture},
        {"blend pair", [] { gxGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }, GxGLCall::kBlendFunc},
        {"no blending", [] { gxGLBlendFunc(GL_ONE, GL_ZERO); }, GxGLCall::kDisable},
        {"enabled attributes", [] { gxGLEnableVertexAttribs(kGxVertexAttribFlagPosColorTex); },
         GxGLCall::kEnableVertexAttribArray},
        {"disabled attributes", [] { gxGLEnableVertexAttribs(kGxVertexAttribFlagNone); },
         GxGLCall::kDisableVertexAttribArray},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Brings the record to this row's state whatever the row before left, so the second call
        // is a repeat and must count 0.
        kind.call();
        GxGLCallCounter counter;
        kind.call();
        EXPECT_EQ(counter.count(kind.counted), 0u);
        gxGLInvalidateStateCache();
        kind.call();
        // At least one, not exactly one: the attribute rows issue one call for each array, up to
        // three.
        EXPECT_GE(counter.count(kind.counted), 1u);
    }
}

TEST_F(GxGLStateCacheTest, ArraysLeftEnabledBeforeAnInvalidationAreDisabledWhenNotWanted) {
    gxGLEnableVertexAttribs(kGxVertexAttribFlagPosColorTex);
    gxGLInvalidateStateCache();
    // After the invalidation the record cannot tell which arrays are on, so the wrapper has to
    // switch off the unwanted ones explicitly. Taking "unknown" for "off" would leave colour and
    // texture coordinates enabled, and draws would read from their old pointers.
    gxGLEnableVertexAttribs(kGxVertexAttribFlagPosition);
    for (GLuint slot : {kGxVertexAttribColor, kGxVertexAttribTexCoords}) {
        GLint enabled = -1;
        glGetVertexAttribiv(slot, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, 0) << "slot " << slot;
    }
}

TEST_F(GxGLStateCacheTest, InvalidationAlsoResetsTheMatrixStacks) {
    gxGLMatrixMode(GX_GL_MODELVIEW);
    // This push has no matching pop; the reset discards the extra level together with the
    // translation.
    gxGLPushMatrix();
    gxGLTranslatef(3.0f, 4.0f, 5.0f);
    gxGLInvalidateStateCache();
    // Starts as a scaling so that a gxGLGetMatrix that wrote nothing would fail the comparison.
    GxMat4 top = GxMat4::scaling(2.0f, 2.0f, 2.0f);
    ASSERT_TRUE(gxGLGetMatrix(GX_GL_MODELVIEW, &top));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(top.m[i], GxMat4{}.m[i]) << i;
    }
}

TEST_F(GxGLStateCacheTest, AttributeArraysChangeOnlyWhereTheFlagsDiffer) {
    GxGLCallCounter counter;
    gxGLEnableVertexAttribs(kGxVertexAttribFlagPosColorTex);
    EXPECT_EQ(counter.count(GxGLCall::kEnableVertexAttribArray), 3u);
    gxGLEnableVertexAttribs(kGxVertexAttribFlagPosColorTex);
    EXPECT_EQ(counter.count(GxGLCall::kEnableVertexAttribArray), 3u);

    // Only the colour flag differs from the set before, so one array is disabled and the enable
    // count stays at 3.
    gxGLEnableVertexAttribs(kGxVertexAttribFlagPosition | kGxVertexAttribFlagTexCoords);
    EXPECT_EQ(counter.count(GxGLCall::kDisableVertexAttribArray), 1u);
    EXPECT_EQ(counter.count(GxGLCall::kEnableVertexAttribArray), 3u);

    const struct {
        GLuint slot;
        bool enabled;
    } expected[] = {
        {kGxVertexAttribPosition, true}, {kGxVertexAttribColor, false}, {kGxVertexAttribTexCoords, true}};
    for (const auto& slot : expected) {
        GLint enabled = -1;
        glGetVertexAttribiv(slot.slot, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled != 0, slot.enabled) << "slot " << slot.slot;
    }
}

class GxGLVertexArrayTest : public GxGLStateCacheTest {
protected:
    void SetUp() override {
        GxGLStateCacheTest::SetUp();
        // Skipping in SetUp still runs TearDown, which then finds both names at their initial 0.
        if (!gxGLSupportsVertexArrays()) {
            GTEST_SKIP() << "this GL has no OES_vertex_array_object";
        }
        gxGLGenVertexArrays(2, arrays);
        ASSERT_NE(arrays[0], 0u);
        ASSERT_NE(arrays[1], 0u);
    }
    void TearDown() override {
        // Unbinds through the wrapper before deleting. GL ignores the name 0, so an entry a test
        // has already deleted and zeroed does no harm.
        gxGLBindVAO(0);
        gxGLDeleteVertexArrays(2, arrays);
        GxGLStateCacheTest::TearDown();
    }

    GLuint arrays[2] = {};
};

TEST_F(GxGLVertexArrayTest, BindingTheBoundArrayAgainIssuesNothing) {
    GxGLCallCounter counter;
    gxGLBindVAO(arrays[0]);
    gxGLBindVAO(arrays[0]);
    EXPECT_EQ(counter.count(GxGLCall::kBindVertexArray), 1u);
    gxGLBindVAO(arrays[1]);
    EXPECT_EQ(counter.count(GxGLCall::kBindVertexArray), 2u);
    EXPECT_EQ(glInteger(GL_VERTEX_ARRAY_BINDING_OES), static_cast<GLint>(arrays[1]));
}

TEST_F(GxGLVertexArrayTest, EnablingAttributesUnbindsTheArrayEvenWhenTheFlagsAreUnchanged) {
    gxGLEnableVertexAttribs(kGxVertexAttribFlagPosition);
    gxGLBindVAO(arrays[0]);

    GxGLCallCounter counter;
    // Enable bits belong to the bound vertex array object, so arrays[0] must give way to object 0
    // before client arrays are used. The bits of object 0 already match, hence one bind and no
    // enable.
    gxGLEnableVertexAttribs(kGxVertexAttribFlagPosition);
    EXPECT_EQ(counter.count(GxGLCall::kBindVertexArray), 1u);
    EXPECT_EQ(counter.count(GxGLCall::kEnableVertexAttribArray), 0u);
    EXPECT_EQ(glInteger(GL_VERTEX_ARRAY_BINDING_OES), 0);
    // The unbinding above was recorded, so this is a repeat and the count stays at 1.
    gxGLBindVAO(0);
    EXPECT_EQ(counter.count(GxGLCall::kBindVertexArray), 1u);
}

TEST_F(GxGLVertexArrayTest, AnArrayLeftBoundBeforeAnInvalidationIsUnboundForClientArrays) {
    gxGLBindVAO(arrays[0]);
    gxGLInvalidateStateCache();
    // The record no longer knows that arrays[0] is bound. The wrapper must bind 0 regardless, or
    // the position bit would be set inside arrays[0].
    gxGLEnableVertexAttribs(kGxVertexAttribFlagPosition);
    EXPECT_EQ(glInteger(GL_VERTEX_ARRAY_BINDING_OES), 0);
    gxGLBindVAO(arrays[0]);
    EXPECT_EQ(glInteger(GL_VERTEX_ARRAY_BINDING_OES), static_cast<GLint>(arrays[0]));
}

TEST_F(GxGLVertexArrayTest, DeletingTheBoundArrayFallsBackToZero) {
    gxGLBindVAO(arrays[1]);
    gxGLDeleteVertexArrays(1, &arrays[1]);
    // Keeps TearDown from deleting the same name a second time.
    arrays[1] = 0;
    EXPECT_EQ(glInteger(GL_VERTEX_ARRAY_BINDING_OES), 0);

    GxGLCallCounter counter;
    // GL itself falls back to object 0 when the bound one is deleted. The record has to follow, so
    // this bind issues nothing.
    gxGLBindVAO(0);
    EXPECT_EQ(counter.count(GxGLCall::kBindVertexArray), 0u);
}

}  // namespace
}  // namespace gx::test
