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

TEST(SamplePackSkeletonTest, TheTownsHallsPlayOneAnimationEach) {
    std::unique_ptr<spine::spAtlas> atlas = loadAtlas("main_page");
    ASSERT_NE(atlas, nullptr);
    spine::spSkeletonJson json(*atlas);
    std::unique_ptr<spine::spSkeletonData> data =
        json.readSkeletonDataFile(animationFolder() + "Skeleton/zhu_ye_jian_zhu.json");
    ASSERT_NE(data, nullptr) << json.getError();
    for (const char* hall : {"chu_zheng", "jiu_guan", "jie_liang_dao", "chuan_song", "ming_jiang_shi_lian"}) {
        EXPECT_NE(data->findAnimation(hall), nullptr) << hall;
        EXPECT_NE(atlas->findRegion(hall), nullptr) << hall;
    }
}

// The intro and the equipment slots' refresh effect share the atlas "SKAnimationAtlas".
TEST(SamplePackSkeletonTest, TheIntroAndTheSlotRefreshReadOverTheirSharedAtlas) {
    std::unique_ptr<spine::spAtlas> atlas = loadAtlas("SKAnimationAtlas");
    ASSERT_NE(atlas, nullptr);
    spine::spSkeletonJson json(*atlas);
    std::unique_ptr<spine::spSkeletonData> intro =
        json.readSkeletonDataFile(animationFolder() + "Skeleton/pu_sha_tav_rel.json");
    ASSERT_NE(intro, nullptr) << json.getError();
    EXPECT_NE(intro->findAnimation("animation_1"), nullptr);
    std::unique_ptr<spine::spSkeletonData> refresh =
        json.readSkeletonDataFile(animationFolder() + "Skeleton/wu_jiang_fang_kuai_1.json");
    ASSERT_NE(refresh, nullptr) << json.getError();
    EXPECT_NE(refresh->findAnimation("animation_0"), nullptr);
}

}  // namespace
