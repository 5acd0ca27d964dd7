/*
 * Checks the asynchronous loading of GxSoundEngine, where a loader fills buffers while the main
 * thread goes on. A test hands over an array of requests, then waitForCompletion steps the main
 * thread until the completion notification reaches the recorder, which counts it and notes the
 * thread it came on. Buffer states are read after that point, since the notification marks the
 * whole list as done.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/GxBufferLoadRequest.h"
#include "audio/platform/linux/GxSoundEngine.h"
#include "engine/base/GxArray.h"
#include "engine/services/GxNotificationCenter.h"
#include "tests/support/GxAudioFixture.h"
#include "tests/support/GxPollUntil.h"

namespace gx::test {
namespace {

class GxNotificationRecorder : public GxObject {
public:
    void record(GxObject*) {
        ++count;
        // Lets a test tell whether the notification came on the loader's thread or on the main
        // one.
        thread = std::this_thread::get_id();
    }
    int count = 0;
    std::thread::id thread;
};

class GxSoundEngineThreadTest : public GxAudioFixture {
protected:
    void SetUp() override {
        GxAudioFixture::SetUp();
        m_engine = new GxSoundEngine();
        m_engine->init();
        GxNotificationCenter::sharedNotificationCenter()->addObserver(
            &m_recorder, gxSelector(&GxNotificationRecorder::record), "kAuN_AsynchLoadComplete", nullptr);
    }
    void TearDown() override {
        // The recorder is a member of this fixture, so it has to leave the shared centre before it
        // is destroyed.
        GxNotificationCenter::sharedNotificationCenter()->removeAllObservers(&m_recorder);
        m_engine->release();
        GxAudioFixture::TearDown();
    }

    // Steps the main thread until the notification came, for at most ten seconds.
    bool waitForCompletion() {
        return gxPollUntil([this] { return m_recorder.count > 0; }, [this] { step(); },
                           std::chrono::seconds(10));
    }

    GxSoundEngine* m_engine = nullptr;
    GxNotificationRecorder m_recorder;
};

TEST_F(GxSoundEngineThreadTest, AsynchronousLoadsFillTheirIdsAndNotifyOnTheMainThread) {
    GxArray* requests = GxArray::create();
    requests->addObject(GxBufferLoadRequest::create(0, writeWav("a.wav")));
    requests->addObject(GxBufferLoadRequest::create(1, m_dir.path() + "missing.wav"));
    // Id 70 lies beyond the 64 entries the table starts with, so this load also makes it grow, by
    // 16 to 80.
    requests->addObject(
        GxBufferLoadRequest::create(70, writeWav("c.wav", GxWavSpec{2, 16, 22050, 100, 0.5})));
    m_engine->loadBuffersAsynchronously(requests);

    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(m_recorder.count, 1);
    EXPECT_EQ(m_recorder.thread, std::this_thread::get_id());
    EXPECT_FLOAT_EQ(m_engine->asynchLoadProgress(), 1.0f);
    EXPECT_TRUE(m_engine->validateBufferId(0));
    EXPECT_EQ(m_engine->bufferState(1), GxSoundEngine::BufferFailed)
        << "a failed load does not stop the rest";
    EXPECT_TRUE(m_engine->validateBufferId(70));
    EXPECT_EQ(m_engine->bufferTotal(), 80);
}

// The main thread keeps playing and reading buffer figures while the loader grows the table.
TEST_F(GxSoundEngineThreadTest, PlayingWhileTheLoaderGrowsTheTableIsSafe) {
    ASSERT_TRUE(m_engine->loadBuffer(0, writeWav("a.wav")));
    GxArray* requests = GxArray::create();
    std::string path = writeWav("b.wav");
    // Taken in order, each id lies beyond the table that the one before left: 100 grows it to 112,
    // 120 to 128, and so on up to 380. Each request therefore grows the table again.
    for (int id = 100; id < 400; id += 20) {
        requests->addObject(GxBufferLoadRequest::create(id, path));
    }
    m_engine->loadBuffersAsynchronously(requests);
    while (m_recorder.count == 0) {
        EXPECT_NE(m_engine->playSound(0, 0, 1, 0, 1, false), kGxSoundMuted);
        EXPECT_FLOAT_EQ(m_engine->bufferDurationInSeconds(0), 0.1f);
        if (!waitForCompletion()) {
            break;
        }
    }
    EXPECT_EQ(m_recorder.count, 1);
    EXPECT_TRUE(m_engine->validateBufferId(380));
}

TEST_F(GxSoundEngineThreadTest, LoadsFollowingEachOtherEachNotifyOnce) {
    std::string path = writeWav("a.wav");
    for (int round = 1; round <= 3; ++round) {
        GxArray* requests = GxArray::create();
        requests->addObject(GxBufferLoadRequest::create(round, path));
        m_engine->loadBuffersAsynchronously(requests);
        // Resetting after the start loses nothing, because the notification is delivered on the
        // main thread while waitForCompletion steps it.
        m_recorder.count = 0;
        ASSERT_TRUE(waitForCompletion()) << round;
        EXPECT_TRUE(m_engine->validateBufferId(round));
    }
    // An empty list completes at once.
    m_engine->loadBuffersAsynchronously(GxArray::create());
    // The reset also shows that an empty list notifies from a later step and not from inside the
    // call.
    m_recorder.count = 0;
    EXPECT_TRUE(waitForCompletion());
    EXPECT_FLOAT_EQ(m_engine->asynchLoadProgress(), 1.0f);
}

TEST_F(GxSoundEngineThreadTest, AnEngineReleasedDuringALoadWaitsForIt) {
    GxArray* requests = GxArray::create();
    std::string path = writeWav("a.wav");
    for (int id = 0; id < 20; ++id) {
        requests->addObject(GxBufferLoadRequest::create(id, path));
    }
    m_engine->loadBuffersAsynchronously(requests);
    m_engine->release();
    // The new engine starts no load, so the notification awaited below can only come from the
    // released one.
    m_engine = new GxSoundEngine();
    m_engine->init();
    EXPECT_TRUE(waitForCompletion());
}

}  // namespace
}  // namespace gx::test
