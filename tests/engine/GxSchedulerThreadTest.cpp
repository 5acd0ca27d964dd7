#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/GxScheduler.h"

namespace gx::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 30.0f;
constexpr auto kTimeout = std::chrono::seconds(20);

TEST(GxSchedulerQueueThreadTest, ProducersLoseNothingAndNothingRunsTwice) {
    constexpr int kProducers = 8;
    constexpr int kPerProducer = 4000;
    GxScheduler scheduler;
    const std::thread::id mainThread = std::this_thread::get_id();

    // Touched only by the queued functions, so only by this thread.
    std::vector<int> runs(kProducers * kPerProducer, 0);
    std::vector<int> lastOfProducer(kProducers, -1);
    int outOfOrder = 0;
    int offMainThread = 0;
    int total = 0;

    std::atomic<int> producersDone{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                scheduler.performAfterDelay(
                    [&, p, i] {
                        ++runs[p * kPerProducer + i];
                        outOfOrder += i <= lastOfProducer[p];
                        lastOfProducer[p] = i;
                        offMainThread += std::this_thread::get_id() != mainThread;
                        ++total;
                    },
                    0.0f);
            }
            ++producersDone;
        });
    }

    // The main thread keeps stepping while the producers queue, then drains what is left.
    const auto deadline = Clock::now() + kTimeout;
    while ((producersDone < kProducers || total < kProducers * kPerProducer) && Clock::now() < deadline) {
        scheduler.update(kStep);
    }
    for (std::thread& producer : producers) {
        producer.join();
    }
    scheduler.update(kStep);

    EXPECT_EQ(total, kProducers * kPerProducer);
    int wrongCounts = 0;
    for (int count : runs) {
        wrongCounts += count != 1;
    }
    EXPECT_EQ(wrongCounts, 0);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(offMainThread, 0);
}

TEST(GxSchedulerQueueThreadTest, WorkerQueuesWhileTheMainThreadRunsQueuedFunctions) {
    GxScheduler scheduler;
    const std::thread::id mainThread = std::this_thread::get_id();

    std::mutex mutex;
    std::condition_variable changed;
    bool drainStarted = false;
    bool workerQueued = false;
    bool workerRan = false;
    bool workerRanOnMain = false;

    std::thread worker([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!changed.wait_for(lock, kTimeout, [&] { return drainStarted; })) {
            return;
        }
        lock.unlock();
        scheduler.performAfterDelay(
            [&] {
                workerRan = true;
                workerRanOnMain = std::this_thread::get_id() == mainThread;
            },
            0.0f);
        lock.lock();
        workerQueued = true;
        changed.notify_all();
    });

    // Waits inside the drain until the worker has queued: a queue lock held while functions run would
    // make the worker wait for us, and this wait would time out.
    bool queuedDuringDrain = false;
    scheduler.performAfterDelay(
        [&] {
            std::unique_lock<std::mutex> lock(mutex);
            drainStarted = true;
            changed.notify_all();
            queuedDuringDrain = changed.wait_for(lock, kTimeout, [&] { return workerQueued; });
        },
        0.0f);

    scheduler.update(kStep);
    worker.join();
    EXPECT_TRUE(queuedDuringDrain);
    EXPECT_FALSE(workerRan);

    scheduler.update(kStep);
    EXPECT_TRUE(workerRan);
    EXPECT_TRUE(workerRanOnMain);
}

// Queues a function on the scheduler from its destructor, as an object captured by a queued function may.
class QueuesWhenDestroyed {
public:
    QueuesWhenDestroyed(GxScheduler* scheduler, std::atomic<int>* destroyed)
        : m_scheduler(scheduler), m_destroyed(destroyed) {}
    QueuesWhenDestroyed(const QueuesWhenDestroyed&) = delete;
    QueuesWhenDestroyed& operator=(const QueuesWhenDestroyed&) = delete;
    ~QueuesWhenDestroyed() {
        m_scheduler->performAfterDelay([] {}, 0.0f);
        ++*m_destroyed;
    }

private:
    GxScheduler* m_scheduler;
    std::atomic<int>* m_destroyed;
};

TEST(GxSchedulerQueueThreadTest, DroppedFunctionsMayQueueFromTheirDestructors) {
    auto* scheduler = new GxScheduler();
    std::atomic<int> destroyed{0};
    auto guard = std::make_shared<QueuesWhenDestroyed>(scheduler, &destroyed);
    scheduler->performAfterDelay([guard] {}, 5.0f);
    guard.reset();

    // Destroyed on a thread of its own, so that a queue lock held while the functions die shows up as a
    // time-out here rather than a hung test.
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    std::thread releaser([&] {
        scheduler->release();
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    const bool finished = changed.wait_for(lock, kTimeout, [&] { return released; });
    lock.unlock();
    if (!finished) {
        releaser.detach();
        FAIL() << "destroying the scheduler deadlocked on its queue lock";
    }
    releaser.join();
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace gx::test
