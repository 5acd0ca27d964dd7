#include "Classes/shell/ResourceManager.h"

#include <system_error>
#include <utility>

#include "Classes/shell/SkeletonRefCache.h"
#include "engine/GxDirector.h"
#include "engine/base/GxLog.h"
#include "engine/files/GxFileUtils.h"
#include "engine/platform/linux/GxResourceRoot.h"
#include "engine/sprites/GxSpriteFrameCache.h"
#include "engine/textures/GxTextureCache.h"

namespace {

ResourceManager* s_instance = nullptr;
// Numbers the accepted loads across instances, so a completion queued for a load that was stopped never
// finishes a later one.
unsigned long s_loads = 0;

// The picture every build of the game ships at the top of its bundle.
constexpr const char* kBundleMarker = "Icon.png";

struct BattleBackground {
    const char* name;
    int sheet;
};

constexpr BattleBackground kBattleBackgrounds[] = {
    {"bg_boat", 1}, {"bg_bridgehill", 1}, {"bg_village", 2}, {"bg_wall", 2}, {"bg_fort", 3},
};

// The pattern with its first "%d" replaced by number. Only the pattern is formatted: the root put before
// it is a path, which may hold any character.
std::string formatSheet(const std::string& pattern, int number) {
    std::string name = pattern;
    const size_t mark = name.find("%d");
    if (mark != std::string::npos) {
        name.replace(mark, 2, std::to_string(number));
    }
    return name;
}

void appendGroup(std::vector<std::string>& sheets, const std::string& root, const std::string& pattern) {
    const int count = ResourceManager::countSheets(pattern, root);
    for (int number = 0; number < count; ++number) {
        sheets.push_back(root + formatSheet(pattern, number));
    }
}

std::string updateRoot() {
    return gx::GxFileUtils::sharedFileUtils()->getWritablePath() + "Update/";
}

// The folder holding the bundle's marker picture, or the resource root when the marker is missing.
std::string bundleRoot() {
    gx::GxFileUtils* files = gx::GxFileUtils::sharedFileUtils();
    const std::string marker = files->fullPathForFilename(kBundleMarker);
    const size_t slash = marker.rfind('/');
    if (slash == std::string::npos || !files->isFileExist(marker)) {
        return gx::GxResourceRoot::getPath();
    }
    return marker.substr(0, slash + 1);
}

// A thread running body; when none can be started, body has run on the calling thread instead.
std::thread startThread(std::function<void()> body) {
    try {
        return std::thread(body);
    } catch (const std::system_error&) {
        gx::GxLog("ResourceManager: no thread could be started; loading on the loader itself");
        body();
        return std::thread();
    }
}

void join(std::vector<std::thread>& threads) {
    for (std::thread& thread : threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    threads.clear();
}

}  // namespace

ResourceManager* ResourceManager::getInstance() {
    if (!s_instance) {
        s_instance = new ResourceManager();
    }
    return s_instance;
}

void ResourceManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void ResourceManager::stopLoading() {
    if (!s_instance) {
        return;
    }
    s_instance->stopLoader();
    s_instance->m_busy = false;
    s_instance->m_completion = nullptr;
}

ResourceManager::~ResourceManager() {
    stopLoader();
}

bool ResourceManager::preload(GAME_SCENE_NAME page, Completion onLoaded, const Extras& extras) {
    if (page < GAME_SCENE_FIRST_LOAD || page > GAME_SCENE_BATTLE) {
        gx::GxLog("ResourceManager: %d is no page; nothing is loaded", static_cast<int>(page));
        return false;
    }
    if (m_busy || (m_currentPage == GAME_SCENE_NONE && page != GAME_SCENE_FIRST_LOAD) ||
        page == m_currentPage) {
        return false;
    }
    // The last loader handed its completion over before it ran; it may still be on its way out.
    if (m_loader.joinable()) {
        m_loader.join();
    }
    m_busy = true;
    m_loadNumber = ++s_loads;
    m_loadingPage = page;
    m_pendingExtras = extras;
    m_completion = std::move(onLoaded);
    m_loadSynchronously = m_synchronous;
    m_director = gx::GxDirector::sharedDirector();

    gx::GxSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesExcept({kCommonSheetMark});
    SkeletonRefCache::getInstance()->purge();
    gx::GxTextureCache::sharedTextureCache()->removeUnusedTextures();

    if (!m_loadSynchronously) {
        try {
            m_loader = std::thread([this] { doLoadingDetach(); });
            return true;
        } catch (const std::system_error&) {
            // Sheet workers wait for the main thread, so they cannot be joined there: load it all here.
            gx::GxLog("ResourceManager: no loader thread could be started; loading page %d now",
                      static_cast<int>(page));
            m_loadSynchronously = true;
        }
    }
    doLoadingDetach();
    return true;
}

void ResourceManager::doLoadingDetach() {
    const SheetPlan plan = planSheets();
    std::thread skeleton;
    if (plan.commonSkeleton) {
        if (m_loadSynchronously) {
            SkeletonRefCache::getInstance()->preloadCommon(false);
        } else {
            skeleton = startThread(&ResourceManager::skeletonPreloadThread);
        }
    }
    loadSheets(plan.updateSheets);
    loadSheets(plan.otherSheets);
    if (m_loadSynchronously) {
        finishLoading();
        return;
    }
    if (skeleton.joinable()) {
        skeleton.join();
    }
    if (m_stopping) {
        return;
    }
    const unsigned long load = m_loadNumber;
    m_director->performAfterDelay(
        [load] {
            if (s_instance && s_instance->m_loadNumber == load) {
                s_instance->finishLoading();
            }
        },
        0.0f);
}

void ResourceManager::finishLoading() {
    if (!m_busy) {
        return;
    }
    m_synchronous = false;
    m_busy = false;
    m_currentPage = m_loadingPage;
    // The completion may start the next load, which replaces the stored one while this copy runs.
    const Completion completion = m_completion;
    if (completion) {
        completion(m_currentPage);
    }
}

int ResourceManager::countSheets(const std::string& pattern, const std::string& root) {
    const std::string folder = pattern.substr(0, pattern.find('/'));
    return gx::GxFileUtils::sharedFileUtils()->getFileCountInDirectory(root + folder) / 2;
}

int ResourceManager::backgroundSheetNumber(const std::string& background) {
    for (const BattleBackground& entry : kBattleBackgrounds) {
        if (background == entry.name) {
            return entry.sheet;
        }
    }
    return 0;
}

void ResourceManager::spriteSheetThread(const std::string& sheet) {
    gx::GxSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFileAsync(sheet.c_str());
}

void ResourceManager::skeletonPreloadThread() {
    SkeletonRefCache::getInstance()->preloadCommon(true);
}

ResourceManager::SheetPlan ResourceManager::planSheets() const {
    std::vector<std::string> patterns;
    SheetPlan plan;
    switch (m_loadingPage) {
        case GAME_SCENE_FIRST_LOAD:
            patterns.push_back(kCommonSheets);
            break;
        case GAME_SCENE_LOADING:
            patterns.push_back(kLoadingSheets);
            break;
        case GAME_SCENE_MAIN:
            patterns.push_back(kMainSheets);
            break;
        case GAME_SCENE_BATTLE: {
            const auto background = m_pendingExtras.find("background");
            if (background != m_pendingExtras.end()) {
                if (const int sheet = backgroundSheetNumber(background->second)) {
                    patterns.push_back(formatSheet(kBattleBackgroundSheet, sheet));
                } else {
                    gx::GxLog("ResourceManager: no sheet holds the battle background \"%s\"",
                              background->second.c_str());
                }
            }
            patterns.push_back(kBattleSheets);
            plan.commonSkeleton = true;
            break;
        }
        default:
            break;
    }
    const std::string update = updateRoot();
    const std::string bundle = bundleRoot();
    for (const std::string& pattern : patterns) {
        if (pattern.find('%') == std::string::npos) {
            // A single sheet, found through the search paths, the installed update first.
            plan.otherSheets.push_back(pattern);
        } else {
            appendGroup(plan.updateSheets, update, pattern);
            appendGroup(plan.otherSheets, bundle, pattern);
        }
    }
    return plan;
}

void ResourceManager::loadSheets(const std::vector<std::string>& sheets) {
    if (m_loadSynchronously) {
        for (const std::string& sheet : sheets) {
            gx::GxSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet.c_str());
        }
        return;
    }
    std::vector<std::thread> workers;
    for (const std::string& sheet : sheets) {
        if (m_stopping) {
            break;
        }
        workers.push_back(startThread([sheet] { spriteSheetThread(sheet); }));
    }
    join(workers);
}

void ResourceManager::stopLoader() {
    if (!m_loader.joinable()) {
        return;
    }
    // The sheet workers and the skeleton thread wait for the main thread, which waits here: they are let
    // go first.
    m_stopping = true;
    gx::GxSpriteFrameCache* frames = gx::GxSpriteFrameCache::sharedSpriteFrameCache();
    SkeletonRefCache* skeletons = SkeletonRefCache::getInstance();
    frames->cancelAsyncLoads();
    skeletons->cancelAsyncLoads();
    m_loader.join();
    frames->resumeAsyncLoads();
    skeletons->resumeAsyncLoads();
    m_stopping = false;
}
