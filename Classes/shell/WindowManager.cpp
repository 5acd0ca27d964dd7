#include "Classes/shell/WindowManager.h"

#include <algorithm>
#include <cstdint>

#include "Classes/shell/GameGuideManager.h"
#include "Classes/shell/GameScene.h"
#include "Classes/shell/ResourceManager.h"
#include "Classes/shell/TouchLock.h"
#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "engine/base/GxRetainRef.h"
#include "engine/nodes/GxLayer.h"

namespace {

WindowManager* s_instance = nullptr;

// Scheduler time between the loading picture going up and the preload starting.
constexpr float kLoadDelay = 0.1f;

template <class T>
T* retained(T* object) {
    object->retain();
    return object;
}

}  // namespace

WindowManager* WindowManager::getInstance() {
    if (!s_instance) {
        s_instance = new WindowManager();
    }
    return s_instance;
}

void WindowManager::destroyInstance() {
    if (s_instance) {
        s_instance->release();
        s_instance = nullptr;
    }
}

WindowManager::WindowManager()
    : m_self(std::make_shared<WindowManager*>(this)),
      m_loadingScene(retained(createPage(GAME_SCENE_LOADING))),
      m_mainScene(retained(createPage(GAME_SCENE_MAIN))),
      m_battleScene(retained(createPage(GAME_SCENE_BATTLE))) {}

WindowManager::~WindowManager() {
    *m_self = nullptr;
    // The windows' layers leave their pages before the pages go.
    m_windowStacks.clear();
    m_loadingScene->release();
    m_mainScene->release();
    m_battleScene->release();
}

gx::GxNode* WindowManager::getCurrentSceneNode() const {
    switch (m_currentPage) {
        case GAME_SCENE_LOADING:
            return m_loadingScene;
        case GAME_SCENE_MAIN:
            return m_mainScene;
        case GAME_SCENE_BATTLE:
            return m_battleScene;
        default:
            return nullptr;
    }
}

void WindowManager::switchTo(GAME_SCENE_NAME page, gx::GxObject* object) {
    if (page < GAME_SCENE_LOADING || page > GAME_SCENE_BATTLE) {
        return;
    }
    // The preloader takes one load at a time, so a second switch started now would never finish and
    // leave touches locked: it waits for this one instead.
    if (m_switching) {
        m_waitingPage = page;
        return;
    }
    if (page == m_currentPage) {
        return;
    }
    m_currentPage = page;
    m_switching = true;
    TouchLock::lock();
    if (page == GAME_SCENE_LOADING) {
        ResourceManager* resources = ResourceManager::getInstance();
        resources->setSynchronous(true);
        if (!resources->preload(
                page, [this](GAME_SCENE_NAME) { finishSwitch(); }, ResourceManager::Extras())) {
            gx::GxLog("WindowManager: the loading page's resources were not loaded");
            finishSwitch();
        }
        return;
    }
    clearWindows();
    GameScene* scene = GameScene::getInstance();
    scene->removePopups();
    gx::GxNode* loadingPicture = createLoadingPicture();
    m_loadingPicture = loadingPicture;
    scene->addChild(loadingPicture, GameScene::kPopupZOrder);
    scene->clearContent();
    // Not retained: the step waits in the scheduler that the pages use, so a hold on the manager (which
    // holds the pages) would keep both alive when the game ends before the step runs.
    std::weak_ptr<WindowManager*> self = m_self;
    gx::GxDirector::sharedDirector()->performAfterDelay(
        [self, page] {
            if (const std::shared_ptr<WindowManager*> manager = self.lock(); manager && *manager) {
                (*manager)->loadAfterDelay(page);
            }
        },
        kLoadDelay);
}

void WindowManager::loadAfterDelay(GAME_SCENE_NAME page) {
    const ResourceManager::Extras extras = preloadExtrasOf(page);
    // Refused: the page's resources are already there (it was the last page loaded) or cannot be
    // loaded now. Either way the page goes in rather than leaving the player before a locked screen.
    if (!ResourceManager::getInstance()->preload(
            page, [this](GAME_SCENE_NAME) { finishSwitch(); }, extras)) {
        finishSwitch();
    }
}

void WindowManager::finishSwitch() {
    if (m_loadingPicture) {
        static_cast<gx::GxNode*>(m_loadingPicture.get())->removeFromParent();
        m_loadingPicture = nullptr;
    }
    TouchLock::unlock();
    GameScene::getInstance()->setContent(getCurrentSceneNode());
    // Only now: a switch the new page asks for while entering waits too.
    m_switching = false;
    const GAME_SCENE_NAME waiting = m_waitingPage;
    m_waitingPage = GAME_SCENE_NONE;
    if (waiting != GAME_SCENE_NONE) {
        switchTo(waiting, nullptr);
    }
}

gx::GxLayer* WindowManager::pushWindow(WindowFactory factory, gx::GxObject* args) {
    return placeWindow(makeWindow(factory, args, windowsOnPage()));
}

gx::GxLayer* WindowManager::pushWindowHidingTop(WindowFactory factory, gx::GxObject* args) {
    std::unique_ptr<CWindow> window = makeWindow(factory, args, windowsOnPage());
    WindowStack& stack = m_windowStacks[m_currentPage];
    if (window && !stack.empty()) {
        CWindow* top = stack.back().get();
        if (gx::GxLayer* layer = top->getLayer()) {
            layer->setVisible(false);
        }
        top->setHidden(true);
    }
    return placeWindow(std::move(window));
}

gx::GxLayer* WindowManager::replaceTopWindow(WindowFactory factory, gx::GxObject* args) {
    const int below = std::max(0, windowsOnPage() - 1);
    std::unique_ptr<CWindow> window = makeWindow(factory, args, below);
    if (window) {
        closeTopWindow();
    }
    return placeWindow(std::move(window));
}

int WindowManager::windowsOnPage() const {
    return static_cast<int>(getWindows(m_currentPage).size());
}

std::unique_ptr<CWindow> WindowManager::makeWindow(WindowFactory factory, gx::GxObject* args, int below) {
    if (!getCurrentSceneNode()) {
        gx::GxLog("WindowManager: a window was asked for while no page is shown; it is not opened");
        return nullptr;
    }
    auto window = std::make_unique<CWindow>();
    if (!window->init(factory, kWindowPriorityStep * std::max(1, below), args)) {
        gx::GxLog("WindowManager: a window's screen could not be built; it is not opened");
        return nullptr;
    }
    window->setWindowId(reinterpret_cast<std::uintptr_t>(window.get()));
    return window;
}

gx::GxLayer* WindowManager::placeWindow(std::unique_ptr<CWindow> window) {
    if (!window) {
        return nullptr;
    }
    gx::GxLayer* layer = window->getLayer();
    m_windowStacks[m_currentPage].push_back(std::move(window));
    getCurrentSceneNode()->addChild(layer, 0);
    return layer;
}

void WindowManager::popWindow(gx::GxObject* result) {
    // The result may belong to the window that closes.
    const gx::GxRetainRef keptResult(result);
    if (closeTopWindow()) {
        const WindowStack& stack = m_windowStacks[m_currentPage];
        if (!stack.empty()) {
            if (gx::GxLayer* layer = stack.back()->getLayer()) {
                layer->setVisible(true);
                layer->onResume(result);
            }
        }
    }
    if (hasSingleWindow()) {
        GameGuideManager::getInstance()->startGuide();
    }
}

bool WindowManager::closeTopWindow() {
    WindowStack& stack = m_windowStacks[m_currentPage];
    if (stack.empty()) {
        return false;
    }
    // Off the stack before it closes, so whatever its layer does on leaving sees the stack without it.
    std::unique_ptr<CWindow> top = std::move(stack.back());
    stack.pop_back();
    top.reset();
    return true;
}

void WindowManager::clearWindows() {
    if (m_currentPage == GAME_SCENE_BATTLE) {
        while (!m_windowStacks[GAME_SCENE_BATTLE].empty()) {
            popWindow(nullptr);
        }
    } else if (m_currentPage == GAME_SCENE_MAIN) {
        // By index: a layer leaving its page may close windows.
        WindowStack& stack = m_windowStacks[GAME_SCENE_MAIN];
        for (size_t i = 0; i < stack.size(); ++i) {
            stack[i]->destroyLayer();
        }
    }
}

void WindowManager::rebuildWindows() {
    gx::GxNode* page = getCurrentSceneNode();
    WindowStack& stack = m_windowStacks[m_currentPage];
    if (!page || stack.empty()) {
        return;
    }
    // By index, and only the windows there were: a screen being built may open or close windows.
    const size_t kept = stack.size();
    for (size_t i = 0; i < kept && i < stack.size(); ++i) {
        CWindow* window = stack[i].get();
        gx::GxLayer* layer = window->createLayer();
        if (!layer) {
            continue;
        }
        if (window->isHidden()) {
            layer->setVisible(false);
        }
        page->addChild(layer, 0);
    }
    if (!stack.empty()) {
        if (gx::GxLayer* top = stack.back()->getLayer()) {
            top->setVisible(true);
        }
    }
}

bool WindowManager::hasSingleWindow() const {
    return m_currentPage == GAME_SCENE_MAIN && getWindows(GAME_SCENE_MAIN).size() == 1;
}

const WindowManager::WindowStack& WindowManager::getWindows(GAME_SCENE_NAME page) const {
    static const WindowStack none;
    const auto stack = m_windowStacks.find(page);
    return stack == m_windowStacks.end() ? none : stack->second;
}

void WindowManager::showToast(const std::string& text) {
    gx::GxNode* page = getCurrentSceneNode();
    if (!page) {
        gx::GxLog("WindowManager: no page is shown for the message \"%s\"", text.c_str());
        return;
    }
    if (gx::GxNode* toast = createToast(text, kToastPriority)) {
        page->addChild(toast, GameScene::kPopupZOrder);
    }
}

void WindowManager::setObject(int key, gx::GxObject* object) {
    if (!object) {
        removeObject(key);
        return;
    }
    m_objects[key] = object;
}

gx::GxObject* WindowManager::getObject(int key) const {
    const auto entry = m_objects.find(key);
    return entry == m_objects.end() ? nullptr : entry->second.get();
}

void WindowManager::removeObject(int key) {
    m_objects.erase(key);
}
