/*
 * Checks how the skeleton cache counts its users and when it drops data. A skeleton entry counts
 * the live nodes made from it, and an atlas entry counts the skeleton entries read against it, so
 * a node reaches the atlas only through its skeleton. A count of 0 alone drops nothing: an entry
 * goes when a purge finds it unused, or with its last user once a purge has marked it. The tests
 * drive this by making and dropping nodes around purge calls and reading the entries' state. The
 * last test covers the hooks that give an atlas page its texture.
 */
#include "Classes/shell/SkeletonRefCache.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Classes/shell/SkeletonHooks.h"
#include "Classes/shell/SkeletonRefAnimation.h"
#include "engine/base/GxPoolManager.h"
#include "engine/base/GxRetainRef.h"
#include "engine/files/GxFileUtils.h"
#include "engine/textures/GxTexture2D.h"
#include "extensions/spine/spAtlas.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GxSkeletonFiles.h"

namespace gx::test {
namespace {

using Entry = std::optional<SkeletonRefCache::EntryState>;

constexpr const char* kSkeletonA = "Skeleton/a.json";
constexpr const char* kSkeletonB = "Skeleton/b.json";
constexpr const char* kShared = "SkeletonAtlas/shared/skeleton.atlas";
// One animation with two keys a second apart on the bone "box", the same for both skeletons, so a
// and b differ by file name and not by content.
constexpr const char* kIdle = R"({"idle": {"bones": {"box": {"translate": [{"time": 0}, {"time": 1}]}}}})";

// An absent entry gives false whatever is asked of it, so a passing holds also proves that the
// entry exists.
bool holds(const Entry& entry, int count, bool purgeRequested) {
    return entry && entry->count == count && entry->purgeRequested == purgeRequested;
}

// The cache over two small skeletons of the test's own read against one atlas, with the sample pack's
// common skeleton besides.
class SkeletonRefCacheTest : public GameFixture {
protected:
    // The test's own folder comes first in the search paths, and "Animation/" after it supplies
    // the common skeleton. The broken file ends inside its bones array, so it is found but cannot
    // be parsed, unlike a missing one.
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(gxWriteSkeletonAtlas(root(), "shared", gxColor4B{200, 0, 0, 255}));
        gxWriteSkeleton(root(), "a", kIdle);
        gxWriteSkeleton(root(), "b", kIdle);
        m_temp.write("skeletons/Skeleton/broken.json", "{\"bones\": [");
        GxFileUtils::sharedFileUtils()->setSearchPaths({root(), "Animation/"});
    }

    std::string root() const { return m_temp.path() + "skeletons/"; }
    static SkeletonRefCache* cache() { return SkeletonRefCache::getInstance(); }

    // A node the test holds; the frame's pool lets go of its own reference at once.
    static GxRetainRef node(const char* skeleton, const char* atlas = kShared) {
        // The reference must be taken before the pool is popped, or the pool's release would
        // destroy the new node. Afterwards held is the test's one reference, and setting it to
        // null ends the node at once and lowers the count.
        GxRetainRef held(cache()->createAnimation(skeleton, atlas));
        GxPoolManager::sharedPoolManager()->pop();
        return held;
    }
    static Entry skeleton(const char* file, const char* atlas = kShared) {
        return cache()->getSkeletonEntry(file, atlas);
    }
    static Entry atlas(const char* file = kShared) { return cache()->getAtlasEntry(file); }
    static Entry common() {
        return cache()->getSkeletonEntry(SkeletonRefCache::kCommonSkeleton, SkeletonRefCache::kCommonAtlas);
    }
};

TEST_F(SkeletonRefCacheTest, TwoNodesOfASkeletonShareItsEntryAndItsAtlas) {
    GxRetainRef first = node(kSkeletonA);
    GxRetainRef second = node(kSkeletonA);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(holds(skeleton(kSkeletonA), 2, false));
    EXPECT_TRUE(holds(atlas(), 1, false));
    // With both nodes gone the skeleton goes from 2 to 0 but its entry remains, and that entry
    // still accounts for the atlas's 1.
    first = nullptr;
    second = nullptr;
    EXPECT_TRUE(holds(skeleton(kSkeletonA), 0, false)) << "without a purge the data stays";
    EXPECT_TRUE(holds(atlas(), 1, false));
}

TEST_F(SkeletonRefCacheTest, APurgeMarksWhatIsInUseAndItGoesWithItsLastUser) {
    GxRetainRef first = node(kSkeletonA);
    cache()->purge();
    EXPECT_TRUE(holds(skeleton(kSkeletonA), 1, true));
    EXPECT_TRUE(holds(atlas(), 1, true));
    cache()->purge();
    EXPECT_TRUE(holds(skeleton(kSkeletonA), 1, true)) << "a second purge changes no count";
    // The last node takes the marked skeleton from 1 to 0, which removes it. That in turn takes
    // the marked atlas from 1 to 0, so both go without another purge.
    first = nullptr;
    EXPECT_FALSE(skeleton(kSkeletonA));
    EXPECT_FALSE(atlas()) << "its last user went";
}

TEST_F(SkeletonRefCacheTest, APurgeWithNothingInUseEmptiesTheCacheCommonSkeletonIncluded) {
    cache()->preloadCommon(false);
    // The returned reference is a temporary that dies at the end of this statement, leaving the
    // skeleton cached with a count of 0.
    node(kSkeletonA);
    ASSERT_TRUE(holds(common(), 0, false));
    cache()->purge();
    EXPECT_FALSE(common());
    EXPECT_FALSE(cache()->getAtlasEntry(SkeletonRefCache::kCommonAtlas));
    EXPECT_FALSE(skeleton(kSkeletonA));
    EXPECT_FALSE(atlas());
    cache()->preloadCommon(false);
    EXPECT_TRUE(holds(common(), 0, false)) << "the next battle loads it again";
}

TEST_F(SkeletonRefCacheTest, EntriesMadeAfterAPurgeWaitForTheNext) {
    GxRetainRef alive = node(kSkeletonA);
    cache()->purge();
    // The purge came before b was read, so b's entry starts unmarked, while the atlas it shares
    // with a keeps its mark and rises from 1 to 2.
    GxRetainRef later = node(kSkeletonB);
    EXPECT_TRUE(holds(skeleton(kSkeletonB), 1, false));
    EXPECT_TRUE(holds(atlas(), 2, true)) << "two skeletons read against one atlas";
    later = nullptr;
    EXPECT_TRUE(holds(skeleton(kSkeletonB), 0, false)) << "not marked: it stays";
    alive = nullptr;
    EXPECT_FALSE(skeleton(kSkeletonA));
    EXPECT_TRUE(holds(atlas(), 1, true)) << "still read by b";
    // b stands at 0 and is dropped at once by this purge, which takes the atlas from 1 to 0 as
    // well.
    cache()->purge();
    EXPECT_FALSE(skeleton(kSkeletonB));
    EXPECT_FALSE(atlas());
}

TEST_F(SkeletonRefCacheTest, ReleasingWhatTheCacheDoesNotHoldChangesNothing) {
    cache()->release("Skeleton/unknown.json", kShared);
    EXPECT_FALSE(atlas());
    node(kSkeletonA);
    // The skeleton is cached with a count of 0 here, so this release has nothing to take. The next
    // one pairs a known skeleton with another atlas, which is a different entry and does not touch
    // this one.
    cache()->release(kSkeletonA, kShared);
    cache()->release(kSkeletonA, "SkeletonAtlas/other/skeleton.atlas");
    EXPECT_TRUE(holds(skeleton(kSkeletonA), 0, false)) << "counts never go below 0";
    EXPECT_TRUE(holds(atlas(), 1, false));
}

TEST_F(SkeletonRefCacheTest, PreloadingTheCommonSkeletonTakesNoReference) {
    cache()->preloadCommon(false);
    EXPECT_TRUE(holds(common(), 0, false));
    EXPECT_TRUE(holds(cache()->getAtlasEntry(SkeletonRefCache::kCommonAtlas), 1, false));
    cache()->preloadCommon(false);
    EXPECT_TRUE(holds(cache()->getAtlasEntry(SkeletonRefCache::kCommonAtlas), 1, false)) << "loaded once";
    GxRetainRef effect = node(SkeletonRefCache::kCommonSkeleton, SkeletonRefCache::kCommonAtlas);
    EXPECT_TRUE(holds(common(), 1, false));
}

TEST_F(SkeletonRefCacheTest, WhatFailsToLoadLeavesNoEntryAndNoCount) {
    EXPECT_EQ(cache()->createAnimation(kSkeletonA, "SkeletonAtlas/missing/skeleton.atlas"), nullptr);
    EXPECT_FALSE(cache()->getAtlasEntry("SkeletonAtlas/missing/skeleton.atlas"));
    EXPECT_FALSE(skeleton(kSkeletonA, "SkeletonAtlas/missing/skeleton.atlas"));

    // The atlas exists and is read before the skeleton fails. Nothing else uses it, so it is
    // removed even though no purge was asked for.
    EXPECT_EQ(cache()->createAnimation("Skeleton/missing.json", kShared), nullptr);
    EXPECT_FALSE(atlas()) << "the atlas read for it goes again";

    GxRetainRef a = node(kSkeletonA);
    EXPECT_EQ(cache()->createAnimation("Skeleton/broken.json", kShared), nullptr);
    EXPECT_FALSE(skeleton("Skeleton/broken.json"));
    EXPECT_TRUE(holds(atlas(), 1, false)) << "an atlas in use keeps its count";
}

// On the main thread the hook loads at once, whatever the flag; an image that cannot be loaded gives a
// page without texture.
TEST_F(SkeletonRefCacheTest, TheMainThreadsPageTexturesLoadAtOnce) {
    spine::spAtlasPage page;
    SkeletonHooks::createTexture(&page, "SkeletonAtlas/shared/skeleton.png", 1);
    ASSERT_NE(page.rendererObject, nullptr);
    EXPECT_EQ(page.width, 8);
    EXPECT_EQ(page.height, 8);
    // The count is taken before the test adds its own reference. With n here, it is n + 1 after
    // the next line and n again after disposeTexture, so exactly one reference went. The test's
    // reference also keeps the texture alive for that last reading.
    const unsigned int held = page.rendererObject->retainCount();
    GxRetainRef texture(page.rendererObject);
    SkeletonHooks::disposeTexture(&page);
    EXPECT_EQ(page.rendererObject, nullptr);
    EXPECT_EQ(static_cast<GxTexture2D*>(texture.get())->retainCount(), held) << "the page's reference went";

    spine::spAtlasPage missing;
    SkeletonHooks::createTexture(&missing, "SkeletonAtlas/missing/skeleton.png", 1);
    EXPECT_EQ(missing.rendererObject, nullptr);
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(missing.height, 0);
}

}  // namespace
}  // namespace gx::test
