#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/sprites/GxSpriteFrame.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureCache.h"
#include "tests/support/GxSpriteFixture.h"

namespace gx::test {
namespace {

using std::chrono::milliseconds;

// Sheet workers as the game's resource loader starts them, one thread per sheet, while the main thread
// keeps drawing frames.
class GxSpriteFrameCacheThreadTest : public GxSpriteFixture {
protected:
    void TearDown() override {
        joinWorkers();
        GxSpriteFrameCache::setAsyncLoadTimeout(m_defaultTimeout);
        GxSpriteFixture::TearDown();
    }

    void startWorker(const std::string& sheet) {
        GxSpriteFrameCache* cache = frames();
        m_workers.emplace_back([this, cache, sheet] {
            cache->addSpriteFramesWithFileAsync(sheet.c_str());
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_finished;
            m_changed.notify_all();
        });
    }

    // Draws frames until count workers have returned; false when kTimeout passes first.
    bool framesUntilFinished(int count) {
        const auto deadline = std::chrono::steady_clock::now() + kTimeout;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (m_finished < count) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            lock.unlock();
            frame();
            lock.lock();
            m_changed.wait_for(lock, milliseconds(1), [&] { return m_finished >= count; });
        }
        return true;
    }

    // Waits without drawing (a director that runs no frames).
    bool waitUntilFinished(int count, milliseconds timeout) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_finished >= count; });
    }

    void joinWorkers() {
        for (std::thread& worker : m_workers) {
            worker.join();
        }
        m_workers.clear();
    }

    const milliseconds m_defaultTimeout = GxSpriteFrameCache::getAsyncLoadTimeout();
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_finished = 0;
};

TEST_F(GxSpriteFrameCacheThreadTest, TwoWorkersLoadTwoSheetsWhileFramesRun) {
    startWorker("sheets/format2.plist");
    startWorker("sheets/format3.plist");
    ASSERT_TRUE(framesUntilFinished(2));
    joinWorkers();

    GxSpriteFrame* rotated = frames()->spriteFrameByName("rotated");
    ASSERT_NE(rotated, nullptr);
    EXPECT_TRUE(rotated->isRotated());
    // Both sheets asked for the atlas before either had it, so each may hold a texture of its own.
    ASSERT_NE(rotated->getTexture(), nullptr);
    EXPECT_EQ(rotated->getTexture()->getPixelsWide(), 16u);
    EXPECT_NE(frames()->spriteFrameByName("alt2"), nullptr);

    // Both are recorded, each under the name its worker passed.
    frames()->removeSpriteFramesExcept({"format3"});
    EXPECT_EQ(frames()->spriteFrameByName("upright"), nullptr);
    EXPECT_NE(frames()->spriteFrameByName("three"), nullptr);
    frames()->removeSpriteFramesExcept({});
    EXPECT_EQ(frames()->spriteFrameByName("three"), nullptr);
}

TEST_F(GxSpriteFrameCacheThreadTest, TwoWorkersOnOneSheetRegisterItsFramesOnce) {
    startWorker("sheets/format2.plist");
    startWorker("sheets/format2.plist");
    ASSERT_TRUE(framesUntilFinished(2));
    joinWorkers();
    GxSpriteFrame* upright = frames()->spriteFrameByName("upright");
    ASSERT_NE(upright, nullptr);
    EXPECT_EQ(upright->retainCount(), 1u) << "only the cache holds it";
}

TEST_F(GxSpriteFrameCacheThreadTest, AMissingTextureEndsTheLoadWithoutRecordingTheSheet) {
    startWorker("sheets/missing.plist");
    startWorker("sheets/nothing.plist");
    ASSERT_TRUE(framesUntilFinished(2));
    joinWorkers();
    EXPECT_EQ(frames()->spriteFrameByName("missing_a"), nullptr);

    put("sheets/absent.png", GxTextureContent::kPng);
    startWorker("sheets/missing.plist");
    ASSERT_TRUE(framesUntilFinished(3));
    EXPECT_NE(frames()->spriteFrameByName("missing_a"), nullptr) << "not recorded, so loaded again";
}

// A paused director steps no scheduler: the worker gives up after its bound instead of waiting for ever,
// and the texture request that runs after the resume registers nothing.
TEST_F(GxSpriteFrameCacheThreadTest, AWorkerGivesUpOnAPausedDirector) {
    GxSpriteFrameCache::setAsyncLoadTimeout(milliseconds(200));
    director()->pause();
    startWorker("sheets/format2.plist");
    ASSERT_TRUE(framesUntilFinished(1));
    joinWorkers();
    EXPECT_EQ(frames()->spriteFrameByName("upright"), nullptr);

    director()->resume();
    frame();
    ASSERT_TRUE(waitForLoaded(1)) << "the queued request ran in the first frame after the resume";
    for (int i = 0; i < 2 && !cache()->textureForKey("sheets/atlas.png"); ++i) {
        frame();
    }
    ASSERT_NE(cache()->textureForKey("sheets/atlas.png"), nullptr) << "the late request still ran";
    EXPECT_EQ(frames()->spriteFrameByName("upright"), nullptr);

    startWorker("sheets/format2.plist");
    ASSERT_TRUE(framesUntilFinished(2));
    EXPECT_NE(frames()->spriteFrameByName("upright"), nullptr) << "the sheet was not recorded";
}

// The texture cache drops the requests it has not delivered when it goes with the director; the
// worker learns of it at once rather than at the end of its bound.
TEST_F(GxSpriteFrameCacheThreadTest, AWorkerReturnsAtOnceWhenItsRequestIsDropped) {
    GxSpriteFrameCache::setAsyncLoadTimeout(std::chrono::minutes(10));
    startWorker("sheets/format2.plist");
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (GxTextureCacheLoaderProbe::pendingLoads(cache()) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        frame();
        waitUntilFinished(1, milliseconds(1));
    }
    ASSERT_EQ(GxTextureCacheLoaderProbe::pendingLoads(cache()), 1u);
    purgeDirector();
    EXPECT_TRUE(waitUntilFinished(1, kTimeout));
    joinWorkers();
    EXPECT_EQ(frames()->spriteFrameByName("upright"), nullptr);
}

// The resource loader joins its workers on the main thread at quit: cancelling frees the worker that
// waits for the main thread, and one that begins afterwards asks the main thread for nothing.
TEST_F(GxSpriteFrameCacheThreadTest, CancellingEndsTheWaitingLoadsAndTheLaterOnesUntilResumed) {
    GxSpriteFrameCache::setAsyncLoadTimeout(std::chrono::minutes(10));
    startWorker("sheets/format2.plist");
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (GxTextureCacheLoaderProbe::pendingLoads(cache()) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        frame();
        waitUntilFinished(1, milliseconds(1));
    }
    ASSERT_EQ(GxTextureCacheLoaderProbe::pendingLoads(cache()), 1u) << "the worker waits for its texture";
    frames()->cancelAsyncLoads();
    EXPECT_TRUE(waitUntilFinished(1, kTimeout)) << "no frame ran";
    startWorker("sheets/format3.plist");
    EXPECT_TRUE(waitUntilFinished(2, kTimeout));
    joinWorkers();

    ASSERT_TRUE(waitForLoaded(1));
    for (int i = 0; i < 2 && !cache()->textureForKey("sheets/atlas.png"); ++i) {
        frame();
    }
    ASSERT_NE(cache()->textureForKey("sheets/atlas.png"), nullptr) << "the texture arrived after all";
    EXPECT_EQ(frames()->spriteFrameByName("upright"), nullptr) << "but the cancelled load registers nothing";
    EXPECT_EQ(frames()->spriteFrameByName("three"), nullptr);

    frames()->resumeAsyncLoads();
    startWorker("sheets/format2.plist");
    ASSERT_TRUE(framesUntilFinished(3));
    EXPECT_NE(frames()->spriteFrameByName("upright"), nullptr) << "not recorded, so loaded again";
}

}  // namespace
}  // namespace gx::test
