/*
 * Checks that CGAffineToGL expands a 2D affine transform into a column-major 4 x 4 matrix.
 */
#include "engine/math/TransformUtils.h"

#include <gtest/gtest.h>

#include "engine/math/GxMat4.h"

namespace gx::test {
namespace {

TEST(TransformUtilsTest, TheIdentityBecomesTheIdentityMatrix) {
    float m[16];
    for (float& value : m) {
        // Fills the array with junk so that an element the conversion skipped cannot pass.
        value = 99.0f;
    }
    CGAffineToGL(GxAffineTransformIdentity, m);
    const GxMat4 identity;
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(m[i], identity.m[i]) << i;
    }
}

TEST(TransformUtilsTest, TheAffinePartsLandInTheirColumns) {
    float m[16];
    CGAffineToGL(GxAffineTransformMake(2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f), m);
    // Each group of four is one column: (a, b), (c, d), an untouched z axis, then the translation
    // at 12 and 13.
    const float expected[16] = {2, 3, 0, 0, 4, 5, 0, 0, 0, 0, 1, 0, 6, 7, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(m[i], expected[i]) << i;
    }
    CGAffineToGL(GxAffineTransformMake(1, 0, 0, 1, 5, 7), m);
    EXPECT_FLOAT_EQ(m[12], 5.0f);
    EXPECT_FLOAT_EQ(m[13], 7.0f);
}

}  // namespace
}  // namespace gx::test
