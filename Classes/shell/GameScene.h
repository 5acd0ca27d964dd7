#pragma once

#include <functional>
#include <vector>

#include "engine/base/GxRetainRef.h"
#include "engine/input/GxKeypadDelegate.h"
#include "engine/nodes/GxScene.h"

// The one scene the director runs for the whole process. Its content node holds the current page as its
// only child; every other child of the scene is a pop-up above the page. It takes the keypad while it
// runs, and its back key does nothing, so the key never leaves a page. Main thread only.
class GameScene : public gx::GxScene, public gx::GxKeypadDelegate {
public:
    // Where pop-ups stand, above everything else: the largest int minus 1.
    static constexpr int kPopupZOrder = 2147483646;

    // Made and initialised on the first call.
    static GameScene* getInstance();
    // Tests start each case from a fresh scene; the game keeps its one for the whole run.
    static void destroyInstance();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onBackKey() override {}
    bool keypadFlag() override { return true; }

    // The content node's children leave it with clean-up, and node becomes its only child.
    void setContent(gx::GxNode* node);
    void clearContent();
    gx::GxNode* getContentNode() const { return m_content; }

    // Adds a pop-up whose owner keeps track of it (the loading overlay, the tutorial overlay, a retry
    // pending its answer): when removePopups takes the pop-ups down, it asks the owner through dismiss
    // instead, so the owner never goes on believing its pop-up is shown. The owner removing the pop-up
    // itself ends the arrangement.
    void addPopup(gx::GxNode* popup, int zOrder, std::function<void()> dismiss);
    // Every child but the content node leaves the scene: owned pop-ups through their owners, the rest
    // with clean-up.
    void removePopups();

    // Ends the director. The process then leaves through its close path once the run loop stops:
    // settings written and worker threads stopped before it exits.
    void quitGame();

private:
    struct OwnedPopup {
        gx::GxRetainRef popup;
        std::function<void()> dismiss;
    };

    GameScene() = default;
    ~GameScene() override;

    void forgetRemovedPopups();

    gx::GxNode* m_content = nullptr;
    std::vector<OwnedPopup> m_ownedPopups;
};
