#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "extensions/spine/spAtlas.h"
#include "extensions/spine/spHooks.h"
#include "extensions/spine/spSkeletonData.h"
#include "extensions/spine/spSkeletonJson.h"
#include "tests/support/GxSpineDiskHooks.h"

namespace {

TEST(SamplePackSkeletonTest, TheTownsHallsPlayOneAnimationEach) {
    const std::string animation = std::string(GX_RES_DIR) + "/Animation/";
    std::string error;
    std::unique_ptr<spine::spAtlas> atlas = spine::spAtlas::createFromFile(
        animation + "SkeletonAtlas/main_page/skeleton.atlas", 0, gx::test::gxSpineDiskHooks(), &error);
    ASSERT_NE(atlas, nullptr) << error;
    spine::spSkeletonJson json(*atlas);
    std::unique_ptr<spine::spSkeletonData> data =
        json.readSkeletonDataFile(animation + "Skeleton/zhu_ye_jian_zhu.json");
    ASSERT_NE(data, nullptr) << json.getError();
    for (const char* hall : {"chu_zheng", "jiu_guan", "jie_liang_dao", "chuan_song", "ming_jiang_shi_lian"}) {
        EXPECT_NE(data->findAnimation(hall), nullptr) << hall;
        EXPECT_NE(atlas->findRegion(hall), nullptr) << hall;
    }
}

}  // namespace
