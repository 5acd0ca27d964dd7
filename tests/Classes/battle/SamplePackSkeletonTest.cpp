#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "extensions/spine/spAtlas.h"
#include "extensions/spine/spHooks.h"
#include "extensions/spine/spSkeletonData.h"
#include "extensions/spine/spSkeletonJson.h"

namespace {

// The sample pack's skeletons read as the skeleton sprites will read them, without GL: files from disk,
// pages without textures.
spine::spHooks diskHooks() {
    spine::spHooks hooks;
    hooks.readFile = [](const char* path, unsigned long* length) -> unsigned char* {
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        *length = 0;
        if (bytes.empty()) {
            return nullptr;
        }
        auto* buffer = new unsigned char[bytes.size()];
        std::memcpy(buffer, bytes.data(), bytes.size());
        *length = bytes.size();
        return buffer;
    };
    hooks.createTexture = [](spine::spAtlasPage*, const char*, int) {};
    hooks.disposeTexture = [](spine::spAtlasPage*) {};
    return hooks;
}

TEST(SamplePackSkeletonTest, TheTownsHallsPlayOneAnimationEach) {
    const std::string animation = std::string(GX_RES_DIR) + "/Animation/";
    std::string error;
    std::unique_ptr<spine::spAtlas> atlas = spine::spAtlas::createFromFile(
        animation + "SkeletonAtlas/main_page/skeleton.atlas", 0, diskHooks(), &error);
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
