#include "Classes/shell/WindowManager.h"

#include <gtest/gtest.h>

#include "Classes/battle/NewBattleData.h"
#include "Classes/battle/NewBattleLayer.h"
#include "Classes/pages/BattleScene.h"
#include "Classes/pages/CLayerLoadingPage.h"
#include "Classes/pages/GameMainScene.h"
#include "Classes/pages/GameShutdown.h"
#include "Classes/pages/LoadingScene.h"
#include "Classes/pages/UpdateLayer.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/ResourceManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "engine/files/GxFileUtils.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

// The game scene runs, and the first preload of start-up is done, as when the game has launched.
class WindowManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        director()->runWithScene(scene());
        refresh(2);
        ResourceManager::getInstance()->setSynchronous(true);
        ASSERT_TRUE(ResourceManager::getInstance()->preload(GAME_SCENE_FIRST_LOAD, nullptr, {}));
    }

    static WindowManager* manager() { return WindowManager::getInstance(); }
    static GameScene* scene() { return GameScene::getInstance(); }

    // The page the content node shows, or null.
    static GxNode* shownPage() {
        GxArray* children = scene()->getContentNode()->getChildren();
        return children && children->count() > 0 ? static_cast<GxNode*>(children->objectAtIndex(0)) : nullptr;
    }

    static CLayerLoadingPage* loadingPicture() {
        for (GxObject* child : *scene()->getChildren()) {
            if (auto* picture = dynamic_cast<CLayerLoadingPage*>(child)) {
                return picture;
            }
        }
        return nullptr;
    }

    template <class Page>
    static bool shows() {
        return dynamic_cast<Page*>(shownPage()) != nullptr && shownPage() == manager()->getCurrentSceneNode();
    }

    // Frames of 1/60 s until the switch under way is over: 0.1 s of scheduler time, then the preload.
    void finishSwitch() {
        ASSERT_TRUE(refreshUntil([] { return !manager()->isSwitching(); }));
    }

    // The switch to the loading page, which start-up makes.
    void enterLoadingPage() {
        manager()->switchTo(GAME_SCENE_LOADING, nullptr);
        ASSERT_TRUE(shows<LoadingScene>());
    }
};

TEST_F(WindowManagerTest, TheLoadingPageGoesInAtOnceWithoutTheLoadingPicture) {
    EXPECT_EQ(manager()->getCurrentSceneNode(), nullptr);
    manager()->switchTo(GAME_SCENE_LOADING, nullptr);
    EXPECT_TRUE(shows<LoadingScene>());
    EXPECT_EQ(loadingPicture(), nullptr);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
    EXPECT_FALSE(manager()->isSwitching());
    bool startScreen = false;
    for (GxObject* child : *shownPage()->getChildren()) {
        startScreen = startScreen || dynamic_cast<UpdateLayer*>(child) != nullptr;
    }
    EXPECT_TRUE(startScreen) << "the loading page carries the start screen";
}

TEST_F(WindowManagerTest, IgnoresTheCurrentPageAndValuesThatAreNoPage) {
    enterLoadingPage();
    GxNode* page = shownPage();
    for (int request : {2, 0, 1, -1, 5}) {
        manager()->switchTo(static_cast<GAME_SCENE_NAME>(request), nullptr);
        EXPECT_EQ(manager()->getCurrentPage(), GAME_SCENE_LOADING) << request;
        EXPECT_EQ(shownPage(), page) << request;
        EXPECT_EQ(loadingPicture(), nullptr) << request;
        EXPECT_EQ(CommonUtils::getTouchLockCount(), 0) << request;
    }
}

struct SwitchCase {
    GAME_SCENE_NAME from;
    GAME_SCENE_NAME to;
};

class WindowManagerSwitchTest : public WindowManagerTest, public ::testing::WithParamInterface<SwitchCase> {};

// Another lock is held throughout (a toast, say): the switch takes one lock and gives exactly one back.
TEST_P(WindowManagerSwitchTest, CoversTheSwitchWithTheLoadingPictureAndOneTouchLock) {
    enterLoadingPage();
    if (GetParam().from != GAME_SCENE_LOADING) {
        manager()->switchTo(GetParam().from, nullptr);
        finishSwitch();
    }
    CommonUtils::lockTouches();
    manager()->switchTo(GetParam().to, nullptr);
    EXPECT_EQ(manager()->getCurrentPage(), GetParam().to) << "named at once";
    EXPECT_EQ(shownPage(), nullptr) << "the old page has left";
    ASSERT_NE(loadingPicture(), nullptr);
    EXPECT_EQ(loadingPicture()->getZOrder(), GameScene::kPopupZOrder);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 2);

    finishSwitch();
    EXPECT_EQ(shownPage(), manager()->getCurrentSceneNode());
    EXPECT_EQ(loadingPicture(), nullptr);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 1);
    EXPECT_FALSE(manager()->isSwitching());
}

INSTANTIATE_TEST_SUITE_P(Pages, WindowManagerSwitchTest,
                         ::testing::Values(SwitchCase{GAME_SCENE_LOADING, GAME_SCENE_MAIN},
                                           SwitchCase{GAME_SCENE_MAIN, GAME_SCENE_BATTLE},
                                           SwitchCase{GAME_SCENE_BATTLE, GAME_SCENE_MAIN},
                                           SwitchCase{GAME_SCENE_LOADING, GAME_SCENE_BATTLE}));

TEST_F(WindowManagerTest, ThePreloadWaitsATenthOfASecondOfSchedulerTime) {
    enterLoadingPage();
    manager()->switchTo(GAME_SCENE_MAIN, nullptr);
    director()->pause();
    refresh(60);
    EXPECT_FALSE(ResourceManager::getInstance()->isBusy())
        << "a paused director's scheduler time stands still";
    EXPECT_EQ(shownPage(), nullptr);
    director()->resume();
    refresh(5);
    EXPECT_FALSE(ResourceManager::getInstance()->isBusy()) << "less than 0.1 s has passed";
    EXPECT_EQ(shownPage(), nullptr);
    finishSwitch();
    EXPECT_TRUE(shows<GameMainScene>());
}

// The preloader takes one load at a time: a switch asked for meanwhile used to be refused its preload and
// leave touches locked for good.
TEST_F(WindowManagerTest, ASwitchAskedForDuringAnotherRunsWhenThatOneEnds) {
    enterLoadingPage();
    manager()->switchTo(GAME_SCENE_MAIN, nullptr);
    for (int frame = 0; frame < 12 && !ResourceManager::getInstance()->isBusy(); ++frame) {
        refresh();
    }
    ASSERT_TRUE(ResourceManager::getInstance()->isBusy()) << "the main page's preload runs";
    manager()->switchTo(GAME_SCENE_BATTLE, nullptr);
    manager()->switchTo(GAME_SCENE_MAIN, nullptr);
    manager()->switchTo(GAME_SCENE_BATTLE, nullptr);
    EXPECT_EQ(manager()->getCurrentPage(), GAME_SCENE_MAIN) << "the latest request waits";
    ASSERT_TRUE(refreshUntil([] { return manager()->getCurrentPage() != GAME_SCENE_MAIN; }));
    EXPECT_EQ(manager()->getCurrentPage(), GAME_SCENE_BATTLE);
    EXPECT_TRUE(manager()->isSwitching()) << "the waiting switch started as the first ended";
    EXPECT_NE(loadingPicture(), nullptr);
    finishSwitch();
    EXPECT_TRUE(shows<BattleScene>());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(WindowManagerTest, AWaitingSwitchToThePageBeingEnteredIsDropped) {
    enterLoadingPage();
    manager()->switchTo(GAME_SCENE_BATTLE, nullptr);
    manager()->switchTo(GAME_SCENE_MAIN, nullptr);
    manager()->switchTo(GAME_SCENE_BATTLE, nullptr);
    finishSwitch();
    EXPECT_TRUE(shows<BattleScene>());
    EXPECT_FALSE(manager()->isSwitching());
    EXPECT_EQ(loadingPicture(), nullptr);
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(WindowManagerTest, ARefusedPreloadStillPutsThePageIn) {
    ResourceManager::destroyInstance();  // no first preload: the loading page's preload is refused
    manager()->switchTo(GAME_SCENE_LOADING, nullptr);
    EXPECT_TRUE(shows<LoadingScene>());
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(WindowManagerTest, ASwitchTakesDownThePopUpsOnTheScene) {
    enterLoadingPage();
    GxNode* popup = GxNode::create();
    scene()->addChild(popup, GameScene::kPopupZOrder);
    manager()->switchTo(GAME_SCENE_MAIN, nullptr);
    EXPECT_EQ(popup->getParent(), nullptr);
    finishSwitch();
}

TEST_F(WindowManagerTest, PagesGoBareWhenLeftAndTheBattlePageShowsTheBattleScreen) {
    enterLoadingPage();
    GxNode* loadingPage = shownPage();
    manager()->switchTo(GAME_SCENE_BATTLE, nullptr);
    EXPECT_EQ(loadingPage->getChildrenCount(), 0u) << "the start screen left with its page";
    finishSwitch();
    EXPECT_EQ(NewBattleLayer::getInstance()->getParent(), shownPage());
    manager()->switchTo(GAME_SCENE_MAIN, nullptr);
    EXPECT_EQ(NewBattleLayer::getInstance()->getParent(), nullptr);
    finishSwitch();
    manager()->switchTo(GAME_SCENE_BATTLE, nullptr);
    finishSwitch();
    EXPECT_EQ(NewBattleLayer::getInstance()->getParent(), shownPage()) << "added again on every entry";
}

TEST_F(WindowManagerTest, TheBattlePagePreloadsTheBackgroundOfTheStageBeingPlayed) {
    enterLoadingPage();
    // The sample pack's stage 10101 is fought in the village.
    GxFileUtils::sharedFileUtils()->addSearchPath("Data");
    ASSERT_TRUE(NewBattleData::getInstance()->setStage(10101));
    manager()->switchTo(GAME_SCENE_BATTLE, nullptr);
    finishSwitch();
    NewBattleData::getInstance()->clear();
    EXPECT_EQ(ResourceManager::getInstance()->getPendingExtras(),
              (ResourceManager::Extras{{"background", "bg_village"}}));
    manager()->switchTo(GAME_SCENE_MAIN, nullptr);
    finishSwitch();
    EXPECT_TRUE(ResourceManager::getInstance()->getPendingExtras().empty());
}

// Every screen one area opens in another has its factory, which makes the screen.
TEST_F(WindowManagerTest, EveryGameWindowHasAFactory) {
    for (int window = 0; window <= static_cast<int>(GameWindow::Retry); ++window) {
        const WindowFactory factory = WindowManager::factoryOf(static_cast<GameWindow>(window));
        ASSERT_NE(factory, nullptr) << window;
        GxArray* args = GxArray::create();
        args->addObject(GxString::create("text#title"));
        // The legion choice is made for its stage alone, the week battle for its day alone.
        const auto kind = static_cast<GameWindow>(window);
        GxObject* given =
            kind == GameWindow::BattleLegionSelect ? static_cast<GxObject*>(GxInteger::create(10101))
            : kind == GameWindow::WeekBattleSelect ? static_cast<GxObject*>(GxInteger::create(301))
                                                   : args;
        GxLayer* made = factory(given, -1);
        EXPECT_NE(made, nullptr) << window;
        if (made) {
            // As a closed window is: its controls let go of the actions that target it.
            made->cleanup();
        }
    }
}

// The victory window is made from the end reply's text, which it cannot do without.
TEST_F(WindowManagerTest, TheVictoryWindowNeedsTheEndReplysText) {
    const WindowFactory factory = WindowManager::factoryOf(GameWindow::BattleEndRewardShow);
    GxArray* noText = GxArray::create();
    noText->addObject(GxInteger::create(1));
    for (GxObject* args : {static_cast<GxObject*>(nullptr), static_cast<GxObject*>(GxArray::create()),
                           static_cast<GxObject*>(noText), static_cast<GxObject*>(GxString::create("0"))}) {
        EXPECT_EQ(factory(args, -1), nullptr);
    }
}

// The game may end while a page switch waits for its delay (1 frame in) or for its preload (12 frames
// in): the director's purge drops the step still queued and the loader's completion, and the game's
// objects let go of everything, the loading picture included.
class WindowManagerEndTest : public WindowManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(WindowManagerEndTest, AGameEndingDuringASwitchLeavesNothingBehind) {
    enterLoadingPage();
    manager()->switchTo(GAME_SCENE_MAIN, nullptr);
    CLayerLoadingPage* picture = loadingPicture();
    ASSERT_NE(picture, nullptr);
    bool gone = false;
    picture->setDestroyCallback([&gone] { gone = true; });
    refresh(GetParam());
    ASSERT_TRUE(manager()->isSwitching());
    director()->end();
    refresh();
    forgetDirector();
    releaseGameObjects();
    EXPECT_TRUE(gone);
}

INSTANTIATE_TEST_SUITE_P(Moments, WindowManagerEndTest, ::testing::Values(1, 12));

}  // namespace
}  // namespace gx::test
