/*
 * Drives WindowManager's per-page window stacks through pushing, hiding, replacing and popping,
 * and checks what a page switch does to them: the town's windows are made again, the battle page's
 * are swept. TestScreen takes the place of real windows: the manager calls its factory, and the
 * screen records the name and touch priority it got and each resume. The fixture brings the game
 * to the loading page, whose stack starts empty, so a test sees just the windows it pushed. Most
 * checks compare a whole stack at once, as the list of strings that describe() builds from it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Classes/data/DB_User.h"
#include "Classes/pages/MainPage.h"
#include "Classes/shell/CWindow.h"
#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/ResourceManager.h"
#include "Classes/shell/WindowManager.h"
#include "Classes/ui/CommonUtils.h"
#include "engine/GxDirector.h"
#include "engine/base/GxArray.h"
#include "engine/base/GxInteger.h"
#include "engine/base/GxString.h"
#include "engine/files/GxFileUtils.h"
#include "engine/nodes/GxLayer.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

// A screen that writes down how it was made and what it was told.
class TestScreen : public GxLayer {
public:
    // Matches the factory form that pushWindow takes. A GxString argument becomes the screen's
    // name; with any other argument, null included, the name stays empty. The screen is returned
    // autoreleased, so it outlives the pool only if the window or the page takes a reference.
    static GxLayer* create(GxObject* args, int touchPriority) {
        // Tested before anything is built, so a refused call leaves `made` unchanged.
        if (failing) {
            return nullptr;
        }
        auto* screen = new TestScreen();
        screen->init();
        screen->autorelease();
        screen->priorityGiven = touchPriority;
        if (auto* name = dynamic_cast<GxString*>(args)) {
            screen->name = name->getString();
        }
        ++made;
        return screen;
    }
    // A screen whose initialisation fails.
    static GxLayer* fail(GxObject*, int) { return nullptr; }

    // What a close button does: the window closes itself, and the handler goes on with its own state.
    void close() {
        // The next line writes to a member after the pop, so the layer has to outlive its own
        // window until this handler returns.
        WindowManager::getInstance()->popWindow(nullptr);
        name += " closed";
    }

    // Keeps the bare pointer without a reference: it serves to compare identity, not to read the
    // result later.
    void onResume(GxObject* result) override {
        ++resumed;
        resumeResult = result;
    }

    // Static because the factory runs before there is an instance to ask. Both values outlast a
    // test, which is why SetUp resets them.
    static int made;
    static bool failing;
    int priorityGiven = 0;
    std::string name;
    int resumed = 0;
    GxObject* resumeResult = nullptr;
};
int TestScreen::made = 0;
bool TestScreen::failing = false;

// Null for a null layer and for one that is no TestScreen, such as the town's main window.
TestScreen* screen(GxLayer* layer) {
    return dynamic_cast<TestScreen*>(layer);
}

GxString* named(const char* name) {
    return GxString::create(name);
}

class WindowStackTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        TestScreen::made = 0;
        TestScreen::failing = false;
        // The order matters: the scene must run before pages are put into it, and the first
        // preload must be done before a switch, or the loading page's own preload is refused.
        director()->runWithScene(GameScene::getInstance());
        refresh(2);
        ResourceManager::getInstance()->setSynchronous(true);
        ASSERT_TRUE(ResourceManager::getInstance()->preload(GAME_SCENE_FIRST_LOAD, nullptr, {}));
        // The loading page goes in at once, without a delay or a loading picture, so no wait is
        // needed here.
        manager()->switchTo(GAME_SCENE_LOADING, nullptr);
    }

    // The guide manager is a singleton: destroying it keeps a chapter started by one test from
    // reaching the next.
    void TearDown() override {
        GameGuideManager::destroyInstance();
        GameFixture::TearDown();
    }

    static WindowManager* manager() { return WindowManager::getInstance(); }
    static const WindowManager::WindowStack& stack(GAME_SCENE_NAME page) {
        return manager()->getWindows(page);
    }

    // Switches and waits out the loading picture and the preload.
    void switchTo(GAME_SCENE_NAME page) {
        manager()->switchTo(page, nullptr);
        // A failed ASSERT leaves only this helper; the calling test runs on and may report further
        // failures that follow from the first.
        ASSERT_TRUE(refreshUntil([] { return !manager()->isSwitching(); }));
        ASSERT_EQ(manager()->getCurrentPage(), page);
        ASSERT_FALSE(manager()->isSwitching());
    }

    // The page's windows from the bottom: each screen's name ("town" for the main window), in brackets
    // when its layer is invisible, "-" without a layer.
    static std::vector<std::string> describe(GAME_SCENE_NAME page) {
        std::vector<std::string> windows;
        for (const auto& window : stack(page)) {
            GxLayer* layer = window->getLayer();
            if (!layer) {
                windows.push_back("-");
                continue;
            }
            TestScreen* test = screen(layer);
            // Any layer that is no TestScreen is reported as "town", which holds while the main
            // window is the only real screen on the stacks described.
            const std::string name = test ? test->name : "town";
            windows.push_back(layer->isVisible() ? name : "(" + name + ")");
        }
        return windows;
    }
};

// The expected values show that the first two windows share a priority: with 0, 1, 2 and 3 windows
// already open, a push gives -100000, -100000, -200000 and -300000.
TEST_F(WindowStackTest, EachPushGoesDeeperInTouchPriority) {
    std::vector<int> priorities;
    for (const char* name : {"a", "b", "c", "d"}) {
        GxLayer* layer = manager()->pushWindow(&TestScreen::create, named(name));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getParent(), manager()->getCurrentSceneNode());
        EXPECT_EQ(layer->getZOrder(), 0);
        EXPECT_EQ(screen(layer)->priorityGiven, layer->getTouchPriority());
        priorities.push_back(layer->getTouchPriority());
    }
    EXPECT_EQ(priorities, (std::vector<int>{-100000, -100000, -200000, -300000}));
    EXPECT_EQ(describe(GAME_SCENE_LOADING), (std::vector<std::string>{"a", "b", "c", "d"}));
    for (const auto& window : stack(GAME_SCENE_LOADING)) {
        // The id is the window object's own address, so it is unique among living windows but may
        // recur once one is freed.
        EXPECT_EQ(window->getWindowId(), reinterpret_cast<std::uintptr_t>(window.get()));
    }
}

TEST_F(WindowStackTest, ReplacingTheTopKeepsItsPriority) {
    for (const char* name : {"a", "b", "c"}) {
        manager()->pushWindow(&TestScreen::create, named(name));
    }
    GxLayer* old = stack(GAME_SCENE_LOADING).back()->getLayer();
    // Without this reference the replaced layer could be freed, and reading its parent below would
    // touch dead memory.
    old->retain();
    GxLayer* layer = manager()->replaceTopWindow(&TestScreen::create, named("x"));
    // The third slot's value, as "c" had it; a fourth push would have given -300000.
    EXPECT_EQ(layer->getTouchPriority(), -200000);
    EXPECT_EQ(old->getParent(), nullptr) << "the replaced window's layer left the page";
    old->release();
    EXPECT_EQ(describe(GAME_SCENE_LOADING), (std::vector<std::string>{"a", "b", "x"}));
}

TEST_F(WindowStackTest, PopShowsTheWindowBelowAndHandsItTheResult) {
    TestScreen* bottom = screen(manager()->pushWindow(&TestScreen::create, named("a")));
    manager()->pushWindowHidingTop(&TestScreen::create, named("b"));
    EXPECT_EQ(describe(GAME_SCENE_LOADING), (std::vector<std::string>{"(a)", "b"}));
    EXPECT_TRUE(stack(GAME_SCENE_LOADING).front()->isHidden());

    // The result may be held by the closing window alone.
    GxObject* result = GxInteger::create(7);
    stack(GAME_SCENE_LOADING).back()->getLayer()->setUserObject(result);
    manager()->popWindow(result);
    EXPECT_EQ(describe(GAME_SCENE_LOADING), (std::vector<std::string>{"a"}));
    EXPECT_EQ(bottom->resumed, 1);
    EXPECT_EQ(bottom->resumeResult, result);
    // describe() reads the layer's visibility, isHidden() the window's own flag. After a pop the
    // two differ: the layer is visible again while the flag is still set.
    EXPECT_TRUE(stack(GAME_SCENE_LOADING).front()->isHidden()) << "the flag stays";
}

TEST_F(WindowStackTest, AScreenThatCannotBeBuiltChangesNothing) {
    manager()->pushWindow(&TestScreen::create, named("a"));
    EXPECT_EQ(manager()->pushWindow(&TestScreen::fail, nullptr), nullptr);
    // The top may be hidden only once the new screen exists; otherwise a failed build would leave
    // "a" invisible with nothing above it.
    EXPECT_EQ(manager()->pushWindowHidingTop(&TestScreen::fail, nullptr), nullptr);
    EXPECT_EQ(manager()->replaceTopWindow(&TestScreen::fail, nullptr), nullptr);
    EXPECT_EQ(describe(GAME_SCENE_LOADING), (std::vector<std::string>{"a"}));
    EXPECT_FALSE(stack(GAME_SCENE_LOADING).front()->isHidden());

    manager()->popWindow(nullptr);
    // The first pop removes "a"; this one meets an empty stack and must do nothing.
    manager()->popWindow(nullptr);
    EXPECT_TRUE(stack(GAME_SCENE_LOADING).empty());
    // With no top to replace, the call acts as a first push and gives the first priority.
    EXPECT_EQ(manager()->replaceTopWindow(&TestScreen::create, named("b"))->getTouchPriority(), -100000);
    EXPECT_EQ(describe(GAME_SCENE_LOADING), (std::vector<std::string>{"b"}));
}

TEST_F(WindowStackTest, AWindowMayCloseItselfFromItsOwnHandler) {
    manager()->pushWindow(&TestScreen::create, named("a"));
    TestScreen* top = screen(manager()->pushWindow(&TestScreen::create, named("b")));
    // A frame later only the window holds the layer.
    refresh();
    top->close();
    // The test holds no reference to `top`, so these reads rely on the layer still being alive
    // just after the close.
    EXPECT_EQ(top->name, "b closed");
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_EQ(describe(GAME_SCENE_LOADING), (std::vector<std::string>{"a"}));
}

TEST_F(WindowStackTest, AWindowWhoseScreenCannotBeRebuiltStaysARecipe) {
    switchTo(GAME_SCENE_MAIN);
    manager()->pushWindow(&TestScreen::create, named("a"));
    manager()->pushWindowHidingTop(&TestScreen::create, named("b"));
    switchTo(GAME_SCENE_BATTLE);
    // Set only after both windows were made, so it is their rebuilding on return to the town that
    // fails. The main window has another factory and comes back.
    TestScreen::failing = true;
    switchTo(GAME_SCENE_MAIN);
    EXPECT_EQ(describe(GAME_SCENE_MAIN), (std::vector<std::string>{"town", "-", "-"}));
    // Neither window has a layer now: the pop has none to take off the page, and the window it
    // uncovers has none to show or resume.
    manager()->popWindow(nullptr);
    manager()->popWindow(nullptr);
    EXPECT_EQ(describe(GAME_SCENE_MAIN), (std::vector<std::string>{"town"}));
}

TEST_F(WindowStackTest, NoWindowOpensWhileNoPageIsShown) {
    // The next manager() call makes a fresh instance that has entered no page.
    WindowManager::destroyInstance();
    EXPECT_EQ(manager()->pushWindow(&TestScreen::create, named("a")), nullptr);
    // The factory was not even called, so no screen was built and thrown away.
    EXPECT_EQ(TestScreen::made, 0);
    manager()->popWindow(nullptr);
    manager()->showToast("nowhere");
    EXPECT_EQ(CommonUtils::getTouchLockCount(), 0);
}

TEST_F(WindowStackTest, TheTownStartsWithItsMainWindow) {
    switchTo(GAME_SCENE_MAIN);
    ASSERT_EQ(stack(GAME_SCENE_MAIN).size(), 1u);
    GxLayer* town = stack(GAME_SCENE_MAIN).front()->getLayer();
    EXPECT_NE(dynamic_cast<MainPage*>(town), nullptr);
    EXPECT_EQ(town->getParent(), manager()->getCurrentSceneNode());
    EXPECT_EQ(town->getTouchPriority(), -100000);
    EXPECT_TRUE(manager()->hasSingleWindow());
}

TEST_F(WindowStackTest, APopBackToTheTownsOnlyWindowMayStartTheTutorial) {
    // The first battle is won: the town's first chapter (group 2) of the sample script is the next.
    GxFileUtils::sharedFileUtils()->setSearchPaths({"Data/", "Uncompressed/"});
    // With these steps finished, the script's next chapter is group 2, the number expected below.
    DB_User::getInstance()->setFinishedGuideSteps({1, 100});
    GameGuideManager* guide = GameGuideManager::getInstance();
    // Puts the group back to -1. Without this, a 2 left from an earlier start would let a later
    // check pass although nothing had started.
    const auto forgetChapter = [guide] {
        guide->hideGuideLayer();
        guide->setGuideGroup(-1);
    };
    manager()->pushWindow(&TestScreen::create, named("a"));
    manager()->pushWindow(&TestScreen::create, named("b"));
    // Goes from two windows to one, the same count that starts the chapter in the town, so only
    // the page makes the difference.
    manager()->popWindow(nullptr);
    EXPECT_EQ(guide->getGuideGroup(), -1) << "the loading page starts no tutorial";

    switchTo(GAME_SCENE_MAIN);
    EXPECT_EQ(guide->getGuideGroup(), 2) << "entering the town with its window alone";
    forgetChapter();
    manager()->pushWindow(&TestScreen::create, named("a"));
    manager()->pushWindow(&TestScreen::create, named("b"));
    EXPECT_FALSE(manager()->hasSingleWindow());
    manager()->popWindow(nullptr);
    EXPECT_EQ(guide->getGuideGroup(), -1) << "two windows left";
    manager()->popWindow(nullptr);
    EXPECT_EQ(guide->getGuideGroup(), 2) << "only the town's window left";
    EXPECT_TRUE(guide->isGuideLayerShown());
    EXPECT_TRUE(manager()->hasSingleWindow());
    forgetChapter();
    // Closes the town's own window too: zero windows is not a single window, so no chapter starts.
    manager()->popWindow(nullptr);
    EXPECT_EQ(guide->getGuideGroup(), -1) << "the stack is empty";
    EXPECT_FALSE(manager()->hasSingleWindow());
}

TEST_F(WindowStackTest, TheTownsWindowsComeBackFromTheirRecipesAfterABattle) {
    switchTo(GAME_SCENE_MAIN);
    manager()->pushWindowHidingTop(&TestScreen::create, named("a"));
    manager()->pushWindowHidingTop(&TestScreen::create, named("b"));
    manager()->pushWindow(&TestScreen::create, named("c"));
    std::vector<GxLayer*> before;
    std::vector<int> priorities;
    for (const auto& window : stack(GAME_SCENE_MAIN)) {
        before.push_back(window->getLayer());
        priorities.push_back(window->getLayer()->getTouchPriority());
    }
    // Held until the case ends, so a window made again cannot take a freed layer's address.
    struct Held {
        // Refers to `before` itself, so that vector must keep its contents until the test ends:
        // each layer retained below is released once from it.
        std::vector<GxLayer*>& layers;
        ~Held() {
            for (GxLayer* layer : layers) {
                layer->release();
            }
        }
    } held{before};
    for (GxLayer* layer : before) {
        layer->retain();
    }
    const int made = TestScreen::made;

    switchTo(GAME_SCENE_BATTLE);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(stack(GAME_SCENE_MAIN)[i]->getLayer(), before[i]) << "kept during the battle";
    }
    switchTo(GAME_SCENE_MAIN);
    // Only the three TestScreens are counted; the main window is made again too, but by its own
    // factory.
    EXPECT_EQ(TestScreen::made, made + 3) << "each window made again";
    // Hiding is restored along with the windows: "a" hid the town and "b" hid "a", while "c" was
    // pushed without hiding, so "b" stays visible beneath it.
    EXPECT_EQ(describe(GAME_SCENE_MAIN), (std::vector<std::string>{"(town)", "(a)", "b", "c"}));
    for (size_t i = 0; i < stack(GAME_SCENE_MAIN).size(); ++i) {
        const CWindow& window = *stack(GAME_SCENE_MAIN)[i];
        EXPECT_NE(window.getLayer(), before[i]);
        EXPECT_EQ(window.getLayer()->getParent(), manager()->getCurrentSceneNode());
        EXPECT_EQ(window.getTouchPriority(), priorities[i]);
        if (TestScreen* layer = screen(window.getLayer())) {
            // The factory must be handed the old priority again, not merely have it set on the
            // layer afterwards, since a screen may use it while it is being built.
            EXPECT_EQ(layer->priorityGiven, priorities[i]) << layer->name;
        }
    }

    // Closing c shows b; closing b shows a, hidden until now.
    manager()->popWindow(nullptr);
    manager()->popWindow(nullptr);
    // "b" was already visible when "c" closed; closing "b" uncovers "a" alone, and the town stays
    // hidden under it.
    EXPECT_EQ(describe(GAME_SCENE_MAIN), (std::vector<std::string>{"(town)", "a"}));
}

TEST_F(WindowStackTest, TheBattlePagesWindowsAreSweptWhenABattleStarts) {
    switchTo(GAME_SCENE_BATTLE);
    for (const char* name : {"a", "b", "c", "d"}) {
        manager()->pushWindow(&TestScreen::create, named(name));
    }
    switchTo(GAME_SCENE_MAIN);
    // Leaving the battle page keeps its stack; entering it again empties it, where entering the
    // town rebuilds. The town's stack is untouched by the sweep.
    EXPECT_EQ(stack(GAME_SCENE_BATTLE).size(), 4u) << "swept only when the next battle starts";
    switchTo(GAME_SCENE_BATTLE);
    EXPECT_TRUE(stack(GAME_SCENE_BATTLE).empty());
    EXPECT_EQ(stack(GAME_SCENE_MAIN).size(), 1u);
}

TEST_F(WindowStackTest, TheObjectBoxHoldsOneReferencePerKey) {
    GxObject* first = GxInteger::create(1);
    GxObject* second = GxInteger::create(2);
    // A baseline for relative checks. Both objects are made the same way, so it serves for
    // `second` as well.
    const unsigned int held = first->retainCount();
    manager()->setObject(5, first);
    EXPECT_EQ(first->retainCount(), held + 1);
    EXPECT_EQ(manager()->getObject(5), first);
    EXPECT_EQ(first->retainCount(), held + 1) << "reading takes no reference";

    // Storing under a used key must release the old object, or each overwrite would leak one
    // reference.
    manager()->setObject(5, second);
    EXPECT_EQ(first->retainCount(), held);
    EXPECT_EQ(manager()->getObject(5), second);

    // Nothing is stored under 13: removing an absent key is harmless and leaves key 5 alone.
    manager()->removeObject(13);
    EXPECT_EQ(manager()->getObject(5), second);
    manager()->removeObject(5);
    EXPECT_EQ(manager()->getObject(5), nullptr);
    EXPECT_EQ(second->retainCount(), held);
}

}  // namespace
}  // namespace gx::test
