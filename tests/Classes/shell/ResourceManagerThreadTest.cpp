#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Classes/shell/GameScene.h"
#include "Classes/shell/ResourceManager.h"
#include "Classes/shell/SkeletonRefCache.h"
#include "engine/files/GxFileUtils.h"
#include "engine/nodes/GxScene.h"
#include "engine/textures/GxTexture2D.h"
#include "engine/textures/GxTextureCache.h"
#include "tests/Classes/shell/ResourceManagerFixture.h"

namespace gx::test {
namespace {

// Each load, run synchronously (true) and on the loader's threads (false).
class ResourceManagerThreadTest : public ResourceManagerFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ResourceManagerFixture::SetUp();
        director()->runWithScene(GxScene::create());
        refresh();
    }

    static bool synchronous() { return GetParam(); }

    // Loads page in the mode of the case and waits for the completion: at once for a synchronous load,
    // later and on the main thread for the other.
    void load(GAME_SCENE_NAME page, const ResourceManager::Extras& extras = {}) {
        const size_t before = m_loaded.size();
        resources()->setSynchronous(synchronous());
        ASSERT_TRUE(preload(page, extras));
        if (synchronous()) {
            ASSERT_EQ(m_loaded.size(), before + 1) << "completed before preload returned";
        } else {
            EXPECT_EQ(m_loaded.size(), before) << "completes on a later frame";
            EXPECT_TRUE(resources()->isBusy());
            ASSERT_TRUE(refreshUntil([&] { return m_loaded.size() > before; }));
        }
        EXPECT_EQ(m_loaded.back(), page);
        EXPECT_TRUE(m_onMainThread);
        EXPECT_FALSE(resources()->isBusy());
        EXPECT_EQ(resources()->getCurrentPage(), page);
    }

    // The first load of start-up in the mode of the case.
    void loadCommon() { load(GAME_SCENE_FIRST_LOAD); }
};

// The update's three sheets, then the bundle's two: every sheet loads, and a frame both hold is the
// update's.
TEST_P(ResourceManagerThreadTest, AGroupLoadsFromTheUpdateThenFromTheBundle) {
    putGroup(true, ResourceManager::kCommonSheets, 3);
    putGroup(false, ResourceManager::kCommonSheets, 2);
    loadCommon();
    for (int number = 0; number < 3; ++number) {
        EXPECT_TRUE(hasFrame(frameName(true, sheetName(ResourceManager::kCommonSheets, number)))) << number;
    }
    for (int number = 0; number < 2; ++number) {
        EXPECT_TRUE(hasFrame(frameName(false, sheetName(ResourceManager::kCommonSheets, number)))) << number;
    }
    EXPECT_FALSE(hasFrame(frameName(false, sheetName(ResourceManager::kCommonSheets, 2))));
    EXPECT_EQ(sharedWidth(), kUpdateSide) << "the installed update wins";
}

// Across groups too: the battle sheet of the update goes before the background sheet named before it,
// which the bundle holds.
TEST_P(ResourceManagerThreadTest, EveryUpdateSheetGoesBeforeTheBundles) {
    loadCommon();
    putSheet(false, "Battle_Background/bg_2.plist");
    putGroup(true, ResourceManager::kBattleSheets, 1);
    load(GAME_SCENE_BATTLE, {{"background", "bg_wall"}});
    EXPECT_TRUE(hasFrame(frameName(false, "Battle_Background/bg_2.plist")));
    EXPECT_TRUE(hasFrame(frameName(true, sheetName(ResourceManager::kBattleSheets, 0))));
    EXPECT_EQ(sharedWidth(), kUpdateSide);
    load(GAME_SCENE_MAIN);
    EXPECT_FALSE(hasFrame(frameName(false, "Battle_Background/bg_2.plist")));
    EXPECT_EQ(sharedWidth(), 0);
}

// No folder of the group under either root: nothing to load is a finished load all the same.
TEST_P(ResourceManagerThreadTest, AMissingFolderGivesNoSheets) {
    loadCommon();
    load(GAME_SCENE_MAIN);
    EXPECT_EQ(sharedWidth(), 0);
}

struct BattleCase {
    const char* background;  // null: no "background" in the extras
    bool bg1;
    bool bg2;
};

class ResourceManagerBattleThreadTest : public ResourceManagerThreadTest {};

// The battle page: its numbered sheets and the common skeleton, and before them the sheet of the
// background named in the extras (a background the game does not know is left out).
TEST_P(ResourceManagerBattleThreadTest, TheBattlePageLoadsItsBackgroundsSheetAndTheCommonSkeleton) {
    const BattleCase cases[] = {{nullptr, false, false},
                                {"bg_village", false, true},
                                {"bg_boat", true, false},
                                {"bg_moon", false, false}};
    putGroup(false, ResourceManager::kCommonSheets, 1);
    putGroup(false, ResourceManager::kBattleSheets, 2);
    putSheet(false, "Battle_Background/bg_1.plist");
    putSheet(false, "Battle_Background/bg_2.plist");
    putCommonSkeleton();
    loadCommon();
    for (const BattleCase& c : cases) {
        SCOPED_TRACE(c.background ? c.background : "no background");
        ResourceManager::Extras extras;
        if (c.background) {
            extras["background"] = c.background;
        }
        load(GAME_SCENE_BATTLE, extras);
        EXPECT_TRUE(hasFrame(frameName(false, sheetName(ResourceManager::kBattleSheets, 0))));
        EXPECT_TRUE(hasFrame(frameName(false, sheetName(ResourceManager::kBattleSheets, 1))));
        EXPECT_EQ(hasFrame(frameName(false, "Battle_Background/bg_1.plist")), c.bg1);
        EXPECT_EQ(hasFrame(frameName(false, "Battle_Background/bg_2.plist")), c.bg2);
        ASSERT_TRUE(commonSkeleton()) << "the common skeleton is read with the page";
        EXPECT_EQ(commonSkeleton()->count, 0);
        // Its page texture was made through the texture cache, on the main thread.
        GxTexture2D* texture = GxTextureCache::sharedTextureCache()->textureForKey(
            GxFileUtils::sharedFileUtils()->fullPathForFilename("SkeletonAtlas/common/skeleton.png").c_str());
        ASSERT_NE(texture, nullptr);
        EXPECT_GE(texture->retainCount(), 2u) << "held by the cache and by the page";
        load(GAME_SCENE_MAIN);
        EXPECT_FALSE(commonSkeleton()) << "the next load purges it";
    }
}

TEST_P(ResourceManagerThreadTest, TheCommonSheetsSurviveEveryPageSwitch) {
    putGroup(false, ResourceManager::kCommonSheets, 2);
    putGroup(false, ResourceManager::kMainSheets, 1);
    putGroup(false, ResourceManager::kBattleSheets, 1);
    loadCommon();
    load(GAME_SCENE_MAIN);
    const std::string main = frameName(false, sheetName(ResourceManager::kMainSheets, 0));
    EXPECT_TRUE(hasFrame(main));
    load(GAME_SCENE_BATTLE);
    EXPECT_FALSE(hasFrame(main)) << "the main page's sheets went";
    load(GAME_SCENE_MAIN);
    EXPECT_TRUE(hasFrame(main)) << "and come back with the page";
    for (int number = 0; number < 2; ++number) {
        EXPECT_TRUE(hasFrame(frameName(false, sheetName(ResourceManager::kCommonSheets, number)))) << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ResourceManagerThreadTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Synchronous" : "Threaded";
                         });
INSTANTIATE_TEST_SUITE_P(Modes, ResourceManagerBattleThreadTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Synchronous" : "Threaded";
                         });

// Threaded loads only.
class ResourceManagerLoaderThreadTest : public ResourceManagerFixture {
protected:
    void startMainPageLoad() {
        putGroup(false, ResourceManager::kCommonSheets, 1);
        putGroup(false, ResourceManager::kMainSheets, 3);
        loadFirstPage();
        ASSERT_TRUE(preload(GAME_SCENE_MAIN));
    }
};

TEST_F(ResourceManagerLoaderThreadTest, OneLoadAtATime) {
    director()->runWithScene(GxScene::create());
    startMainPageLoad();
    EXPECT_TRUE(resources()->isBusy()) << "from the moment the load is accepted";
    EXPECT_FALSE(preload(GAME_SCENE_BATTLE));
    ASSERT_TRUE(refreshUntil([this] { return !m_loaded.empty(); }));
    EXPECT_EQ(m_loaded, std::vector<GAME_SCENE_NAME>{GAME_SCENE_MAIN}) << "the refused load never completes";
    EXPECT_TRUE(preload(GAME_SCENE_BATTLE));
    ASSERT_TRUE(refreshUntil([this] { return m_loaded.size() == 2; }));
}

// Stopping waits for no frame: the sheet workers waiting for the main thread are let go. The load never
// completes, and the next one runs as usual.
TEST_F(ResourceManagerLoaderThreadTest, StoppingAbandonsTheLoadWithoutItsCompletion) {
    director()->runWithScene(GxScene::create());
    startMainPageLoad();
    refresh();
    ResourceManager::stopLoading();
    EXPECT_FALSE(resources()->isBusy());
    refresh(5);
    EXPECT_TRUE(m_loaded.empty());
    EXPECT_EQ(resources()->getCurrentPage(), GAME_SCENE_FIRST_LOAD);

    ASSERT_TRUE(preload(GAME_SCENE_MAIN));
    ASSERT_TRUE(refreshUntil([this] { return !m_loaded.empty(); }));
    EXPECT_TRUE(hasFrame(frameName(false, sheetName(ResourceManager::kMainSheets, 2))));
}

// The director ends while a page loads: the game's scene stops the load as it leaves the stage, before
// the caches its workers use are purged.
TEST_F(ResourceManagerLoaderThreadTest, TheGameEndingDuringALoadStopsIt) {
    director()->runWithScene(GameScene::getInstance());
    refresh();
    startMainPageLoad();
    refresh();
    purgeDirector();
    EXPECT_FALSE(resources()->isBusy());
    EXPECT_TRUE(m_loaded.empty());
}

// The skeleton thread waits for the main thread to make the page texture; stopping lets it go.
TEST_F(ResourceManagerLoaderThreadTest, StoppingLetsTheSkeletonThreadGo) {
    director()->runWithScene(GxScene::create());
    putCommonSkeleton();
    loadFirstPage();
    ASSERT_TRUE(preload(GAME_SCENE_BATTLE));
    ResourceManager::stopLoading();
    EXPECT_FALSE(resources()->isBusy());
    refresh(5);
    EXPECT_TRUE(m_loaded.empty());

    ASSERT_TRUE(preload(GAME_SCENE_BATTLE));
    ASSERT_TRUE(refreshUntil([this] { return !m_loaded.empty(); }));
    EXPECT_TRUE(commonSkeleton());
}

}  // namespace
}  // namespace gx::test
