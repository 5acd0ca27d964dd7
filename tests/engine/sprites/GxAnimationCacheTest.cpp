/*
 * Checks that lookups in the shared animation cache give null for an ordinary, an empty and a null
 * name, that repeated access yields one instance, and that a purge may be repeated and still
 * leaves a usable cache on next access.
 */
#include "engine/sprites/GxAnimationCache.h"

#include <gtest/gtest.h>

#include "tests/support/GxPooledTest.h"

namespace gx::test {
namespace {

class GxAnimationCacheTest : public GxPooledTest {};

TEST_F(GxAnimationCacheTest, NothingIsEverFoundAndThePurgeMakesANewCache) {
    GxAnimationCache* cache = GxAnimationCache::sharedAnimationCache();
    EXPECT_EQ(GxAnimationCache::sharedAnimationCache(), cache);
    EXPECT_EQ(cache->animationByName("walk"), nullptr);
    EXPECT_EQ(cache->animationByName(""), nullptr);
    EXPECT_EQ(cache->animationByName(nullptr), nullptr);
    GxAnimationCache::purgeSharedAnimationCache();
    GxAnimationCache::purgeSharedAnimationCache();
    EXPECT_EQ(GxAnimationCache::sharedAnimationCache()->animationByName("walk"), nullptr);
    GxAnimationCache::purgeSharedAnimationCache();
}

}  // namespace
}  // namespace gx::test
