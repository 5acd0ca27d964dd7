/*
 * Checks how an animation interval in seconds becomes a whole number of display refreshes, and how
 * often the director then ticks. The interval set on the director reaches the shared caller, which
 * holds one display link on the main run loop; destroying the caller removes that link and forgets
 * the interval.
 */
#include "engine/platform/linux/GxDirectorCaller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/GxDirector.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/GxRunLoop.h"
#include "tests/support/GxDirectorFixture.h"

namespace gx::test {
namespace {

struct IntervalCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    double seconds;
    int interval;
    // The first refresh counts, so an interval of 15 ticks at refreshes 1, 16, 31 and 46: 4
    // frames.
    unsigned int framesPerSixtyRefreshes;
};

void PrintTo(const IntervalCase& c, std::ostream* os) {
    *os << c.seconds << " s";
}

class GxDirectorCallerTest : public GxDirectorFixture, public ::testing::WithParamInterface<IntervalCase> {};

// The first tick comes at the first refresh, the others every interval refreshes after it.
TEST_P(GxDirectorCallerTest, TicksTheDirectorEveryIntervalRefreshes) {
    const IntervalCase& c = GetParam();
    director()->runWithScene(GxScene::create());
    director()->setAnimationInterval(c.seconds);
    EXPECT_EQ(GxDirectorCaller::sharedDirectorCaller()->interval(), c.interval);
    EXPECT_EQ(GxRunLoop::mainRunLoop()->displayLinkCount(), 1u) << "a new link replaces the old one";

    const unsigned int before = director()->getTotalFrames();
    refresh(60);
    EXPECT_EQ(director()->getTotalFrames() - before, c.framesPerSixtyRefreshes);
}

// Seconds x 60 is cut to a whole number, at least 1: 0.025 gives 1.5 and so 1. The top is 3600 x
// 60 = 216000, which leaves the first tick alone within 60 refreshes.
INSTANTIATE_TEST_SUITE_P(
    Intervals, GxDirectorCallerTest,
    ::testing::Values(IntervalCase{"Sixtieth", 1.0 / 60.0, 1, 60},
                      IntervalCase{"Thirtieth", 1.0 / 30.0, 2, 30}, IntervalCase{"Quarter", 0.25, 15, 4},
                      IntervalCase{"FortiethTruncates", 0.025, 1, 60},
                      IntervalCase{"HalfASecond", 0.5, 30, 2}, IntervalCase{"ZeroIsEveryRefresh", 0.0, 1, 60},
                      IntervalCase{"NegativeIsEveryRefresh", -1.0, 1, 60},
                      IntervalCase{"NotANumberIsEveryRefresh", std::nan(""), 1, 60},
                      IntervalCase{"BeyondAnHourIsAnHour", 1e30, 216000, 1}),
    [](const ::testing::TestParamInfo<IntervalCase>& info) { return std::string(info.param.name); });

class GxDirectorCallerLifeTest : public GxDirectorFixture {};

TEST_F(GxDirectorCallerLifeTest, DestroyStopsTheDisplayLinkAndANewCallerStartsAtEveryRefresh) {
    director()->setAnimationInterval(0.25);
    GxDirectorCaller::sharedDirectorCaller()->startMainLoop();
    EXPECT_EQ(GxRunLoop::mainRunLoop()->displayLinkCount(), 1u);
    GxDirectorCaller::destroy();
    EXPECT_EQ(GxRunLoop::mainRunLoop()->displayLinkCount(), 0u);
    // The old caller's interval was 0.25 x 60 = 15; the new one doesn't inherit it.
    EXPECT_EQ(GxDirectorCaller::sharedDirectorCaller()->interval(), 1);
}

}  // namespace
}  // namespace gx::test
