/*
 * Exercises the shared texture cache through its synchronous loaders: which key a texture is filed
 * under, who holds references to it and what makes the cache let go of it. Tests write small files
 * with put() or build images in memory, load them through cache(), then look at the result by key,
 * by reference count or by the colour it draws. Reference counts drive the removal tests: a
 * texture held only by the cache is dropped, one retained elsewhere stays.
 */
#include "engine/textures/GxTextureCache.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/GxDirector.h"
#include "engine/platform/linux/GxImage.h"
#include "tests/support/GxTextureCacheFixture.h"

namespace gx::test {
namespace {

using Content = GxTextureContent;

class GxTextureCacheTest : public GxTextureCacheFixture {
protected:
    // A decoded 2 x 2 image of one colour, owned by the test's pool.
    GxImage* imageOf(gxColor4B color) {
        // The pool takes over the reference from new, so tests pass the image inline and never
        // release it.
        auto* image = new GxImage();
        image->autorelease();
        const std::vector<gxColor4B> pixels(4, color);
        // The length is counted in bytes: 4 pixels of 4 bytes make 16.
        EXPECT_TRUE(image->initWithImageData(pixels.data(), 16, kGxImageFormatRawData, 2, 2));
        return image;
    }
};

TEST_F(GxTextureCacheTest, AFileIsLoadedOnceUnderItsFullPath) {
    put("hero.png", Content::kPng);
    const std::string fullPath = m_temp.path() + "hero.png";

    GxTexture2D* texture = cache()->addImage("hero.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache()->addImage("hero.png"), texture);
    EXPECT_EQ(cache()->addImage(fullPath.c_str()), texture) << "the full path is the key";
    // Lookups turn a relative name into its full path too, so both spellings reach the one entry.
    EXPECT_EQ(cache()->textureForKey("hero.png"), texture);
    EXPECT_EQ(cache()->textureForKey(fullPath.c_str()), texture);
    // A count of 1 with no autorelease pending means that removing the key destroys the texture.
    // It is therefore drawn before the removal, and only the key is used after it.
    EXPECT_EQ(texture->retainCount(), 1u) << "the cache holds the only reference";
    EXPECT_EQ(texture->getAutoreleaseCount(), 0u);
    const gxColor4B color = drawnColor(texture);
    EXPECT_EQ(color.r, kGxTestPngColor.r);
    EXPECT_EQ(color.g, kGxTestPngColor.g);

    cache()->removeTextureForKey("hero.png");
    EXPECT_EQ(cache()->textureForKey(fullPath.c_str()), nullptr) << "removed under the same key";
    cache()->removeTextureForKey(nullptr);
    EXPECT_EQ(cache()->textureForKey(nullptr), nullptr);
}

TEST_F(GxTextureCacheTest, AnImageLargerThanTheGLTakesIsNotCached) {
    // One pixel past the limit in width alone is enough for a refusal, and a height of 1 keeps the
    // file small.
    const int width = GxTextureSupport::maxTextureSize() + 1;
    const std::vector<gxColor4B> pixels(static_cast<size_t>(width), kGxTestPngColor);
    ASSERT_TRUE(writePng(m_temp.path() + "wide.png", width, 1, &pixels[0].r, false));
    EXPECT_EQ(cache()->addImage("wide.png"), nullptr);
    EXPECT_EQ(cache()->textureForKey("wide.png"), nullptr);
}

TEST_F(GxTextureCacheTest, AnImageWithAKeyIsCachedUnderItAndWithoutOneBelongsToTheCaller) {
    GxTexture2D* keyed = cache()->addImageWithKey(imageOf(kGxTestPngColor), "gx_test_key");
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(cache()->textureForKey("gx_test_key"), keyed);
    // The pool still owes this texture one release, unlike one from addImage, so a count read
    // before the pool drains includes that reference.
    EXPECT_EQ(keyed->getAutoreleaseCount(), 1u);
    EXPECT_EQ(cache()->addImageWithKey(imageOf(kGxTestPvrColor), "gx_test_key"), keyed)
        << "a cached key ignores the new image";
    EXPECT_EQ(drawnColor(keyed).r, kGxTestPngColor.r);

    // A null key means no cache entry: the texture arrives with a count of 1 and nothing pending,
    // so the caller has to release it.
    GxTexture2D* loose = cache()->addImageWithKey(imageOf(kGxTestPvrColor), nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->retainCount(), 1u);
    EXPECT_EQ(loose->getAutoreleaseCount(), 0u);
    EXPECT_EQ(drawnColor(loose).b, kGxTestPvrColor.b);
    loose->release();

    // A texture that could not be made is reported, not cached.
    auto* empty = new GxImage();
    // This image was never initialised, so it has no pixels to make a texture from.
    EXPECT_EQ(cache()->addImageWithKey(empty, "gx_empty_key"), nullptr);
    EXPECT_EQ(cache()->textureForKey("gx_empty_key"), nullptr);
    empty->release();
}

TEST_F(GxTextureCacheTest, TheCompressedLoadersRefuseOtherFiles) {
    put("tiles.pvr", Content::kPvr);
    put("plain.png", Content::kPng);
    GxTexture2D* pvr = cache()->addPVRImage("tiles.pvr");
    ASSERT_NE(pvr, nullptr);
    EXPECT_EQ(cache()->addPVRImage("tiles.pvr"), pvr);
    // The PNG is intact, so these refusals come from its format and not from damage. The lookup at
    // the end shows that neither attempt left an entry behind.
    EXPECT_EQ(cache()->addPVRImage("plain.png"), nullptr);
    EXPECT_EQ(cache()->addETCImage("plain.png"), nullptr);
    EXPECT_EQ(cache()->textureForKey("plain.png"), nullptr);
}

TEST_F(GxTextureCacheTest, UnusedTexturesGoAndHeldOnesStay) {
    put("held.png", Content::kPng);
    put("unused.png", Content::kPng);
    GxTexture2D* held = cache()->addImage("held.png");
    ASSERT_NE(held, nullptr);
    ASSERT_NE(cache()->addImage("unused.png"), nullptr);
    // Brings the count to 2, the cache's reference and this one, while unused.png stays at 1.
    held->retain();

    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->textureForKey("held.png"), held);
    EXPECT_EQ(cache()->textureForKey("unused.png"), nullptr);
    held->release();
}

TEST_F(GxTextureCacheTest, AMemoryWarningDropsTheTexturesOnlyTheCacheHolds) {
    put("held.png", Content::kPng);
    put("unused.png", Content::kPng);
    GxTexture2D* held = cache()->addImage("held.png");
    ASSERT_NE(cache()->addImage("unused.png"), nullptr);
    // Holds a second reference until the end of the scope, which is what sets this texture apart
    // from unused.png.
    GxRetainRef keep(held);

    director()->purgeCachedData();
    EXPECT_EQ(cache()->textureForKey("held.png"), held);
    EXPECT_EQ(cache()->textureForKey("unused.png"), nullptr);
}

TEST_F(GxTextureCacheTest, PurgingTheDirectorPurgesTheCache) {
    put("held.png", Content::kPng);
    GxTexture2D* held = cache()->addImage("held.png");
    // Without this reference the purge would destroy the texture, and reading its count afterwards
    // would touch freed memory.
    GxRetainRef keep(held);

    purgeDirector();
    EXPECT_EQ(held->retainCount(), 1u) << "the purged cache let go of its textures";
    EXPECT_EQ(cache()->textureForKey("held.png"), nullptr) << "the next cache is a new one";
    // The lookup above created a fresh cache after the director had gone, so the test destroys
    // that one itself.
    GxTextureCache::purgeSharedTextureCache();
}

}  // namespace
}  // namespace gx::test
