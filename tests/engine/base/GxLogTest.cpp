/*
 * Captures standard output to check that messages get a prefix and a newline, and that overlong
 * text is cut to kGxMaxLogLength characters.
 */
#include "engine/base/GxLog.h"

#include <gtest/gtest.h>

#include <string>

namespace gx::test {
namespace {

TEST(GxLogTest, PrefixesAndCutsLongMessages) {
    ::testing::internal::CaptureStdout();
    GxLog("%s-%d", "texture", 7);
    GxLog("%s", std::string(20000, 'x').c_str());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Gx: texture-7\nGx: " + std::string(kGxMaxLogLength, 'x') + "\n");
}

}  // namespace
}  // namespace gx::test
