#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "extensions/spine/spAtlas.h"
#include "extensions/spine/spHooks.h"
#include "extensions/spine/spSkeletonData.h"
#include "extensions/spine/spSkeletonJson.h"
#include "tests/support/GxSpineDiskHooks.h"

namespace {

const std::string& animationFolder() {
    static const std::string folder = std::string(GX_RES_DIR) + "/Animation/";
    return folder;
}

std::unique_ptr<spine::spAtlas> loadAtlas(const std::string& name) {
    std::string error;
    std::unique_ptr<spine::spAtlas> atlas =
        spine::spAtlas::createFromFile(animationFolder() + "SkeletonAtlas/" + name + "/skeleton.atlas", 0,
                                       gx::test::gxSpineDiskHooks(), &error);
    EXPECT_NE(atlas, nullptr) << error;
    return atlas;
}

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

}  // namespace
