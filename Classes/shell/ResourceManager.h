#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>

#include "Classes/shell/GameSceneName.h"

// Prepares a page's resources before the page shows, on the calling thread (synchronous) or behind the
// page being shown, completing on the main thread. It holds the rules of which loads are accepted and
// when their completion runs; the page's sprite sheets and skeletons are not loaded here yet, so every
// load completes at once or at the end of the next scheduler step. Main thread only.
class ResourceManager {
public:
    using Completion = std::function<void(GAME_SCENE_NAME)>;
    using Extras = std::map<std::string, std::string>;

    static ResourceManager* getInstance();
    // Tests start each case from a fresh manager; the game keeps its one for the whole run.
    static void destroyInstance();

    // The next load runs on the calling thread; cleared when a load finishes.
    void setSynchronous(bool synchronous) { m_synchronous = synchronous; }
    // Starts loading page; onLoaded is called with it when the load finishes, before preload returns
    // for a synchronous load. False, changing nothing, while a load is under way, for page 0, for any
    // page but 1 before a first load finished, and for the page loaded last.
    bool preload(GAME_SCENE_NAME page, Completion onLoaded, const Extras& extras);

    bool isBusy() const { return m_busy; }
    // The page of the last finished load.
    GAME_SCENE_NAME getCurrentPage() const { return m_currentPage; }
    // What the last accepted load was given.
    const Extras& getPendingExtras() const { return m_pendingExtras; }

    // The loading body: a synchronous load finishes in it, any other hands its finish to the main thread.
    void doLoadingDetach();
    // Ends the load under way and calls the completion with its page; nothing without one.
    void finishLoading();

private:
    ResourceManager() = default;

    GAME_SCENE_NAME m_loadingPage = GAME_SCENE_NONE;
    Extras m_pendingExtras;
    // Set by the preload that accepts a load, before anything else can start one: a second preload
    // asked meanwhile is refused, never run beside the first.
    std::atomic<bool> m_busy{false};
    bool m_synchronous = false;
    GAME_SCENE_NAME m_currentPage = GAME_SCENE_NONE;
    Completion m_completion;
};
