#include "engine/platform/linux/GxRunLoop.h"

#include <gtest/gtest.h>

#include "engine/GxDirector.h"
#include "engine/nodes/GxScene.h"
#include "tests/support/GxDirectorFixture.h"

namespace gx::test {
namespace {

class GxRunLoopTest : public GxDirectorFixture {
protected:
    GxRunLoop* loop() const { return GxRunLoop::mainRunLoop(); }
};

TEST_F(GxRunLoopTest, TellsTheApplicationOfEachTripToTheBackgroundOnce) {
    loop()->enterBackground();
    EXPECT_EQ(m_application->backgrounds, 0) << "no director runs yet, so nobody listens";
    EXPECT_FALSE(loop()->isInBackground());

    director()->runWithScene(GxScene::create());
    loop()->enterBackground();
    loop()->enterBackground();
    EXPECT_TRUE(loop()->isInBackground());
    loop()->enterForeground();
    loop()->enterForeground();
    EXPECT_EQ(m_application->backgrounds, 1);
    EXPECT_EQ(m_application->foregrounds, 1);
    EXPECT_FALSE(loop()->isInBackground());
}

TEST_F(GxRunLoopTest, ClosingTheWindowEndsTheDirectorAndTheRun) {
    attachView();
    director()->runWithScene(GxScene::create());
    refresh(3);
    const unsigned int frames = director()->getTotalFrames();
    EXPECT_EQ(frames, 3u);

    GxRunLoop::postQuitEvent();
    loop()->run();
    forgetDirector();
    EXPECT_EQ(loop()->displayLinkCount(), 0u);
    GxDirector* next = GxDirector::sharedDirector();
    EXPECT_EQ(next->getTotalFrames(), 0u) << "the director that ran was purged";
    next->end();
    next->mainLoop();
}

TEST_F(GxRunLoopTest, QuitWithoutARunningDirectorLeavesNothingToEnd) {
    loop()->quit();
    EXPECT_EQ(loop()->displayLinkCount(), 0u);
    loop()->run();
}

}  // namespace
}  // namespace gx::test
