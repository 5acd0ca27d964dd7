/*
 * Compares two rectangles field by field and answers a result that carries the actual values on a
 * mismatch.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/GxGeometry.h"

namespace gx::test {

// Every coordinate of actual within tolerance of expected's; a failure shows actual.
inline ::testing::AssertionResult sameRect(const GxRect& actual, const GxRect& expected,
                                           float tolerance = 1e-4f) {
    // The bound is exclusive and holds per field: with the default, widths 10 and 10.00005 match,
    // 10 and 10.001 do not. A NaN fails, as its comparison is false.
    if (std::fabs(actual.origin.x - expected.origin.x) < tolerance &&
        std::fabs(actual.origin.y - expected.origin.y) < tolerance &&
        std::fabs(actual.size.width - expected.size.width) < tolerance &&
        std::fabs(actual.size.height - expected.size.height) < tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.origin.x << ", " << actual.origin.y << ", "
                                         << actual.size.width << ", " << actual.size.height << ")";
}

}  // namespace gx::test
