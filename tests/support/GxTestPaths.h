#pragma once

// Where the suites find their files. The paths are compiled into GxTestPaths.cpp alone, so every other
// test source compiles to the same object in any clone of the project and the compiler cache serves it
// from one clone's build to another's. The build includes this header in every test source.
namespace gx::test {
const char* fixturesDir();
const char* resDir();
const char* walkScreensDir();
}  // namespace gx::test

#define GX_FIXTURES_DIR (::gx::test::fixturesDir())
#define GX_RES_DIR (::gx::test::resDir())
#define GX_WALK_SCREENS_DIR (::gx::test::walkScreensDir())
