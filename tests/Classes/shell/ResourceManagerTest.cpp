#include "Classes/shell/ResourceManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/shell/SkeletonRefCache.h"
#include "engine/platform/linux/GxWritableFolder.h"
#include "tests/Classes/shell/ResourceManagerFixture.h"

namespace gx::test {
namespace {

// Synchronous loads, and what every load decides before it reads a file. The threaded loads are in
// ResourceManagerThreadTest.cpp.
class ResourceManagerTest : public ResourceManagerFixture {};

TEST_F(ResourceManagerTest, TheFirstLoadMustBeTheFirstPage) {
    // A skeleton nobody uses, which a purge would free.
    putCommonSkeleton();
    SkeletonRefCache::getInstance()->preloadCommon(false);
    ASSERT_TRUE(commonSkeleton());
    for (int page : {3, 2, 4, 0, -1, 5}) {
        EXPECT_FALSE(preload(static_cast<GAME_SCENE_NAME>(page))) << page;
    }
    EXPECT_TRUE(m_loaded.empty()) << "a refused load never completes";
    EXPECT_TRUE(commonSkeleton()) << "nor purges anything";
    resources()->setSynchronous(true);
    EXPECT_TRUE(preload(GAME_SCENE_FIRST_LOAD));
    EXPECT_EQ(m_loaded, std::vector<GAME_SCENE_NAME>{GAME_SCENE_FIRST_LOAD})
        << "called before preload returned";
    EXPECT_EQ(resources()->getCurrentPage(), GAME_SCENE_FIRST_LOAD);
    EXPECT_FALSE(resources()->isBusy());
    EXPECT_FALSE(commonSkeleton()) << "every load purges the skeletons";
    EXPECT_FALSE(preload(GAME_SCENE_FIRST_LOAD)) << "the current page";
    for (int page : {0, -1, 5}) {
        EXPECT_FALSE(preload(static_cast<GAME_SCENE_NAME>(page))) << page;
    }
}

// A completion that starts the next load (start-up's first preload does) replaces the stored completion
// while it runs.
TEST_F(ResourceManagerTest, ACompletionMayStartTheNextLoad) {
    resources()->setSynchronous(true);
    bool second = false;
    ASSERT_TRUE(resources()->preload(GAME_SCENE_FIRST_LOAD,
                                     [&](GAME_SCENE_NAME) {
                                         resources()->setSynchronous(true);
                                         second = resources()->preload(GAME_SCENE_LOADING,
                                                                       [](GAME_SCENE_NAME) {}, {});
                                     },
                                     {}));
    EXPECT_TRUE(second);
    EXPECT_EQ(resources()->getCurrentPage(), GAME_SCENE_LOADING);
}

TEST_F(ResourceManagerTest, AGroupCountsHalfTheEntriesOfItsFolder) {
    struct Case {
        int entries;
        int sheets;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{5, 2}, Case{6, 3}}) {
        const std::string root = m_temp.path() + "count" + std::to_string(c.entries) + "/";
        std::filesystem::create_directories(root + "Main_UI");
        for (int entry = 0; entry < c.entries; ++entry) {
            m_temp.write("count" + std::to_string(c.entries) + "/Main_UI/" + std::to_string(entry), "");
        }
        EXPECT_EQ(ResourceManager::countSheets(ResourceManager::kMainSheets, root), c.sheets) << c.entries;
    }
    EXPECT_EQ(ResourceManager::countSheets(ResourceManager::kMainSheets, m_temp.path() + "nowhere/"), 0);
}

TEST_F(ResourceManagerTest, TheFourBattleBackgroundsLieOnTwoSheets) {
    EXPECT_EQ(ResourceManager::backgroundSheetNumber("bg_boat"), 1);
    EXPECT_EQ(ResourceManager::backgroundSheetNumber("bg_bridgehill"), 1);
    EXPECT_EQ(ResourceManager::backgroundSheetNumber("bg_village"), 2);
    EXPECT_EQ(ResourceManager::backgroundSheetNumber("bg_wall"), 2);
    EXPECT_EQ(ResourceManager::backgroundSheetNumber("bg_moon"), 0);
    EXPECT_EQ(ResourceManager::backgroundSheetNumber(""), 0);
}

// The update root is a path, never a format: a "%" in it reaches no formatting.
TEST_F(ResourceManagerTest, AWritableFolderWithPercentSignsStillLoadsTheUpdate) {
    GxWritableFolder::setPath(m_temp.path() + "odd %d%s%n %/");
    GxFileUtils::purgeFileUtils();
    putGroup(true, ResourceManager::kCommonSheets, 1);
    loadFirstPage();
    EXPECT_TRUE(hasFrame(frameName(true, sheetName(ResourceManager::kCommonSheets, 0))));
}

TEST_F(ResourceManagerTest, WithoutTheBundlesIconTheResourceRootIsTheBundle) {
    std::filesystem::remove(bundle() + "Icon.png");
    putGroup(false, ResourceManager::kCommonSheets, 2);
    loadFirstPage();
    EXPECT_TRUE(hasFrame(frameName(false, sheetName(ResourceManager::kCommonSheets, 1))));
}

// Two entries that are no sheet count as one; its plist cannot be read, so it loads nothing, and the
// rest of the group still loads.
TEST_F(ResourceManagerTest, ASheetWithoutItsPlistIsSkipped) {
    putGroup(false, ResourceManager::kCommonSheets, 1);
    m_temp.write("bundle/Common/notes.txt", "");
    m_temp.write("bundle/Common/more-notes.txt", "");
    loadFirstPage();
    EXPECT_TRUE(hasFrame(frameName(false, sheetName(ResourceManager::kCommonSheets, 0))));
    EXPECT_FALSE(resources()->isBusy());
}

}  // namespace
}  // namespace gx::test
