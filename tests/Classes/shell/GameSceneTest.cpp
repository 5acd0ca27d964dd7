/*
 * Drives the one game scene through its page, pop-up, keypad and quitting behaviour. The current
 * page hangs under a content node, while pop-ups are children of the scene beside it, so they can
 * be cleared without touching the page. A pop-up given to addPopup brings a callback, through
 * which the scene lets the owner correct its own state and detach its node. Tests that depend on
 * the scene running call runWithScene and then refresh before they look.
 */
#include "Classes/shell/GameScene.h"

#include <gtest/gtest.h>

#include "engine/GxDirector.h"
#include "engine/base/GxArray.h"
#include "engine/input/GxKeypadDispatcher.h"
#include "engine/input/GxKeypadHandler.h"
#include "engine/platform/linux/GxRunLoop.h"
#include "tests/support/GameFixture.h"

namespace gx::test {
namespace {

class GameSceneTest : public GameFixture {
protected:
    static GameScene* scene() { return GameScene::getInstance(); }

    // The dispatcher lists handlers, not the scene itself, so each handler's delegate is compared
    // with the scene.
    bool keypadRegistered() const {
        for (GxObject* object : *director()->getKeypadDispatcher()->getDelegates()) {
            if (static_cast<GxKeypadHandler*>(object)->getDelegate() == scene()) {
                return true;
            }
        }
        return false;
    }
};

// An owner of one pop-up that believes it shown until the scene asks it to take it down.
class PopupOwner {
public:
    void show() {
        popup = GxNode::create();
        shown = true;
        // The callback captures this, so the owner has to outlive its registration with the scene.
        GameScene::getInstance()->addPopup(popup, GameScene::kPopupZOrder, [this] { dismiss(); });
    }
    void dismiss() {
        ++dismissals;
        shown = false;
        // The pointer is kept after the node is detached, which lets a test still ask for its
        // parent.
        popup->removeFromParent();
    }

    GxNode* popup = nullptr;
    bool shown = false;
    int dismissals = 0;
};

TEST_F(GameSceneTest, IsOneSceneFillingTheWindowWithAnEmptyContentNode) {
    EXPECT_EQ(GameScene::getInstance(), scene());
    EXPECT_TRUE(scene()->getContentSize().equals(GxSize(960.0f, 640.0f)));
    ASSERT_NE(scene()->getContentNode(), nullptr);
    EXPECT_EQ(scene()->getContentNode()->getParent(), scene());
    EXPECT_EQ(scene()->getContentNode()->getChildrenCount(), 0u);
}

TEST_F(GameSceneTest, ContentHoldsOnePageAtATime) {
    director()->runWithScene(scene());
    refresh(2);
    GxNode* first = GxNode::create();
    GxNode* second = GxNode::create();
    scene()->setContent(first);
    EXPECT_TRUE(first->isRunning());
    // Setting a second page must first detach and stop the one before it; both effects are checked
    // on the old page.
    scene()->setContent(second);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(second->getParent(), scene()->getContentNode());
    scene()->clearContent();
    EXPECT_EQ(scene()->getContentNode()->getChildrenCount(), 0u);
}

TEST_F(GameSceneTest, RemovePopupsKeepsTheContentAndGoesThroughOwners) {
    GxNode* page = GxNode::create();
    scene()->setContent(page);
    GxNode* plain = GxNode::create();
    scene()->addChild(plain, GameScene::kPopupZOrder);
    PopupOwner loading;
    loading.show();
    PopupOwner retry;
    retry.show();
    retry.dismiss();  // the owner took it down on its own: nothing more to ask of it

    scene()->removePopups();
    EXPECT_EQ(plain->getParent(), nullptr);
    EXPECT_EQ(loading.popup->getParent(), nullptr);
    EXPECT_FALSE(loading.shown) << "the owner heard that its pop-up is gone";
    EXPECT_EQ(loading.dismissals, 1);
    EXPECT_EQ(retry.dismissals, 1);
    EXPECT_EQ(scene()->getContentNode()->getParent(), scene());
    EXPECT_EQ(page->getParent(), scene()->getContentNode());
    // The one child left is the content node, so neither the plain child nor the pop-ups remain.
    EXPECT_EQ(scene()->getChildrenCount(), 1u);

    // This makes a new node and registers again, because the earlier callback was used up; the
    // count goes from 1 to 2.
    loading.show();
    scene()->removePopups();
    EXPECT_EQ(loading.dismissals, 2) << "a pop-up shown again is taken down through its owner again";
}

TEST_F(GameSceneTest, AnOwnerMayTakeDownMoreThanItsOwnPopUp) {
    GxNode* companion = GxNode::create();
    scene()->addChild(companion, 1);
    bool asked = false;
    GxNode* popup = GxNode::create();
    // This callback removes another child and leaves its own pop-up attached, so removePopups must
    // cope with the scene's children changing while it works.
    scene()->addPopup(popup, GameScene::kPopupZOrder, [&] {
        asked = true;
        companion->removeFromParent();
    });
    scene()->removePopups();
    EXPECT_TRUE(asked);
    EXPECT_EQ(popup->getParent(), nullptr) << "what the owner left on the scene is removed anyway";
    EXPECT_EQ(companion->getParent(), nullptr);
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
}

TEST_F(GameSceneTest, TakesTheKeypadWhileRunningAndItsBackKeyDoesNothing) {
    EXPECT_FALSE(keypadRegistered());
    director()->runWithScene(scene());
    refresh(2);
    EXPECT_TRUE(keypadRegistered());
    EXPECT_TRUE(scene()->keypadFlag());
    GxNode* page = GxNode::create();
    scene()->setContent(page);
    scene()->onBackKey();
    EXPECT_EQ(page->getParent(), scene()->getContentNode());
    scene()->onExit();
    EXPECT_FALSE(keypadRegistered());
    // Balances the direct onExit above, as the director still has this scene as its running one.
    scene()->onEnter();
}

TEST_F(GameSceneTest, QuittingEndsTheDirectorAndLeavesTheRunLoop) {
    director()->runWithScene(scene());
    refresh(2);
    scene()->quitGame();
    // The test gets past this call only if quitting makes the loop return.
    GxRunLoop::mainRunLoop()->run();
    forgetDirector();
    EXPECT_EQ(GxRunLoop::mainRunLoop()->displayLinkCount(), 0u) << "the close path runs; exit is not called";
}

}  // namespace
}  // namespace gx::test
