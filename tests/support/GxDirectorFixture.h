#pragma once

#include <functional>
#include <memory>

#include "engine/platform/linux/GxApplication.h"
#include "tests/support/GxGLTest.h"
#include "tests/support/GxManualClock.h"

namespace gx {
class EAGLView;
class GxDirector;
class GxEGLView;
}  // namespace gx

namespace gx::test {

// The platform view of this test process: over the headless context of gxTestGLContext, made at first
// use and kept (like the context) until the process ends.
EAGLView* gxTestEAGLView();

// An application whose launch a test decides, counting the life-cycle calls it gets.
class GxTestApplication : public GxApplication {
public:
    std::function<bool()> launch;
    int backgrounds = 0;
    int foregrounds = 0;

    bool applicationDidFinishLaunching() override { return launch ? launch() : true; }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }
};

// For tests of the director and the platform around it: the GL fixture plus the platform view, an
// application, a fresh director, and a main run loop and director that both read the hand-stepped
// clock. The shared GL view is reset to the whole 64 x 64 frame. Whatever the test leaves running is
// ended in TearDown: the director is purged, the display link destroyed and text input closed.
class GxDirectorFixture : public GxGLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    GxDirector* director() const { return m_director; }
    // The shared GL view, bound to the director.
    GxEGLView* attachView();
    // One display refresh of the main run loop (1/60 s on the clock).
    void refresh(int count = 1);
    // end, then the tick that purges: the director is gone afterwards.
    void purgeDirector();
    // For a test whose director ended by another path: TearDown has nothing left to purge.
    void forgetDirector() { m_director = nullptr; }

    GxManualClock m_clock;
    std::unique_ptr<GxTestApplication> m_application;

private:
    GxDirector* m_director = nullptr;
};

}  // namespace gx::test
