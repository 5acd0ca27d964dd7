/*
 * Drives the main run loop through background trips, quitting and whole application runs, and
 * checks who is told and what is left behind. Life cycle calls are counted on the fixture's
 * application, or written down by a controller when one is set as the loop's delegate. The loop is
 * one shared object, so a test that changes it has to put it back. Where a run purges the
 * director, the test calls forgetDirector() before it goes on.
 */
#include "engine/platform/linux/GxRunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/nodes/GxScene.h"
#include "engine/platform/linux/GxPlatformDelegate.h"
#include "tests/support/GxDirectorFixture.h"

namespace gx::test {
namespace {

class GxRunLoopTest : public GxDirectorFixture {
protected:
    GxRunLoop* loop() const { return GxRunLoop::mainRunLoop(); }
};

TEST_F(GxRunLoopTest, TellsTheApplicationOfEachTripToTheBackgroundOnce) {
    loop()->enterBackground();
    // Without a running scene the call is dropped altogether: the loop does not even enter the
    // background state, so the later calls start from a clean count.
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

    // Posted before run(), so the loop finds the quit waiting. With nothing to end it, run() would
    // keep the test from finishing.
    GxRunLoop::postQuitEvent();
    loop()->run();
    forgetDirector();
    EXPECT_EQ(loop()->displayLinkCount(), 0u);
    // Asking for the shared director after the purge makes a new one, whose frame count of 0 tells
    // it from the old one's 3.
    GxDirector* next = GxDirector::sharedDirector();
    EXPECT_EQ(next->getTotalFrames(), 0u) << "the director that ran was purged";
    // The new director is ended as well and given one pass of its main loop to act on it, so that
    // it is not left to later tests.
    next->end();
    next->mainLoop();
}

TEST_F(GxRunLoopTest, QuitWithoutARunningDirectorLeavesNothingToEnd) {
    loop()->quit();
    EXPECT_EQ(loop()->displayLinkCount(), 0u);
    loop()->run();
}

// Writes down what the platform tells it; its launch runs a scene for a few frames and ends it.
class RecordingController : public GxPlatformDelegate {
public:
    explicit RecordingController(bool launches) : m_launches(launches) {}

    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        if (m_launches) {
            GxDirector::sharedDirector()->runWithScene(GxScene::create());
            // The end is asked for during the launch, so the run that follows finishes by itself
            // and runApplication() returns.
            GxDirector::sharedDirector()->end();
        }
        return m_launches;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void applicationDidReceiveMemoryWarning() override { calls.push_back("memory"); }
    void applicationWillTerminate() override {
        // The order is judged by the display links: none may be left when the termination is
        // announced.
        calls.push_back(GxRunLoop::mainRunLoop()->displayLinkCount() == 0 ? "terminate after the run"
                                                                          : "terminate too early");
    }

    std::vector<std::string> calls;

private:
    bool m_launches;
};

TEST_F(GxRunLoopTest, RunsTheApplicationBetweenItsLaunchAndItsTermination) {
    attachView();
    RecordingController controller(true);
    EXPECT_EQ(loop()->runApplication(&controller), 0);
    forgetDirector();
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"launch", "terminate after the run"}));
    EXPECT_EQ(loop()->getDelegate(), nullptr);
}

TEST_F(GxRunLoopTest, AFailedLaunchRunsNothingAndStillTerminates) {
    RecordingController controller(false);
    // The exit code follows the launch's result: 1 when it returns false, 0 when it returns true.
    EXPECT_EQ(loop()->runApplication(&controller), 1);
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"launch", "terminate after the run"}));
}

TEST_F(GxRunLoopTest, TheLifeCycleGoesToTheDelegateInsteadOfTheApplication) {
    RecordingController controller(true);
    loop()->setDelegate(&controller);
    director()->runWithScene(GxScene::create());
    loop()->enterBackground();
    loop()->enterForeground();
    loop()->receiveMemoryWarning();
    // The controller is a local of this test while the loop lives on, so the loop must let go of
    // it before the test returns.
    loop()->setDelegate(nullptr);
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"background", "foreground", "memory"}));
    EXPECT_EQ(m_application->backgrounds, 0);
    EXPECT_EQ(m_application->foregrounds, 0);
}

}  // namespace
}  // namespace gx::test
