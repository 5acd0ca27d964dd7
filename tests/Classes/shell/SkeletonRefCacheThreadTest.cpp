#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "Classes/shell/SkeletonRefAnimation.h"
#include "Classes/shell/SkeletonRefCache.h"
#include "engine/base/GxPoolManager.h"
#include "engine/base/GxRetainRef.h"
#include "engine/files/GxFileUtils.h"
#include "engine/nodes/GxScene.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureCache.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

// The common skeleton preloaded on a worker thread, as the preloader's skeleton thread does.
class SkeletonRefCacheThreadTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GxFileUtils::sharedFileUtils()->setSearchPaths({"Animation/"});
        director()->runWithScene(GxScene::create());
        refresh();
    }

    static SkeletonRefCache* cache() { return SkeletonRefCache::getInstance(); }

    // The common page's texture as the texture cache holds it, or null.
    static GxTexture2D* commonTexture() {
        return GxTextureCache::sharedTextureCache()->textureForKey(
            GxFileUtils::sharedFileUtils()->fullPathForFilename("SkeletonAtlas/common/skeleton.png").c_str());
    }
};

// The worker waits for the main thread to make the page texture: the load ends only once frames run.
TEST_F(SkeletonRefCacheThreadTest, AThreadedPreloadHasTheMainThreadMakeItsTexture) {
    std::atomic<bool> done{false};
    std::thread worker([&done] {
        SkeletonRefCache::getInstance()->preloadCommon(true);
        done = true;
    });
    const bool finished = refreshUntil([&done] { return done.load(); });
    worker.join();
    ASSERT_TRUE(finished);

    const auto common =
        cache()->getSkeletonEntry(SkeletonRefCache::kCommonSkeleton, SkeletonRefCache::kCommonAtlas);
    ASSERT_TRUE(common);
    EXPECT_EQ(common->count, 0) << "no reference taken";
    const auto atlas = cache()->getAtlasEntry(SkeletonRefCache::kCommonAtlas);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->count, 1);
    GxTexture2D* texture = commonTexture();
    ASSERT_NE(texture, nullptr) << "made through the texture cache on the main thread";
    EXPECT_GE(texture->retainCount(), 2u) << "held by the cache and by the page";

    // A node of it now reads nothing and finds its texture.
    GxRetainRef effect(
        cache()->createAnimation(SkeletonRefCache::kCommonSkeleton, SkeletonRefCache::kCommonAtlas));
    GxPoolManager::sharedPoolManager()->pop();
    EXPECT_TRUE(effect);
    EXPECT_EQ(cache()->getAtlasEntry(SkeletonRefCache::kCommonAtlas)->count, 1);
}

// Cancelled waits let the worker go without a frame, its page without texture, whether it was waiting
// already or not yet.
TEST_F(SkeletonRefCacheThreadTest, CancellingLetsAWaitingWorkerGo) {
    std::thread worker([] { SkeletonRefCache::getInstance()->preloadCommon(true); });
    cache()->cancelAsyncLoads();
    worker.join();
    cache()->resumeAsyncLoads();
    refresh(3);
    EXPECT_EQ(commonTexture(), nullptr) << "a late texture is not kept for the page";
    EXPECT_TRUE(cache()->getSkeletonEntry(SkeletonRefCache::kCommonSkeleton, SkeletonRefCache::kCommonAtlas));

    // Waits work again once resumed.
    cache()->purge();
    std::atomic<bool> done{false};
    std::thread again([&done] {
        SkeletonRefCache::getInstance()->preloadCommon(true);
        done = true;
    });
    const bool finished = refreshUntil([&done] { return done.load(); });
    again.join();
    EXPECT_TRUE(finished);
    EXPECT_NE(commonTexture(), nullptr);
}

}  // namespace
}  // namespace gx::test
