/*
 * Checks the difference between two times in milliseconds, including negative spans and null
 * arguments, and compares the current time with the system clock.
 */
#include "engine/services/GxTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace gx::test {
namespace {

// In the first case, one second less 998000 microseconds leaves 2000, which is 2.0 ms. Swapping
// start and end only changes the sign.
struct SpanCase {
    gxTimeval start;
    gxTimeval end;
    double milliseconds;
};

class GxTimeSpanTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(GxTimeSpanTest, MillisecondsFromStartToEnd) {
    const SpanCase& c = GetParam();
    // The start comes first, unlike the BSD macro of the same name, which subtracts its second
    // argument from its first.
    EXPECT_DOUBLE_EQ(GxTime::timersub(&c.start, &c.end), c.milliseconds);
}

INSTANTIATE_TEST_SUITE_P(Spans, GxTimeSpanTest,
                         ::testing::Values(SpanCase{{10, 999000}, {11, 1000}, 2.0},
                                           SpanCase{{5, 0}, {5, 1500}, 1.5},
                                           SpanCase{{11, 1000}, {10, 999000}, -2.0},
                                           SpanCase{{100, 250000}, {100, 250000}, 0.0}));

TEST(GxTimeTest, MissingTimeGivesZero) {
    gxTimeval now{};
    EXPECT_EQ(GxTime::timersub(nullptr, &now), 0.0);
    EXPECT_EQ(GxTime::timersub(&now, nullptr), 0.0);
}

TEST(GxTimeTest, TimeOfDayComesFromTheSystemClock) {
    gxTimeval value{};
    EXPECT_EQ(GxTime::getTimeOfDay(&value, nullptr), 0);
    const auto system =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The two clocks are read one after the other, so a few seconds of delay between them are
    // allowed.
    EXPECT_LE(std::labs(system - value.tv_sec), 5);
    EXPECT_GE(value.tv_usec, 0);
    EXPECT_LT(value.tv_usec, 1000000);
    // A null result pointer is accepted and still reports success.
    EXPECT_EQ(GxTime::getTimeOfDay(nullptr, nullptr), 0);
}

}  // namespace
}  // namespace gx::test
