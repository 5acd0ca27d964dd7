/*
 * Reads skeletons of the sample pack straight from the resource folder with the spine classes,
 * without a game fixture or a scene. Each test loads an atlas, reads one or more skeletons over it
 * and asks the result for the animations, regions or events the game plays by name. The order is
 * fixed: the reader resolves a skeleton against its atlas, so the atlas must be loaded and checked
 * first, and it stays alive in the test as long as the data read over it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/battle/PokerSkillTable.h"
#include "engine/files/GxFileUtils.h"
#include "extensions/spine/spAtlas.h"
#include "extensions/spine/spHooks.h"
#include "extensions/spine/spSkeletonData.h"
#include "extensions/spine/spSkeletonJson.h"
#include "tests/support/GxSpineDiskHooks.h"

namespace {

// The path is built on the first call and kept for the whole run, so the returned reference stays
// valid.
const std::string& animationFolder() {
    static const std::string folder = std::string(GX_RES_DIR) + "/Animation/";
    return folder;
}

// An EXPECT in a helper does not stop the caller: on failure the reason is reported and null
// returned, so each test asserts the pointer before using it.
std::unique_ptr<spine::spAtlas> loadAtlas(const std::string& name) {
    std::string error;
    std::unique_ptr<spine::spAtlas> atlas =
        spine::spAtlas::createFromFile(animationFolder() + "SkeletonAtlas/" + name + "/skeleton.atlas", 0,
                                       gx::test::gxSpineDiskHooks(), &error);
    EXPECT_NE(atlas, nullptr) << error;
    return atlas;
}

// Takes the atlas by reference, so the caller must have ruled out null. On failure the reader's
// own error is reported with the skeleton's name.
std::unique_ptr<spine::spSkeletonData> readSkeleton(spine::spAtlas& atlas, const std::string& name) {
    spine::spSkeletonJson json(atlas);
    std::unique_ptr<spine::spSkeletonData> data =
        json.readSkeletonDataFile(animationFolder() + "Skeleton/" + name + ".json");
    EXPECT_NE(data, nullptr) << name << ": " << json.getError();
    return data;
}

TEST(SamplePackSkeletonTest, TheTownsHallsPlayOneAnimationEach) {
    std::unique_ptr<spine::spAtlas> atlas = loadAtlas("main_page");
    ASSERT_NE(atlas, nullptr);
    std::unique_ptr<spine::spSkeletonData> data = readSkeleton(*atlas, "zhu_ye_jian_zhu");
    ASSERT_NE(data, nullptr);
    for (const char* hall : {"chu_zheng", "jiu_guan", "jie_liang_dao", "chuan_song", "ming_jiang_shi_lian"}) {
        // One name serves twice: as the animation in the skeleton and as the region in the atlas.
        EXPECT_NE(data->findAnimation(hall), nullptr) << hall;
        EXPECT_NE(atlas->findRegion(hall), nullptr) << hall;
    }
}

// The intro and the equipment slots' refresh effect share the atlas "SKAnimationAtlas".
TEST(SamplePackSkeletonTest, TheIntroAndTheSlotRefreshReadOverTheirSharedAtlas) {
    std::unique_ptr<spine::spAtlas> atlas = loadAtlas("SKAnimationAtlas");
    ASSERT_NE(atlas, nullptr);
    std::unique_ptr<spine::spSkeletonData> intro = readSkeleton(*atlas, "pu_sha_tav_rel");
    ASSERT_NE(intro, nullptr);
    EXPECT_NE(intro->findAnimation("animation_1"), nullptr);
    std::unique_ptr<spine::spSkeletonData> refresh = readSkeleton(*atlas, "wu_jiang_fang_kuai_1");
    ASSERT_NE(refresh, nullptr);
    EXPECT_NE(refresh->findAnimation("animation_0"), nullptr);
}

// The new-turn alert reads over the shared atlas; the hand's banner has an animation for every hand type's
// banner name, each keying "gongji" (the cards' burst).
TEST(SamplePackSkeletonTest, TheBattlesAlertAndHandBannersRead) {
    std::unique_ptr<spine::spAtlas> shared = loadAtlas("SKAnimationAtlas");
    ASSERT_NE(shared, nullptr);
    std::unique_ptr<spine::spSkeletonData> alert = readSkeleton(*shared, "ni_de_hui_hui_zi");
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert->findAnimation("animation_1"), nullptr);

    std::unique_ptr<spine::spAtlas> atlas = loadAtlas("pokerTypeAnimation");
    ASSERT_NE(atlas, nullptr);
    std::unique_ptr<spine::spSkeletonData> banners = readSkeleton(*atlas, "pokerTypeAnimation");
    ASSERT_NE(banners, nullptr);
    EXPECT_NE(banners->findEvent("gongji"), nullptr);
    gx::GxFileUtils* files = gx::GxFileUtils::sharedFileUtils();
    // The search paths belong to the shared file utils, so they are saved here and put back right
    // after the table is made. The table has to be constructed in between, while the paths point
    // at the pack's Data folder; left changed, they would leak into later tests.
    const auto searchPaths = files->getSearchPaths();
    files->setSearchPaths({std::string(GX_RES_DIR) + "/Data/"});
    PokerSkillTable table;
    files->setSearchPaths(searchPaths);
    for (int handType = 1; handType <= 20; ++handType) {
        const std::string name = table.getAnimation(handType);
        // An empty name means the table has no banner for this hand type. It ends the test here,
        // so it is not mistaken for an animation missing from the skeleton.
        ASSERT_FALSE(name.empty()) << handType;
        EXPECT_NE(banners->findAnimation(name), nullptr) << name;
    }
}

}  // namespace
