/*
 * Drives a run loop pass by pass on a manual clock and checks when display links call their
 * targets. A pass waits for the next refresh, 1/60 s on, by moving the clock; a first or late pass
 * doesn't wait. Each link then counts refreshes up to its frame interval. Targets that capture a
 * test's locals by reference must not be called once the test is over, so the links are
 * invalidated before it ends.
 */
#include "engine/platform/linux/GxDisplayLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/linux/GxRunLoop.h"
#include "tests/support/GxManualClock.h"

namespace gx::test {
namespace {

class GxDisplayLinkTest : public ::testing::Test {
protected:
    void SetUp() override { m_loop.setClock(&m_clock); }

    // Declared before the loop, so the loop, which was given a pointer to the clock, is destroyed
    // first.
    GxManualClock m_clock;
    GxRunLoop m_loop;
};

TEST_F(GxDisplayLinkTest, CallsItsTargetAtOnceAndThenEveryFrameIntervalRefreshes) {
    std::vector<double> calls;
    auto link = GxDisplayLink::displayLinkWithTarget([&] { calls.push_back(m_clock.seconds() - 1000.0); });
    link->setFrameInterval(3);
    link->addToRunLoop(&m_loop);
    // Passes 1, 4 and 7 of the nine call the target. The first takes no time, so nine passes move
    // the clock by 8 refreshes.
    for (int i = 0; i < 9; ++i) {
        m_loop.runOnce();
    }
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], 0.0) << "the first pass waits for nothing";
    EXPECT_NEAR(calls[1], 3.0 / 60.0, 1e-6);
    EXPECT_NEAR(calls[2], 6.0 / 60.0, 1e-6);
    EXPECT_NEAR(m_clock.seconds(), 1000.0 + 8.0 / 60.0, 1e-6) << "each later pass is one refresh";
    link->invalidate();
}

TEST_F(GxDisplayLinkTest, ALinkAddedLaterIsCalledAtTheNextRefresh) {
    int calls = 0;
    m_loop.runOnce();
    auto link = GxDisplayLink::displayLinkWithTarget([&] { ++calls; });
    link->setFrameInterval(30);
    link->addToRunLoop(&m_loop);
    m_loop.runOnce();
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < 29; ++i) {
        m_loop.runOnce();
    }
    EXPECT_EQ(calls, 1);
    m_loop.runOnce();
    EXPECT_EQ(calls, 2);
    link->invalidate();
}

TEST_F(GxDisplayLinkTest, AnIntervalBelowOneMeansEveryRefresh) {
    int calls = 0;
    auto link = GxDisplayLink::displayLinkWithTarget([&] { ++calls; });
    link->setFrameInterval(0);
    EXPECT_EQ(link->getFrameInterval(), 1);
    link->addToRunLoop(&m_loop);
    m_loop.runOnce();
    m_loop.runOnce();
    EXPECT_EQ(calls, 2);
    link->invalidate();
}

TEST_F(GxDisplayLinkTest, ASlowPassCountsTheRefreshesItMissed) {
    int calls = 0;
    auto link = GxDisplayLink::displayLinkWithTarget([&] { ++calls; });
    link->setFrameInterval(3);
    link->addToRunLoop(&m_loop);
    m_loop.runOnce();
    EXPECT_EQ(calls, 1);
    // The frame took three refreshes and a half: the next pass comes late, is due at once and counts
    // three, a whole interval.
    m_clock.advance(3.5 / 60.0);
    const double late = m_clock.seconds();
    m_loop.runOnce();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(m_clock.seconds(), late);
    m_loop.runOnce();
    EXPECT_EQ(calls, 2) << "the interval counts again from the late call";
    link->invalidate();
}

TEST_F(GxDisplayLinkTest, AClockSetBackStartsTheRefreshesAgain) {
    int calls = 0;
    auto link = GxDisplayLink::displayLinkWithTarget([&] { ++calls; });
    link->addToRunLoop(&m_loop);
    m_loop.runOnce();
    // The next refresh was due just after 1000 s. Waiting for it would bring the clock back past
    // 1000, so a time still below that shows a new schedule.
    m_clock.advance(-3600.0);
    m_loop.runOnce();
    EXPECT_EQ(calls, 2);
    EXPECT_LT(m_clock.seconds(), 1000.0) << "the pass did not wait an hour for the old schedule";
    link->invalidate();
}

// A clock set forward, however far (a machine without a battery-backed clock learns the date after it
// started), is one late pass: the links hear of at most a second of it and then tick on as before.
class GxDisplayLinkClockJumpTest : public GxDisplayLinkTest, public ::testing::WithParamInterface<double> {};

TEST_P(GxDisplayLinkClockJumpTest, AClockSetForwardKeepsTheLinksTicking) {
    int calls = 0;
    auto link = GxDisplayLink::displayLinkWithTarget([&] { ++calls; });
    link->setFrameInterval(2);
    link->addToRunLoop(&m_loop);
    m_loop.runOnce();
    // With an interval of 2, one second alone holds 30 due calls; the late pass makes one. The
    // four passes after it add two, which gives 4.
    m_clock.advance(GetParam());
    m_loop.runOnce();
    EXPECT_EQ(calls, 2) << "the missed refreshes reach the link as one late frame";
    const double afterJump = m_clock.seconds();
    for (int i = 0; i < 4; ++i) {
        m_loop.runOnce();
    }
    EXPECT_EQ(calls, 4);
    EXPECT_NEAR(m_clock.seconds() - afterJump, 4.0 / 60.0, 1.0 / 60.0) << "each later pass is one refresh";
    link->invalidate();
}

// 40 years at 60 refreshes a second are about 7.6e10 refreshes, more than a 32-bit integer holds.
INSTANTIATE_TEST_SUITE_P(Jumps, GxDisplayLinkClockJumpTest,
                         ::testing::Values(1.0, 3600.0, 40.0 * 365.0 * 86400.0, 56.0 * 365.0 * 86400.0));

TEST_F(GxDisplayLinkTest, ATargetMayInvalidateAndDropItsOwnLink) {
    int calls = 0;
    std::shared_ptr<GxDisplayLink> link;
    // The target drops the test's reference to the link while that link is calling it, so the link
    // and its target have to outlive that reference until the call returns.
    link = GxDisplayLink::displayLinkWithTarget([&] {
        ++calls;
        link->invalidate();
        link.reset();
    });
    link->addToRunLoop(&m_loop);
    EXPECT_EQ(m_loop.displayLinkCount(), 1u);
    m_loop.runOnce();
    m_loop.runOnce();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_loop.displayLinkCount(), 0u);
}

TEST_F(GxDisplayLinkTest, RunReturnsWhenTheLastLinkIsGone) {
    int calls = 0;
    std::shared_ptr<GxDisplayLink> link = GxDisplayLink::displayLinkWithTarget([&] {
        // run() keeps making passes while a link is left, so without this the test wouldn't end.
        if (++calls == 4) {
            link->invalidate();
        }
    });
    link->addToRunLoop(&m_loop);
    m_loop.run();
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(link->isValid());
}

TEST(GxDisplayLinkLifeTest, ALinkOutlivingItsRunLoopIsInvalidated) {
    std::shared_ptr<GxDisplayLink> link = GxDisplayLink::displayLinkWithTarget([] {});
    {
        GxRunLoop loop;
        link->addToRunLoop(&loop);
    }
    EXPECT_FALSE(link->isValid());
    // The loop is gone by now; a second invalidation must leave the link as it is and not reach
    // for that loop.
    link->invalidate();
}

}  // namespace
}  // namespace gx::test
