/*
 * Reads atlas texts through a test host that stands in for files and textures, and checks the
 * pages, regions and UVs that come out. The host's hooks supply each page's texture and size and
 * record every texture made or given back, so tests set page sizes and files on it before they
 * create an atlas. From there the tests follow the texture's life: which path and thread the hook
 * sees, and what is returned when the atlas goes. The long table at the end holds texts that must
 * be refused with a given reason and without a texture being asked for.
 */
#include "extensions/spine/spAtlas.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/extensions/spine/spTestHost.h"

namespace spine::test {
namespace {

TEST(spAtlasTest, ReadsPagesWithTheirSettingsAndTheSizeTheHookGives) {
    spTestHost host;
    const auto atlas = host.unitAtlas();
    ASSERT_NE(atlas, nullptr);
    // Fatal, because the pages are indexed right below.
    ASSERT_EQ(atlas->getPages().size(), 2u);

    const spAtlasPage& unit = atlas->getPages()[0];
    EXPECT_EQ(unit.name, "unit.png");
    EXPECT_EQ(unit.format, spAtlasFormat::RGBA8888);
    EXPECT_EQ(unit.minFilter, spAtlasFilter::Linear);
    EXPECT_EQ(unit.magFilter, spAtlasFilter::Linear);
    EXPECT_EQ(unit.uWrap, spAtlasWrap::ClampToEdge);
    EXPECT_EQ(unit.vWrap, spAtlasWrap::ClampToEdge);
    EXPECT_EQ(unit.width, 256);
    EXPECT_EQ(unit.height, 128);
    EXPECT_NE(unit.rendererObject, nullptr);

    const spAtlasPage& effects = atlas->getPages()[1];
    EXPECT_EQ(effects.name, "effects.png");
    EXPECT_EQ(effects.format, spAtlasFormat::RGBA4444);
    EXPECT_EQ(effects.minFilter, spAtlasFilter::MipMapLinearLinear);
    EXPECT_EQ(effects.magFilter, spAtlasFilter::Nearest);
    EXPECT_EQ(effects.uWrap, spAtlasWrap::Repeat);
    EXPECT_EQ(effects.vWrap, spAtlasWrap::Repeat);
}

TEST(spAtlasTest, ReadsRegionsWithTrimAndRotationAndDefaults) {
    spTestHost host;
    const auto atlas = host.unitAtlas();
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->getRegions().size(), 4u);

    const spAtlasRegion* torso = atlas->findRegion("unit/torso");
    ASSERT_NE(torso, nullptr);
    // A region points at the page inside the atlas's own list, so that list must not move its
    // pages once regions refer to them.
    EXPECT_EQ(torso->page, &atlas->getPages()[0]);
    EXPECT_FALSE(torso->rotate);
    EXPECT_EQ(torso->x, 2);
    EXPECT_EQ(torso->y, 2);
    EXPECT_EQ(torso->width, 60);
    EXPECT_EQ(torso->height, 90);
    // The 60 x 90 picture was cut from 64 x 96. With 1 stripped on the left and 4 at the bottom, 3
    // are left for the right and 2 for the top.
    EXPECT_EQ(torso->originalWidth, 64);
    EXPECT_EQ(torso->originalHeight, 96);
    EXPECT_EQ(torso->offsetX, 1);
    EXPECT_EQ(torso->offsetY, 4);
    EXPECT_EQ(torso->index, -1);

    const spAtlasRegion* cape = atlas->findRegion("unit/cape");
    ASSERT_NE(cape, nullptr);
    EXPECT_TRUE(cape->rotate);
    EXPECT_EQ(cape->originalWidth, 40);

    // "rotate: 90" is a later spelling of true; orig defaults to size, offset to 0.
    const spAtlasRegion* spark = atlas->findRegion("fx/spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->page, &atlas->getPages()[1]);
    EXPECT_TRUE(spark->rotate);
    EXPECT_EQ(spark->originalWidth, 32);
    EXPECT_EQ(spark->originalHeight, 16);
    EXPECT_EQ(spark->offsetX, 0);
    EXPECT_EQ(spark->offsetY, 0);
    EXPECT_EQ(spark->index, 3);

    EXPECT_EQ(atlas->findRegion("unit/missing"), nullptr);
}

// The corners of the packed rectangle as fractions of the page: u and v for the near corner, u2
// and v2 for the far one.
struct UVCase {
    const char* region;
    float u, v, u2, v2;
};

TEST(spAtlasTest, RegionUVsCoverThePackedRectangleTurnedWhenRotated) {
    spTestHost host;
    const auto atlas = host.unitAtlas();
    ASSERT_NE(atlas, nullptr);
    // The torso sits at (2, 2) with 60 x 90, so its far corner is (62, 92) on a 256 x 128 page.
    // The spark, 32 x 16 and rotated, covers 16 x 32 pixels of a 64 x 64 page.
    const UVCase cases[] = {
        {"unit/torso", 2 / 256.f, 2 / 128.f, 62 / 256.f, 92 / 128.f},
        // Rotated: 40 x 60 packed covers 60 x 40 page pixels.
        {"unit/cape", 64 / 256.f, 2 / 128.f, 124 / 256.f, 42 / 128.f},
        {"fx/spark", 0, 0, 16 / 64.f, 32 / 64.f},
    };
    for (const UVCase& c : cases) {
        SCOPED_TRACE(c.region);
        const spAtlasRegion* region = atlas->findRegion(c.region);
        ASSERT_NE(region, nullptr);
        EXPECT_FLOAT_EQ(region->u, c.u);
        EXPECT_FLOAT_EQ(region->v, c.v);
        EXPECT_FLOAT_EQ(region->u2, c.u2);
        EXPECT_FLOAT_EQ(region->v2, c.v2);
    }
}

TEST(spAtlasTest, UVsFollowTheTextureSizeNotTheDeclaredOne) {
    spTestHost host;
    // Set before the atlas is made, since the hook reports the size while the atlas is being
    // created. Both sides are twice the declared 256 x 128, which halves the torso's UVs.
    host.setPageSize("unit.png", 512, 256);
    const auto atlas = host.unitAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getPages()[0].width, 512);
    EXPECT_FLOAT_EQ(atlas->findRegion("unit/torso")->u2, 62 / 512.f);
    EXPECT_FLOAT_EQ(atlas->findRegion("unit/torso")->v2, 92 / 256.f);
}

TEST(spAtlasTest, APageWithoutTextureHasSizeZeroAndZeroUVs) {
    spTestHost host;
    // A size of 0 x 0 plays a texture that could not be loaded. Dividing by it would give
    // infinities or NaN, hence the plain zeros expected below; the atlas itself is still made.
    host.setPageSize("effects.png", 0, 0);
    const auto atlas = host.unitAtlas();
    ASSERT_NE(atlas, nullptr);
    const spAtlasRegion* spark = atlas->findRegion("fx/spark");
    EXPECT_EQ(spark->page->width, 0);
    EXPECT_EQ(spark->page->height, 0);
    EXPECT_EQ(spark->u, 0);
    EXPECT_EQ(spark->v, 0);
    EXPECT_EQ(spark->u2, 0);
    EXPECT_EQ(spark->v2, 0);
    EXPECT_GT(atlas->findRegion("unit/torso")->u2, 0) << "the other page keeps its UVs";
}

TEST(spAtlasTest, TheTextureHookGetsTheImageBesideTheAtlasTheFlagAndTheCallingThread) {
    spTestHost host;
    // The same atlas text under a nested path: its page names must come out joined to that folder,
    // not to the root.
    host.putFile("SkeletonAtlas/common/skeleton.atlas",
                 gx::test::gxReadFile(std::string(GX_FIXTURES_DIR) + "/spine/unit.atlas"));
    // The flag must reach the hook unchanged, so both of its values are tried.
    for (int threaded : {0, 1}) {
        SCOPED_TRACE(threaded);
        spTestHost::TextureCall calls[2];
        // Created on a worker thread so that the thread check has meaning: a hook run on some
        // other thread than the caller's would be told apart.
        std::thread worker([&] {
            const auto atlas =
                spAtlas::createFromFile("SkeletonAtlas/common/skeleton.atlas", threaded, host.hooks());
            // A failed assertion here leaves just the lambda. The calls then stay blank, and the
            // checks after the join report it.
            ASSERT_NE(atlas, nullptr);
            const auto created = host.created();
            ASSERT_GE(created.size(), 2u);
            // The host goes on recording across both rounds, so the last two calls are the ones
            // that belong to this one.
            calls[0] = created[created.size() - 2];
            calls[1] = created[created.size() - 1];
            EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
        });
        // The worker writes into calls, so they may be read only after it has been joined.
        worker.join();
        EXPECT_EQ(calls[0].path, "SkeletonAtlas/common/unit.png");
        EXPECT_EQ(calls[1].path, "SkeletonAtlas/common/effects.png");
        EXPECT_EQ(calls[0].threaded, threaded);
        EXPECT_EQ(calls[1].threaded, threaded);
    }
}

TEST(spAtlasTest, DisposingGivesBackEveryPageTexture) {
    spTestHost host;
    host.setPageSize("effects.png", 0, 0);
    auto atlas = host.unitAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(host.disposed().empty());
    // Destroying the atlas is what hands its textures back; until then the list of disposed ones
    // has to stay empty.
    atlas.reset();
    // effects.png never got a texture, so there is nothing to give back for it.
    EXPECT_EQ(host.disposed(), std::vector<std::string>{"unit.png"});
}

TEST(spAtlasTest, ToleratesCarriageReturnsAByteOrderMarkAndPadding) {
    spTestHost host;
    // A UTF-8 byte order mark and a blank line come before the page name, and blank lines follow
    // the last property. Names, keys and values carry spaces or a tab, all of which must be
    // trimmed: "size :  4 , 6" still reads as 4 and 6.
    const std::string text =
        "\xEF\xBB\xBF\r\n  unit.png  \r\nsize: 256, 128\r\n\tr \r\n  xy:2,2\r\n  size :  4 , 6\r\n\r\n\r\n";
    const auto atlas = spAtlas::create(text, "", 0, host.hooks());
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->getRegions().size(), 1u);
    EXPECT_EQ(atlas->getPages()[0].name, "unit.png");
    EXPECT_EQ(atlas->getRegions()[0].name, "r");
    EXPECT_EQ(atlas->getRegions()[0].height, 6);
}

TEST(spAtlasTest, TheFirstRegionOfANameIsTheOneFound) {
    spTestHost host;
    // Both regions are called "r", one at x 0 and one at 5. The repeat is no error, and the lookup
    // settles on the earlier one.
    const auto atlas =
        spAtlas::create("a.png\nr\nxy: 0, 0\nsize: 1, 1\nr\nxy: 5, 5\nsize: 1, 1\n", "", 0, host.hooks());
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->findRegion("r")->x, 0);
}

TEST(spAtlasTest, AFileThatCannotBeReadGivesNoAtlas) {
    spTestHost host;
    std::string error;
    EXPECT_EQ(spAtlas::createFromFile("missing.atlas", 0, host.hooks(), &error), nullptr);
    EXPECT_NE(error.find("missing.atlas"), std::string::npos) << error;
    // Hooks made by default carry no file reader. The answer is the same null as for a missing
    // file, though the host itself does have this name.
    EXPECT_EQ(spAtlas::createFromFile("unit.atlas", 0, spHooks(), &error), nullptr) << "no file hook";
}

// error is a piece of the expected message, looked for anywhere in it, so the text around it may
// change.
struct MalformedAtlas {
    const char* name;
    const char* text;
    const char* error;
};

TEST(spAtlasTest, MalformedAtlasesAreRefusedBeforeAnyTextureIsMade) {
    // Each text breaks one rule. 70000 is a number but above 65535, while 99999999999 does not fit
    // an int and is reported as no whole number. A region at x 2 with width 3 reaches 5 on a page
    // 4 wide. The rotated 6 x 2 region would fit an 8 x 4 page lying flat, but turned it is 6
    // high.
    const MalformedAtlas cases[] = {
        {"property where an image belongs", "\nxy: 1, 2\n", "expected an image name"},
        {"image leaving the folder", "../secret.png\n", "leaves the atlas's folder"},
        {"absolute image path", "/etc/secret.png\n", "leaves the atlas's folder"},
        {"region without xy", "p.png\nr\n  size: 1, 1\n", "needs both xy and size"},
        {"region without size", "p.png\nr\n  xy: 1, 1\n", "needs both xy and size"},
        {"letters in a number", "p.png\nr\n  xy: 1a, 2\n  size: 1, 1\n", "\"1a\" is not a whole number"},
        {"empty number", "p.png\nr\n  xy: , 2\n  size: 1, 1\n", "is not a whole number"},
        {"fraction", "p.png\nr\n  xy: 1.5, 2\n  size: 1, 1\n", "is not a whole number"},
        {"negative position", "p.png\nr\n  xy: -1, 2\n  size: 1, 1\n", "outside 0 to 65535"},
        {"number beyond int", "p.png\nr\n  xy: 1, 1\n  size: 99999999999, 1\n", "is not a whole number"},
        {"size beyond a texture", "p.png\nr\n  xy: 1, 1\n  size: 70000, 1\n", "outside 0 to 65535"},
        {"too few values", "p.png\nr\n  xy: 1\n  size: 1, 1\n", "\"xy\" needs 2 values"},
        {"too many values", "p.png\nr\n  xy: 1, 2, 3\n  size: 1, 1\n", "\"xy\" needs 2 values"},
        {"zero original size", "p.png\nr\n  xy: 0, 0\n  size: 1, 1\n  orig: 0, 5\n", "outside 1 to 65535"},
        {"empty region without orig", "p.png\nr\n  xy: 0, 0\n  size: 0, 0\n", "needs an orig size"},
        {"index below -1", "p.png\nr\n  xy: 0, 0\n  size: 1, 1\n  index: -2\n", "outside -1"},
        {"key given twice", "p.png\nr\n  xy: 0, 0\n  xy: 1, 1\n  size: 1, 1\n", "\"xy\" given twice"},
        {"unknown region key", "p.png\nr\n  bounds: 0, 0, 1, 1\n", "unknown region property \"bounds\""},
        {"unknown page key", "p.png\npma: true\n", "unknown page property \"pma\""},
        {"odd rotation", "p.png\nr\n  rotate: 45\n  xy: 0, 0\n  size: 1, 1\n", "unsupported rotate"},
        {"unknown format", "p.png\nformat: RGBA9999\n", "unknown format"},
        {"one filter", "p.png\nfilter: Linear\n", "\"filter\" needs 2 values"},
        {"unknown filter", "p.png\nfilter: Linear, Blurry\n", "unknown filter"},
        {"unknown repeat", "p.png\nrepeat: z\n", "unknown repeat"},
        {"bad nine-patch", "p.png\nr\n  xy: 0, 0\n  size: 1, 1\n  split: 1, 2, x, 4\n", "not a whole number"},
        {"region outside its page", "p.png\nsize: 4, 4\nr\n  xy: 2, 2\n  size: 3, 2\n",
         "reaches outside its page"},
        {"rotated region outside its page",
         "p.png\nsize: 8, 4\nr\n  rotate: true\n  xy: 0, 0\n  size: 6, 2\n", "reaches outside its page"},
    };
    for (const MalformedAtlas& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case, so that its list of created textures speaks for this text
        // alone.
        spTestHost host;
        std::string error;
        EXPECT_EQ(spAtlas::create(c.text, "", 0, host.hooks(), &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The whole text has to be checked before the first texture is asked for; otherwise a
        // refused atlas would leave textures behind with no owner.
        EXPECT_TRUE(host.created().empty());
    }
}

// The counterpart of the refused case above: lying flat, a width of 6 would overrun this page of
// 4, so it passes only if the sides are swapped before the check.
TEST(spAtlasTest, ARotatedRegionIsBoundedByTheAreaItCovers) {
    spTestHost host;
    // 6 x 2 packed, turned: 2 wide and 6 high in a 4 x 8 page.
    EXPECT_NE(spAtlas::create("p.png\nsize: 4, 8\nr\n  rotate: true\n  xy: 0, 0\n  size: 6, 2\n", "", 0,
                              host.hooks()),
              nullptr);
}

}  // namespace
}  // namespace spine::test
