/*
 * Checks what the shared configuration answers before and after it has gathered the GPU's
 * properties. One group reads the values that a fresh instance starts with, through typed getters
 * that fall back to a default. The other calls gatherGPUInfo on a GL context and compares the
 * stored values with what GL itself reports. Because the instance is shared by the whole process,
 * both fixtures purge it on teardown, so no gathered value reaches the next test.
 */
#include "engine/services/GxConfiguration.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/support/GxGLTest.h"
#include "tests/support/GxPooledTest.h"

namespace gx::test {
namespace {

class GxConfigurationTest : public GxPooledTest {
protected:
    void TearDown() override {
        GxConfiguration::purgeConfiguration();
        GxPooledTest::TearDown();
    }
};

TEST_F(GxConfigurationTest, BeforeTheGPUInformationEveryCapabilityIsOff) {
    GxConfiguration* configuration = GxConfiguration::sharedConfiguration();
    EXPECT_EQ(configuration->getMaxTextureSize(), 0);
    EXPECT_FALSE(configuration->supportsNPOT());
    EXPECT_FALSE(configuration->supportsPVRTC());
    EXPECT_FALSE(configuration->supportsBGRA8888());
    // A null name counts as an extension that is not there and must answer false.
    for (const char* name :
         std::initializer_list<const char*>{"GL_IMG_texture_compression_pvrtc", "GL_QCOM", "", nullptr}) {
        EXPECT_FALSE(configuration->checkForGLExtension(name)) << (name ? name : "null");
    }
}

// One key read through all three getters. A text or number equal to the default means that the key
// is missing or holds another type. A false flag cannot tell these from a stored false, since its
// default is false too.
struct TypedReadCase {
    const char* key;
    const char* text;  // getCString with the default "default"
    bool flag;         // getBool with the default false
    double number;     // getNumber with the default 7
};

class GxConfigurationReadTest : public GxConfigurationTest,
                                public ::testing::WithParamInterface<TypedReadCase> {};

TEST_P(GxConfigurationReadTest, ReadsTheValueOrTheDefault) {
    const TypedReadCase& c = GetParam();
    GxConfiguration* configuration = GxConfiguration::sharedConfiguration();
    EXPECT_STREQ(configuration->getCString(c.key, "default"), c.text);
    EXPECT_EQ(configuration->getBool(c.key, false), c.flag);
    EXPECT_EQ(configuration->getNumber(c.key, 7.0), c.number);
}

// The number column tells a conversion from a fallback: the version text converts to 0, while a
// GxBool or a missing key gives back the 7 that was passed in.
INSTANTIATE_TEST_SUITE_P(Keys, GxConfigurationReadTest,
                         ::testing::Values(
                             // Text reads as a flag through GxString::boolValue and as a number through
                             // GxString::doubleValue.
                             TypedReadCase{"gx.version", "gx 1.0.0", true, 0.0},
                             // A GxBool is no text and no number.
                             TypedReadCase{"gx.compiled_with_profiler", "default", false, 7.0},
                             TypedReadCase{"gx.compiled_with_gl_state_cache", "default", true, 7.0},
                             // Never stored, so the director's own defaults apply.
                             TypedReadCase{"gx.fps", "default", false, 7.0},
                             TypedReadCase{"gx.texture.pixel_format_for_png", "default", false, 7.0}));

TEST_F(GxConfigurationTest, NullKeyReadsTheDefault) {
    GxConfiguration* configuration = GxConfiguration::sharedConfiguration();
    // The defaults differ from those used above, which shows that the caller's own value comes
    // back.
    EXPECT_STREQ(configuration->getCString(nullptr, "d"), "d");
    EXPECT_TRUE(configuration->getBool(nullptr, true));
    EXPECT_EQ(configuration->getNumber(nullptr, 2.5), 2.5);
}

TEST_F(GxConfigurationTest, PurgeStartsAFreshStore) {
    GxConfiguration::sharedConfiguration();
    GxConfiguration::purgeConfiguration();
    drain();
    // The version is there again without any setup, so a new instance fills in its built-in values
    // itself.
    EXPECT_STREQ(GxConfiguration::sharedConfiguration()->getCString("gx.version"), "gx 1.0.0");
}

class GxConfigurationGPUTest : public GxGLTest {
protected:
    void TearDown() override {
        GxConfiguration::purgeConfiguration();
        GxGLTest::TearDown();
    }
};

TEST_F(GxConfigurationGPUTest, GathersTheGLsNamesLimitsAndExtensions) {
    GxConfiguration* configuration = GxConfiguration::sharedConfiguration();
    configuration->gatherGPUInfo();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR))
        << "a GL without the multisample limit answers an error that must not be left for others";

    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(std::string(configuration->getCString("gl.version", "")).rfind("OpenGL ES ", 0), 0u);
    EXPECT_STRNE(configuration->getCString("gl.vendor", ""), "");
    EXPECT_STRNE(configuration->getCString("gl.renderer", ""), "");
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    EXPECT_EQ(configuration->getMaxTextureSize(), maxTextureSize);
    EXPECT_EQ(configuration->getNumber("gl.max_texture_size"), maxTextureSize);
    EXPECT_GT(configuration->getNumber("gl.max_texture_units"), 0.0);
    // The default of -1 makes a missing key fail, while a stored 0 passes for a GL that has no
    // multisample limit.
    EXPECT_GE(configuration->getNumber("gl.max_samples_allowed", -1.0), 0.0);
    EXPECT_TRUE(configuration->supportsNPOT());
    EXPECT_TRUE(configuration->getBool("gl.supports_NPOT"));
    // Mesa names vertex array objects; the other capabilities are stored whatever their value.
    EXPECT_EQ(configuration->getBool("gl.supports_vertex_array_object"),
              configuration->checkForGLExtension("vertex_array_object"));
    // A stored value answers the same whatever the default. A missing key would answer true and
    // then false, and so fail the comparison.
    for (const char* key : {"gl.supports_PVRTC", "gl.supports_BGRA8888", "gl.supports_discard_framebuffer"}) {
        EXPECT_EQ(configuration->getBool(key, true), configuration->getBool(key, false))
            << key << " is stored";
    }
    // Part of a name is enough to match, here a prefix shared by many extensions.
    EXPECT_TRUE(configuration->checkForGLExtension("GL_OES"));
}

TEST_F(GxConfigurationGPUTest, AnErrorLeftByAnEarlierCallChangesNothingGathered) {
    GxConfiguration::sharedConfiguration()->gatherGPUInfo();
    // The reference value, gathered before this test leaves an error on the queue.
    const double samples = GxConfiguration::sharedConfiguration()->getNumber("gl.max_samples_allowed", -1.0);
    // Without the purge, the value read later could be the one already stored by the first
    // gathering.
    GxConfiguration::purgeConfiguration();

    glLineWidth(-1.0f);  // GL_INVALID_VALUE, left on the queue
    GxConfiguration* configuration = GxConfiguration::sharedConfiguration();
    // The old error must be taken off the queue before the multisample limit is queried. Otherwise
    // it would look as if that query had failed, and a wrong limit would be stored.
    configuration->gatherGPUInfo();
    EXPECT_EQ(configuration->getNumber("gl.max_samples_allowed", -1.0), samples);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace gx::test
