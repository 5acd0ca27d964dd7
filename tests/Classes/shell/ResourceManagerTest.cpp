#include "Classes/shell/ResourceManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/GxDirector.h"
#include "engine/nodes/GxScene.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

class ResourceManagerTest : public GameFixture {
protected:
    static ResourceManager* resources() { return ResourceManager::getInstance(); }

    bool preload(GAME_SCENE_NAME page) {
        return resources()->preload(page, [this](GAME_SCENE_NAME loaded) { m_loaded.push_back(loaded); }, {});
    }

    std::vector<GAME_SCENE_NAME> m_loaded;
};

TEST_F(ResourceManagerTest, TheFirstLoadMustBeTheFirstPage) {
    EXPECT_FALSE(preload(GAME_SCENE_MAIN));
    EXPECT_FALSE(preload(GAME_SCENE_NONE));
    resources()->setSynchronous(true);
    EXPECT_TRUE(preload(GAME_SCENE_FIRST_LOAD));
    EXPECT_EQ(m_loaded, std::vector<GAME_SCENE_NAME>{GAME_SCENE_FIRST_LOAD})
        << "called before preload returned";
    EXPECT_EQ(resources()->getCurrentPage(), GAME_SCENE_FIRST_LOAD);
    EXPECT_FALSE(preload(GAME_SCENE_FIRST_LOAD)) << "the current page";
}

TEST_F(ResourceManagerTest, AnAsynchronousLoadCompletesOnALaterStepAndIsBusyUntilThen) {
    resources()->setSynchronous(true);
    ASSERT_TRUE(preload(GAME_SCENE_FIRST_LOAD));
    director()->runWithScene(GxScene::create());
    ASSERT_TRUE(preload(GAME_SCENE_MAIN));
    EXPECT_TRUE(resources()->isBusy()) << "busy from the moment the load is accepted";
    EXPECT_FALSE(preload(GAME_SCENE_BATTLE)) << "one load at a time";
    EXPECT_EQ(m_loaded.size(), 1u);
    refresh(3);
    EXPECT_EQ(m_loaded, (std::vector<GAME_SCENE_NAME>{GAME_SCENE_FIRST_LOAD, GAME_SCENE_MAIN}));
    EXPECT_FALSE(resources()->isBusy());
    EXPECT_TRUE(preload(GAME_SCENE_BATTLE));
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

}  // namespace
}  // namespace gx::test
