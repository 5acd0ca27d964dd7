#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/shell/CWindow.h"
#include "Classes/shell/GameSceneName.h"
#include "Classes/shell/GameWindow.h"
#include "engine/base/GxObject.h"
#include "engine/base/GxRetainRef.h"

namespace gx {
class GxLayer;
class GxNode;
}  // namespace gx

// Owns the three pages of the game scene, knows which one is current and switches between them: touches
// are locked, the loading picture covers the switch, the new page's resources are loaded and the page
// is swapped in.
//
// Each page keeps a stack of windows (CWindow), the screens and dialogs opened on it. A window pushed
// onto a stack of n windows gets the touch priority -100000 x max(1, n), so the deeper window is served
// first; closing the top window shows the one below again and hands it the result. The main page's
// windows survive a battle as recipes and are rebuilt when the town comes back. Every stack operation
// acts on the current page, which must be the loading, main or battle page.
//
// Main thread only.
class WindowManager : public gx::GxObject {
public:
    using WindowStack = std::vector<std::unique_ptr<CWindow>>;

    // The priority of the first two windows of a stack; each further window is this much lower.
    static constexpr int kWindowPriorityStep = -100000;
    // What the game says wherever recharging would be offered.
    static constexpr const char* kRechargeClosedText = "充值功能暂未开放";
    // The toast's: the smallest int plus 3.
    static constexpr int kToastPriority = -2147483645;

    // Made on the first call, with the three pages and no current page.
    static WindowManager* getInstance();
    // Tests start each case from a fresh manager; the game keeps its one for the whole run.
    static void destroyInstance();

    // Switches to page (2 loading, 3 main, 4 battle); object is not used. The current page and any
    // other value are ignored. A switch asked for while another is under way waits for it to end: the
    // latest one asked for then runs.
    void switchTo(GAME_SCENE_NAME page, gx::GxObject* object);
    // The current page's node, where windows and toasts go; null before the first switch.
    gx::GxNode* getCurrentSceneNode() const;
    GAME_SCENE_NAME getCurrentPage() const { return m_currentPage; }
    // Between the start of a switch to the main or battle page and the new page being in place.
    bool isSwitching() const { return m_switching; }

    // Makes the window with factory(args, priority), puts it on top of the current page's stack and its
    // layer on the page; answers the layer. When the factory makes no layer, or no page is current,
    // nothing changes and the answer is null; so for the two below.
    gx::GxLayer* pushWindow(WindowFactory factory, gx::GxObject* args);
    // Pushes and hides the window below (for good: a rebuild keeps it invisible unless it is the top).
    gx::GxLayer* pushWindowHidingTop(WindowFactory factory, gx::GxObject* args);
    // Closes the top window and pushes the new one in its place, with its priority.
    gx::GxLayer* replaceTopWindow(WindowFactory factory, gx::GxObject* args);
    // Closes the top window, if any; the one below is shown and receives onResume(result). Then, on the
    // main page with one window left, the tutorial may start its next chapter.
    void popWindow(gx::GxObject* result);
    // Run by a switch to the main or battle page once it is current: the battle page's windows are all
    // popped, the main page's lose their layers but stay as recipes.
    void clearWindows();
    // Run when the main page has entered with windows on its stack: each gets a new layer from its recipe,
    // bottom first, invisible if it was hidden, except the top one, which shows.
    void rebuildWindows();
    // The main page is current and holds exactly one window.
    bool hasSingleWindow() const;
    // The page's stack, bottom first.
    const WindowStack& getWindows(GAME_SCENE_NAME page) const;

    // The factory of a screen another area opens (WindowManagerFactories.cpp); null for none.
    static WindowFactory factoryOf(GameWindow window);
    // What the stacks show, built by the composition (pages/WindowManagerPages.cpp), so that the manager
    // holds the pages and its pictures by their role alone. The page (2 loading, 3 main, 4 battle), never
    // null for those; the picture over a switch; the toast's layer for the text at the priority.
    static gx::GxNode* createPage(GAME_SCENE_NAME page);
    static gx::GxNode* createLoadingPicture();
    static gx::GxNode* createToast(const std::string& text, int touchPriority);
    // What the page's preload needs besides its own list (the battle's background).
    static std::map<std::string, std::string> preloadExtrasOf(GAME_SCENE_NAME page);
    // Makes the screen with (args, touchPriority) and puts it over everything on the running scene, not as
    // a window: on the game scene among its pop-ups, which a page switch takes down, telling dismiss. The
    // popup, or null when it could not be made or no scene runs.
    gx::GxLayer* showPopup(GameWindow window, gx::GxObject* args, int touchPriority,
                           std::function<void()> dismiss);
    // Puts a popup made already over everything on the running scene, as above; null popups are ignored.
    void showPopup(gx::GxLayer* popup, std::function<void()> dismiss);

    // A short message over the current page for half a second, touches held meanwhile; not a window.
    void showToast(const std::string& text);

    // Offers a stamina purchase for gems (pages/WindowManagerEnergy.cpp): a toast when the stamina is at the
    // cap
    // ("accountPowerLimit") or the top VIP levels have used up today's purchases, the recharge prompt when
    // a lower VIP level has, and otherwise a confirmation window with the price, which goes up with the
    // purchases made today, and the stamina one purchase gives ("buyPowerValue").
    void buyEnergy();
    // The prompt to recharge, a dialog over the current page's windows (not a window) whose confirm button
    // says that recharging is not offered here.
    void showRechargePrompt(const std::string& message);
    // The confirmation's action: sends "User/BuyEn". Success posts kWebEventPowerBought with the whole
    // reply for the account record; the server's refusals are told to the player.
    void buyEnergyConfirmation();
    // The stamina purchase's price in gems after the given purchases today.
    static int getEnergyPrice(int purchasesToday);

    // A box for objects one screen leaves for another, each held (one reference) under its key until it
    // is replaced or removed. Setting null removes.
    void setObject(int key, gx::GxObject* object);
    // The stored object, or null; the caller gets no reference of its own.
    gx::GxObject* getObject(int key) const;
    void removeObject(int key);

private:
    WindowManager();
    ~WindowManager() override;

    void loadAfterDelay(GAME_SCENE_NAME page);
    int windowsOnPage() const;
    // A window for the current page with the priority of one pushed above `below` windows; null when
    // the screen could not be built or no page is current.
    std::unique_ptr<CWindow> makeWindow(WindowFactory factory, gx::GxObject* args, int below);
    // Puts the window on top of the current page's stack and its layer on the page.
    gx::GxLayer* placeWindow(std::unique_ptr<CWindow> window);
    // Takes the current page's top window off its stack and closes it; false when the stack was empty.
    bool closeTopWindow();
    // The preload of the new page is done: the page goes in, and a switch that waited starts.
    void finishSwitch();

    std::map<GAME_SCENE_NAME, WindowStack> m_windowStacks;
    std::map<int, gx::GxRetainRef> m_objects;
    GAME_SCENE_NAME m_currentPage = GAME_SCENE_NONE;
    bool m_switching = false;
    GAME_SCENE_NAME m_waitingPage = GAME_SCENE_NONE;
    // The loading picture over the switch under way.
    gx::GxRetainRef m_loadingPicture;
    // What the switch's delayed step reaches the manager through; emptied when it goes.
    std::shared_ptr<WindowManager*> m_self;
    gx::GxNode* m_loadingScene = nullptr;
    gx::GxNode* m_mainScene = nullptr;
    gx::GxNode* m_battleScene = nullptr;
};
