/*
 * Returns the test folders' paths from macros that the build must define as strings.
 */
#include "tests/support/GxTestPaths.h"

namespace gx::test {

const char* fixturesDir() {
    return GX_TEST_FIXTURES_PATH;
}

const char* resDir() {
    return GX_TEST_RES_PATH;
}

const char* walkScreensDir() {
    return GX_TEST_WALK_SCREENS_PATH;
}

}  // namespace gx::test
