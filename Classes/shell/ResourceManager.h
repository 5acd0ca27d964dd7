#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Classes/shell/GameSceneName.h"

namespace gx {
class GxDirector;
}

// Prepares a page's resources before the page shows. Each load drops the sprite sheets of the page before
// (the common sheets, "PVR_Common", stay for the whole run) and the skeletons and textures nothing uses
// any more, then loads the page's numbered sheets from the installed update and from the bundle, for the
// battle page also its background's sheet and the common skeleton, and calls the completion with the page.
//
// A synchronous load runs on the calling thread and has called its completion when preload returns. Any
// other runs behind the page being shown: a loader thread starts one thread per sheet (they parse their
// sheets while the main thread makes the textures) and hands the completion to the main thread. Either
// way every sheet of the update is registered before any of the bundle, so an installed update's frames
// win. Every operation but the threads' bodies belongs to the main thread.
class ResourceManager {
public:
    using Completion = std::function<void(GAME_SCENE_NAME)>;
    using Extras = std::map<std::string, std::string>;

    // The numbered sheets of a group: "%d" stands for the sheet number, counted from 0.
    static constexpr const char* kCommonSheets = "Common/PVR_Common_%d.plist";
    static constexpr const char* kLoadingSheets = "Loading/PVR_Loading_%d.plist";
    static constexpr const char* kMainSheets = "Main_UI/PVR_Main_UI_%d.plist";
    static constexpr const char* kBattleSheets = "Battle/PVR_Battle_%d.plist";
    static constexpr const char* kBattleBackgroundSheet = "Battle_Background/bg_%d.plist";
    // What the common sheets' paths hold: they are never unloaded.
    static constexpr const char* kCommonSheetMark = "PVR_Common";

    static ResourceManager* getInstance();
    // Stops the load under way first. Tests start each case from a fresh manager; the game keeps its one
    // for the whole run.
    static void destroyInstance();
    // Abandons the load under way, if any, without its completion, and joins the loader. The game's scene
    // calls it as it leaves the stage, which it does only when the director ends: the workers must be done
    // before the director purges the caches they use.
    static void stopLoading();

    // The next load runs on the calling thread; cleared when a load finishes.
    void setSynchronous(bool synchronous) { m_synchronous = synchronous; }
    // Starts loading page; onLoaded is called with it when the load finishes. False, changing nothing,
    // while a load is under way, for a value that is no page (logged), for any page but 1 before a first
    // load finished, and for the page loaded last.
    bool preload(GAME_SCENE_NAME page, Completion onLoaded, const Extras& extras);

    bool isBusy() const { return m_busy; }
    // The page of the last finished load.
    GAME_SCENE_NAME getCurrentPage() const { return m_currentPage; }
    // What the last accepted load was given.
    const Extras& getPendingExtras() const { return m_pendingExtras; }

    // The loading body, on the calling thread or the loader thread.
    void doLoadingDetach();
    // Ends the load under way and calls the completion with its page; nothing without one.
    void finishLoading();

    // The number of sheets of the group under root: the entries of root's folder of the pattern (the
    // pattern up to its first "/"), halved, as each sheet is a plist and its texture; 0 for a folder
    // that cannot be opened.
    static int countSheets(const std::string& pattern, const std::string& root);
    // The sheet number of a battle background (the sheet of "bg_village" is 2); 0 for a name the game
    // does not know.
    static int backgroundSheetNumber(const std::string& background);

    // The threads' bodies.
    static void spriteSheetThread(const std::string& sheet);
    static void skeletonPreloadThread();

private:
    // The sheets of one load, in the order their frames are registered: the update's first.
    struct SheetPlan {
        std::vector<std::string> updateSheets;
        std::vector<std::string> otherSheets;
        bool commonSkeleton = false;
    };

    ResourceManager() = default;
    ~ResourceManager();

    SheetPlan planSheets() const;
    // Synchronous: each sheet in order, now. Otherwise one thread per sheet, all joined.
    void loadSheets(const std::vector<std::string>& sheets);
    void stopLoader();

    GAME_SCENE_NAME m_loadingPage = GAME_SCENE_NONE;
    Extras m_pendingExtras;
    // Set by the preload that accepts a load, before any thread starts.
    bool m_busy = false;
    bool m_synchronous = false;
    GAME_SCENE_NAME m_currentPage = GAME_SCENE_NONE;
    Completion m_completion;

    // What the loader reads: written before it starts, left alone until it is joined.
    bool m_loadSynchronously = false;
    unsigned long m_loadNumber = 0;
    gx::GxDirector* m_director = nullptr;

    std::thread m_loader;
    std::atomic<bool> m_stopping{false};
};
