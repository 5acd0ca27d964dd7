// The sample pack carries what the start screen shows: the intro skeleton with its atlas, the notice
// table with a blank line and a line long enough to wrap, and the local server's version answer.
#include <gtest/gtest.h>

#include <string>

#include "Classes/data/NoticeTable.h"
#include "extensions/spine/spAtlas.h"
#include "extensions/spine/spSkeletonData.h"
#include "extensions/spine/spSkeletonJson.h"
#include "tests/Classes/data/ConfigFilesTest.h"
#include "tests/support/GxSpineDiskHooks.h"

namespace {

const std::string kRes = std::string(GX_RES_DIR) + "/";

class SampleStartScreenTest : public ConfigFilesTest {
protected:
    void SetUp() override {
        ConfigFilesTest::SetUp();
        useRoot(kRes + "Data/");
    }
    void TearDown() override {
        NoticeTable::destroyInstance();
        ConfigFilesTest::TearDown();
    }
};

TEST_F(SampleStartScreenTest, TheIntroSkeletonReadsAgainstItsAtlasAndHasItsAnimation) {
    spine::spHooks hooks = gx::test::gxSpineDiskHooks();
    // Only the page's size matters to the reader; nothing is drawn.
    hooks.createTexture = [](spine::spAtlasPage* page, const char* path, int) {
        EXPECT_FALSE(gx::test::gxReadFile(path).empty()) << path;
        page->width = 256;
        page->height = 128;
    };
    std::string error;
    const std::unique_ptr<spine::spAtlas> atlas = spine::spAtlas::createFromFile(
        kRes + "Animation/SkeletonAtlas/SKAnimationAtlas/skeleton.atlas", 0, hooks, &error);
    ASSERT_NE(atlas, nullptr) << error;
    spine::spSkeletonJson json(*atlas);
    const std::unique_ptr<spine::spSkeletonData> data =
        json.readSkeletonDataFile(kRes + "Animation/Skeleton/pu_sha_tav_rel.json");
    ASSERT_NE(data, nullptr) << json.getError();
    EXPECT_NE(data->findAnimation("animation_1"), nullptr);
}

TEST_F(SampleStartScreenTest, TheNoticesRunFromOneWithABlankLine) {
    int blank = 0;
    int id = 1;
    size_t longest = 0;
    for (; const CNotice* notice = NoticeTable::getInstance()->find(id); ++id) {
        blank += notice->getText() == "空行";
        longest = std::max(longest, notice->getText().size());
    }
    EXPECT_GE(id, 4) << "a few lines";
    EXPECT_GE(blank, 1);
    EXPECT_GT(longest, 150u) << "one line wraps in the board's 550 points";
}

TEST_F(SampleStartScreenTest, TheLocalServerAnswersTheVersionCheckWithNothingNew) {
    EXPECT_EQ(gx::test::gxReadFile(kRes + "Server/user/CheckVer.txt"), "0#0#0\n");
}

}  // namespace
