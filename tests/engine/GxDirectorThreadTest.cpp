#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/GxDirector.h"
#include "tests/support/GxManualClock.h"

namespace gx::test {
namespace {

// A worker that is not the main thread hands a function over and waits for it to have run, as the
// loaders do; the main thread runs it in its next frame.
TEST(GxDirectorThreadTest, AWorkerHandsAFunctionToTheMainThreadAndWaitsForIt) {
    GxManualClock clock;
    GxDirector* director = GxDirector::sharedDirector();
    director->setClock(&clock);

    std::mutex mutex;
    std::condition_variable changed;
    bool queued = false;
    bool done = false;
    bool workerIsMain = true;
    bool workerSawItRun = false;
    std::thread::id ranOn;

    std::thread worker([&] {
        workerIsMain = std::this_thread::get_id() == director->getMainThreadId();
        director->performAfterDelay(
            [&] {
                std::lock_guard<std::mutex> lock(mutex);
                ranOn = std::this_thread::get_id();
                done = true;
                changed.notify_all();
            },
            0.0f);
        std::unique_lock<std::mutex> lock(mutex);
        queued = true;
        changed.notify_all();
        workerSawItRun = changed.wait_for(lock, std::chrono::seconds(10), [&] { return done; });
    });

    {
        std::unique_lock<std::mutex> lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return queued; }));
    }
    clock.advance(1.0 / 60.0);
    director->drawScene();
    worker.join();

    EXPECT_FALSE(workerIsMain);
    EXPECT_TRUE(workerSawItRun);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    director->end();
    director->mainLoop();
}

}  // namespace
}  // namespace gx::test
