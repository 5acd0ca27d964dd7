/*
 * Follows asynchronous loads from request to callback. A file is decoded off the main thread,
 * waits there as loaded, and becomes a texture during a later frame, one per frame and in the
 * order asked for. The tests steer this by hand: waitForLoaded() waits for decoding, frame() and
 * framesUntilDelivered() run the main loop, and recorder() notes each callback in m_deliveries.
 * The cache's retain count shows whether its completion step is scheduled, because the scheduler
 * holds its targets. The parameterised suite at the end compares this path with the synchronous
 * one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/GxDirector.h"
#include "engine/GxScheduler.h"
#include "engine/platform/linux/GxEGLView.h"
#include "engine/platform/linux/GxPngWriter.h"
#include "engine/textures/GxTextureCache.h"
#include "tests/support/GxPollUntil.h"
#include "tests/support/GxTextureCacheFixture.h"

namespace gx::test {
namespace {

using Content = GxTextureContent;

class GxTextureCacheThreadTest : public GxTextureCacheFixture {};

TEST_F(GxTextureCacheThreadTest, ThreeLoadsArriveOnThreeSuccessiveFramesInOrder) {
    // Taken before the first request, so that any reference the scheduler adds later shows up
    // against it.
    const unsigned int idleHold = cache()->retainCount();
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        put(name, Content::kPng);
        cache()->addImageAsync(name, recorder(name));
    }
    // Waiting runs no frame, so all three files are decoded while none has been handed out.
    ASSERT_TRUE(waitForLoaded(3));
    EXPECT_TRUE(m_deliveries.empty()) << "nothing is delivered outside a frame";
    EXPECT_EQ(cache()->getPendingAsyncCount(), 3u) << "decoded is not yet delivered";
    ASSERT_TRUE(framesUntilDelivered(3));
    EXPECT_EQ(cache()->getPendingAsyncCount(), 0u);
    // One more frame than needed: it would expose a stray fourth delivery before the counts below
    // are read.
    frame();

    ASSERT_EQ(m_deliveries.size(), 3u);
    const char* order[] = {"a.png", "b.png", "c.png"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m_deliveries[i].tag, order[i]);
        // If a.png arrives on frame 7, b.png has to arrive on frame 8 and c.png on frame 9.
        EXPECT_EQ(m_deliveries[i].frame, m_deliveries[0].frame + i) << "one upload per frame";
        EXPECT_EQ(m_deliveries[i].thread, std::this_thread::get_id()) << "callbacks run on the main thread";
        ASSERT_NE(delivered(i), nullptr);
        EXPECT_EQ(cache()->textureForKey(order[i]), delivered(i));
    }
    EXPECT_EQ(drawnColor(delivered(2)).r, kGxTestPngColor.r);
    EXPECT_EQ(cache()->retainCount(), idleHold) << "the completion step is unscheduled once idle";
}

// The loader decodes several files at once, so a small file asked for after a large one is decoded first;
// it is still handed out after it.
TEST_F(GxTextureCacheThreadTest, ALargeFileAskedForFirstStillArrivesFirst) {
    constexpr int kSide = 1024;
    // 1024 x 1024 pixels of 4 bytes make 4 MiB. Noise hardly compresses, so the decoder has far
    // more to read than for the small files.
    std::vector<unsigned char> noise(static_cast<size_t>(kSide) * kSide * 4);
    // A fixed seed gives the same noise on each run.
    unsigned int state = 1;
    for (unsigned char& byte : noise) {
        state = state * 1103515245u + 12345u;
        // The middle bits are used because the lowest bits of such a generator repeat after very
        // few steps.
        byte = static_cast<unsigned char>(state >> 16);
    }
    ASSERT_TRUE(writePng(m_temp.path() + "large.png", kSide, kSide, noise.data(), false));
    cache()->addImageAsync("large.png", recorder("large.png"));
    for (const char* name : {"a.png", "b.png"}) {
        put(name, Content::kPng);
        cache()->addImageAsync(name, recorder(name));
    }
    // Frames start as soon as two files are decoded: most likely the small ones.
    ASSERT_TRUE(waitForLoaded(2));
    // Frames run while large.png may still be decoding. Such frames must deliver nothing, although
    // a.png and b.png are ready, because the oldest request goes first.
    gxPollUntil([this] { return m_deliveries.size() >= 3; }, [this] { frame(); }, kTimeout);
    ASSERT_EQ(m_deliveries.size(), 3u);
    const char* order[] = {"large.png", "a.png", "b.png"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m_deliveries[i].tag, order[i]);
        ASSERT_NE(delivered(i), nullptr);
        EXPECT_EQ(cache()->textureForKey(order[i]), delivered(i));
    }
    // The side of 1024 proves that the first delivery carries the large image and not just its
    // tag.
    EXPECT_EQ(delivered(0)->getPixelsWide(), static_cast<unsigned int>(kSide));
}

TEST_F(GxTextureCacheThreadTest, ACachedFileCallsBackAtOnceAndSchedulesNothing) {
    put("hero.png", Content::kPng);
    GxTexture2D* texture = cache()->addImage("hero.png");
    ASSERT_NE(texture, nullptr);
    // Read after the synchronous load, so only a scheduled completion step could change it.
    const unsigned int idleHold = cache()->retainCount();

    cache()->addImageAsync("hero.png", recorder("hero"));
    ASSERT_EQ(m_deliveries.size(), 1u) << "before addImageAsync returns";
    EXPECT_EQ(delivered(0), texture);
    EXPECT_EQ(cache()->getPendingAsyncCount(), 0u);
    EXPECT_EQ(cache()->retainCount(), idleHold) << "the scheduler holds targets it runs";
    // A missing callback has to be tolerated on the cached path too, where it would otherwise be
    // called at once.
    cache()->addImageAsync("hero.png", nullptr);
}

TEST_F(GxTextureCacheThreadTest, AFileThatCannotBeLoadedGivesANullTexture) {
    put("broken.png", Content::kGarbage);
    cache()->addImageAsync("broken.png", recorder("broken"));
    cache()->addImageAsync("absent.png", recorder("absent"));
    cache()->addImageAsync(nullptr, recorder("null"));
    // Failures pass through the same queue as good files. The garbage bytes, the absent file and
    // the null name each count as loaded and each use up one delivery, so a caller always hears
    // back.
    ASSERT_TRUE(waitForLoaded(3));
    ASSERT_TRUE(framesUntilDelivered(3));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(delivered(i), nullptr) << m_deliveries[i].tag;
    }
    EXPECT_EQ(cache()->textureForKey("broken.png"), nullptr);
}

TEST_F(GxTextureCacheThreadTest, TwoLoadsOfOneFileEachGetTheirOwnTextureAndTheLastIsCached) {
    put("twice.png", Content::kPng);
    cache()->addImageAsync("twice.png", recorder("first"));
    // Asked for before any frame has run, so the first request has not put a texture in the cache
    // yet and this one is decoded separately.
    cache()->addImageAsync("twice.png", recorder("second"));
    ASSERT_TRUE(waitForLoaded(2));
    ASSERT_TRUE(framesUntilDelivered(2));
    ASSERT_NE(delivered(0), nullptr);
    EXPECT_NE(delivered(0), delivered(1));
    // The second delivery replaces the first under the shared key, so the first texture can no
    // longer be found through the cache.
    EXPECT_EQ(cache()->textureForKey("twice.png"), delivered(1));
}

TEST_F(GxTextureCacheThreadTest, ACallbackMayAskForTheNextLoad) {
    put("first.png", Content::kPng);
    put("second.png", Content::kPng);
    const unsigned int idleHold = cache()->retainCount();
    // The new request is made from inside the completion step. That step must judge whether it is
    // idle after the callback returns; a decision taken earlier would unschedule it and leave
    // second.png undelivered.
    cache()->addImageAsync("first.png", [this](GxTexture2D* texture) {
        recorder("first")(texture);
        cache()->addImageAsync("second.png", recorder("second"));
    });
    ASSERT_TRUE(waitForLoaded(1));
    ASSERT_TRUE(framesUntilDelivered(1));
    // Delivered requests are no longer counted as loaded, so waiting for 1 again means second.png.
    ASSERT_TRUE(waitForLoaded(1));
    // A single frame has to be enough, since the step is still scheduled.
    frame();

    ASSERT_EQ(m_deliveries.size(), 2u) << "the step stays scheduled for the load its callback asked for";
    EXPECT_EQ(m_deliveries[1].tag, "second");
    EXPECT_NE(delivered(1), nullptr);
    EXPECT_EQ(cache()->retainCount(), idleHold);
}

// The loader belongs to the cache: a purged director takes both along, and the next director's cache
// starts a loader of its own.
TEST_F(GxTextureCacheThreadTest, LoadsStillWorkAfterTheDirectorIsRestarted) {
    put("before.png", Content::kPng);
    put("after.png", Content::kPng);
    cache()->addImageAsync("before.png", recorder("before"));
    ASSERT_TRUE(waitForLoaded(1));
    ASSERT_TRUE(framesUntilDelivered(1));
    purgeDirector();

    // The new director starts without the test's clock and view, so both are set and the animation
    // is started before any frame is run.
    GxDirector* next = GxDirector::sharedDirector();
    next->setClock(&m_clock);
    next->setOpenGLView(GxEGLView::sharedOpenGLView());
    next->startAnimation();
    cache()->addImageAsync("after.png", recorder("after"));
    ASSERT_TRUE(waitForLoaded(1));
    // m_deliveries outlives the old director, so the total to wait for is 2 and the new texture
    // sits at index 1.
    ASSERT_TRUE(framesUntilDelivered(2));
    EXPECT_NE(delivered(1), nullptr);
    EXPECT_EQ(cache()->textureForKey("after.png"), delivered(1));
    next->end();
    next->mainLoop();
}

// Destroying the cache stops and joins its loader; what it decoded is dropped without callbacks.
TEST_F(GxTextureCacheThreadTest, PurgingWithLoadsInFlightJoinsTheLoaderAndDropsThem) {
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        put(name, Content::kPng);
        cache()->addImageAsync(name, recorder(name));
    }
    // At least one file is decoded by now and the others may still be waiting or in work, so the
    // purge meets requests at different stages.
    ASSERT_TRUE(waitForLoaded(1));
    purgeDirector();
    EXPECT_TRUE(m_deliveries.empty());
}

TEST_F(GxTextureCacheThreadTest, ACacheDestroyedRightAfterItsFirstRequestStopsItsLoader) {
    put("a.png", Content::kPng);
    // Nothing is waited for, so over ten rounds the purge can come before, during or after the
    // loader's work on the file. A loader that missed the signal to stop would hang the join.
    for (int i = 0; i < 10; ++i) {
        cache()->addImageAsync("a.png", recorder("a"));
        // The request scheduled the cache, and the scheduler holds what it runs. Unless it lets go
        // first, purging gives up one reference and the cache and its loader live on.
        director()->getScheduler()->unscheduleAllForTarget(cache());
        GxTextureCache::purgeSharedTextureCache();
    }
    EXPECT_TRUE(m_deliveries.empty());
}

// Files are told apart by their bytes on both paths, so a name never changes what loads.
struct KindCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    const char* fileName;
    Content content;
    // Whether the content can load at all; expectedToLoad() narrows this by what the GL supports.
    bool loads;
    // Expected width in pixels, compared only when both paths made a texture, so failing rows
    // leave it at 0.
    unsigned int width;
};

class GxTextureCacheKindThreadTest : public GxTextureCacheFixture,
                                     public ::testing::WithParamInterface<KindCase> {
protected:
    // ETC1 files load only where the GL takes ETC1.
    bool expectedToLoad() const {
        // Only the Pkm row can change here: it says true, but becomes false on a GL without ETC1.
        return GetParam().loads && (GetParam().content != Content::kPkm || GxTextureSupport::supportsETC1());
    }
};

TEST_P(GxTextureCacheKindThreadTest, BothPathsLoadTheSameFiles) {
    const KindCase& c = GetParam();
    put(c.fileName, c.content);

    cache()->addImageAsync(c.fileName, recorder("async"));
    ASSERT_TRUE(waitForLoaded(1));
    ASSERT_TRUE(framesUntilDelivered(1));
    GxTexture2D* async = delivered(0);
    EXPECT_EQ(async != nullptr, expectedToLoad()) << "asynchronously";

    // Clears the asynchronous result from the cache. Otherwise addImage would answer that same
    // texture and the synchronous path would never read the file.
    cache()->removeTextureForKey(c.fileName);
    GxTexture2D* sync = cache()->addImage(c.fileName);
    EXPECT_EQ(sync != nullptr, expectedToLoad()) << "synchronously";
    // Rows that fail have two null textures by now, and their agreement was already checked above.
    if (async && sync) {
        EXPECT_EQ(async->getPixelsWide(), c.width);
        EXPECT_EQ(sync->getPixelsWide(), c.width);
        EXPECT_EQ(async->getPixelFormat(), sync->getPixelFormat());
    }
}

// Several rows pair a name with foreign content: mislabelled.png holds a PVR and scan.tif a PNG,
// and both must load by what they contain. The lambda turns the name field into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Files, GxTextureCacheKindThreadTest,
                         ::testing::Values(KindCase{"Png", "plain.png", Content::kPng, true, 2},
                                           KindCase{"JpegNamedInCapitals", "photo.JPG", Content::kJpeg, true,
                                                    16},
                                           KindCase{"PngNamedTif", "scan.tif", Content::kPng, true, 2},
                                           KindCase{"PngWithoutSuffix", "noname", Content::kPng, true, 2},
                                           KindCase{"PvrNamedPng", "mislabelled.png", Content::kPvr, true, 2},
                                           KindCase{"Pvr", "sheet.pvr", Content::kPvr, true, 2},
                                           KindCase{"PvrCcz", "sheet.pvr.ccz", Content::kPvrCcz, true, 2},
                                           KindCase{"PvrGzip", "sheet.pvr.gz", Content::kPvrGzip, true, 2},
                                           KindCase{"Pkm", "tiles.pkm", Content::kPkm, true, 4},
                                           KindCase{"Garbage", "broken.png", Content::kGarbage, false, 0},
                                           KindCase{"WebP", "picture.webp", Content::kWebp, false, 0},
                                           KindCase{"Missing", "absent.png", Content::kNothing, false, 0}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace gx::test
